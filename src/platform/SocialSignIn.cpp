/*
 * Posts the device id to the sign-in service and turns the response into an account or an error
 * text. SignIn sends; ReadAnswer works from its arguments alone, so it can be run without a
 * network.
 */
#include "platform/SocialSignIn.h"

#include "engine/core/Node.h"
#include "engine/device/Http.h"
#include "engine/device/MainThread.h"

namespace bm {

namespace {
constexpr int TimeoutSeconds = 10;
}

void SocialSignIn::SignIn(const std::string& backendAddress, const std::string& deviceId, Callback done) {
    if (backendAddress.empty()) {
        // Answered later all the same, as every sign-in is.
        MainThread::Post([done] { done({std::nullopt, "No sign-in service is configured"}); });
        return;
    }
    Node body = Node::MakeMap();
    body.Set("DeviceId", deviceId);
    Http::Post(
        backendAddress + "/Social/SignIn", body.ToJson(), "application/json",
        [done](const HttpResponse& r) { done(ReadAnswer(r.status, r.body, r.error)); }, TimeoutSeconds);
}

SocialSignInAnswer SocialSignIn::ReadAnswer(long status, const std::string& body, const std::string& transportError) {
    Node answer;
    try {
        answer = Node::ParseJson(body, "sign-in answer");
    } catch (const std::exception&) {
        // The transport's error, when there is one, says more than the failed parse.
        return {std::nullopt, transportError.empty() ? "The sign-in service answered no JSON" : transportError};
    }
    if (!answer.IsMap()) return {std::nullopt, "The sign-in service answered no JSON object"};
    // The body's code decides, not the HTTP status, which only fills the fallback text: status 500
    // without an errorMessage gives "The sign-in failed (500)".
    if (answer["code"].GetKind() != Node::Kind::Int || answer["code"].AsInt() != 200) {
        std::string message = answer["errorMessage"].GetKind() == Node::Kind::String
                                  ? answer["errorMessage"].AsString()
                                  : "The sign-in failed (" + std::to_string(status) + ")";
        return {std::nullopt, message};
    }
    const Node& data = answer["data"];
    // A value of another kind reads as empty, so a numeric Id fails the check below.
    auto text = [&](const char* name) {
        return data[name].GetKind() == Node::Kind::String ? data[name].AsString() : std::string();
    };
    SocialAccount account{text("AccessToken"), text("Id"), text("Name")};
    // Token and id are required; an empty name is accepted.
    if (account.accessToken.empty() || account.id.empty())
        return {std::nullopt, "The sign-in service answered without a token"};
    return {account, {}};
}

} // namespace bm
