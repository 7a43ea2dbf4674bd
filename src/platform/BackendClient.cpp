/*
 * Turns each back-end call into one HTTP POST and one callback. Call checks the session, takes a
 * fresh id and hands the request to Impl::Send or, with no address set, posts a ready-made error
 * to the main thread. Both paths meet in Impl::Answer, which strikes the id off, keeps the ticket
 * of a successful login and then runs the callback. A late answer counts only while its id is
 * still listed: Close empties both lists, and the callbacks hold the state weakly.
 */
#include "platform/BackendClient.h"

#include "engine/core/Log.h"
#include "engine/device/Http.h"
#include "engine/device/MainThread.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace bm {

std::string BackendError::ToText() const { return name + " (" + std::to_string(code) + "): " + message; }

namespace {

BackendError Unreachable(std::string message) { return {0, BackendUnreachable, "ConnectionError", std::move(message)}; }

BackendError Unreadable(int status, std::string message) {
    return {status, BackendUnreadable, "JsonParseError", std::move(message)};
}

// Compares the first nine characters, the length of "LoginWith", with case. A shorter name is no
// error: "Login" just compares unequal.
bool IsLogin(std::string_view call) { return call.substr(0, 9) == "LoginWith"; }

// The API's two forms: {"code":200,"status":"OK","data":{...}} and
// {"code","status","error","errorCode","errorMessage"}. Anything else is an
// answer the client cannot read; only the server itself says it is unavailable.
BackendAnswer ReadAnswer(long status, const std::string& body) {
    BackendAnswer answer;
    Node json;
    // A failed parse leaves json at its default, which meets neither form below, so damaged text
    // and foreign JSON end in the same Unreadable error.
    std::string unreadable;
    try {
        json = Node::ParseJson(body, "answer");
    } catch (const std::exception& e) {
        // Only the depth limit is worth naming; other faults are plain damage.
        const std::string why = e.what();
        if (why.find("nested deeper than") != std::string::npos) unreadable = ": " + why;
    }
    auto text = [&](std::string_view key) {
        const Node& n = json[key];
        return n.GetKind() == Node::Kind::String ? n.AsString() : std::string();
    };
    // The error form is tested first, so an integer errorCode makes the answer an error even under
    // HTTP 200. An errorCode sent as a string does not count and ends as Unreadable.
    const Node& number = json["errorCode"];
    if (json.IsMap() && number.GetKind() == Node::Kind::Int) {
        answer.error = BackendError{static_cast<int>(status), static_cast<int>(number.AsInt()), text("error"),
                                    text("errorMessage")};
        return answer;
    }
    const Node& code = json["code"];
    const Node* data = json.IsMap() ? json.Find("data") : nullptr;
    // HTTP status and body code must both be 200 and data must be a map:
    // {"code":200,"status":"OK"} without data is Unreadable.
    if (status == 200 && code.GetKind() == Node::Kind::Int && code.AsInt() == 200 && data && data->IsMap()) {
        answer.data = *data;
        return answer;
    }
    answer.error = Unreadable(static_cast<int>(status), "The back end's answer is not readable (HTTP " +
                                                            std::to_string(status) + ")" + unreadable);
    return answer;
}

BackendAnswer ReadResponse(const HttpResponse& response, int timeoutSeconds) {
    // Status 0 means that no HTTP answer arrived. Both cases give the same error code; timedOut
    // only picks the wording.
    if (response.status == 0) {
        if (response.timedOut)
            return {Node(), Unreachable("The back end did not answer within " + std::to_string(timeoutSeconds) + " s")};
        return {Node(), Unreachable("Cannot reach the back end: " + response.error)};
    }
    return ReadAnswer(response.status, response.body);
}

} // namespace

struct BackendClient::Impl {
    std::string address, titleId, ticket, playerId;
    double timeout = 10;
    // Sent and unsent calls draw from this one counter, so an id stands in only one of the two
    // containers and a late callback cannot match a newer call.
    uint64_t nextId = 1;
    // Every call goes out at once and settles on its own answer: calls made
    // together travel together, and their answers come back in whatever order
    // the back end gives them.
    std::map<uint64_t, std::shared_ptr<HttpTransfer>> inFlight;
    std::set<uint64_t> waiting; // calls answered without a request

    // self must point to this same object; the callback needs it for its weak reference.
    void Send(const std::shared_ptr<Impl>& self, uint64_t id, const std::string& call, Node request, Callback done) {
        bool login = IsLogin(call);
        HttpRequest http;
        http.method = "POST";
        http.url = address + "/Client/" + call;
        http.headers.emplace_back("Content-Type", "application/json");
        // The ticket is copied at sending, so a later login does not change calls already out.
        if (!login) http.headers.emplace_back("X-Authorization", ticket);
        http.body = request.ToJson();
        // The transport takes whole seconds. Rounding up keeps the limit from falling below the
        // one asked for: 1.2 becomes 2.
        http.timeoutSeconds = static_cast<int>(std::ceil(timeout));
        int seconds = http.timeoutSeconds;
        // A strong pointer would keep the state alive for as long as the transport holds the
        // callback, even after the client is gone.
        std::weak_ptr<Impl> owner = self;
        // The transport answers on the main thread in a later frame.
        auto transfer = Http::Send(std::move(http),
                                   [owner, id, call, seconds, done = std::move(done)](const HttpResponse& response) {
                                       auto state = owner.lock();
                                       if (!state || !state->inFlight.count(id)) return;
                                       state->Answer(id, call, done, ReadResponse(response, seconds));
                                   });
        // Listed only after Http::Send returns, which relies on the answer coming in a later
        // frame: one delivered inside Send would find no id and be dropped.
        inFlight[id] = std::move(transfer);
    }

    void Answer(uint64_t id, const std::string& call, const Callback& done, const BackendAnswer& answer) {
        // The id goes before the callback runs, so Pending no longer counts this call and done may
        // itself call Close.
        inFlight.erase(id);
        waiting.erase(id);
        // A login that fails, or succeeds without a non-empty string ticket, leaves the earlier
        // session in place.
        if (IsLogin(call) && answer.Ok()) {
            const Node& t = answer.data["SessionTicket"];
            if (t.GetKind() == Node::Kind::String && !t.AsString().empty()) {
                ticket = t.AsString();
                playerId = answer.data["PlayFabId"].IsScalar() ? answer.data["PlayFabId"].ToText() : "";
            }
        }
        if (done) Guard("BackendClient " + call, [&] { done(answer); });
    }
};

BackendClient::BackendClient() : impl(std::make_shared<Impl>()) { MainThread::Install(); }

BackendClient::~BackendClient() { Close(); }

// Never deleted, so code that runs during static destruction can still use it.
BackendClient& BackendClient::Main() {
    static BackendClient* main = new BackendClient();
    return *main;
}

// Send adds "/Client/" itself, so trailing slashes go. An address of "/" becomes empty and counts
// as none.
void BackendClient::SetAddress(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    impl->address = std::move(address);
}

const std::string& BackendClient::Address() const { return impl->address; }

void BackendClient::SetTimeout(double seconds) { impl->timeout = std::max(1.0, seconds); }

double BackendClient::Timeout() const { return impl->timeout; }

void BackendClient::SetTitleId(std::string titleId) { impl->titleId = std::move(titleId); }

const std::string& BackendClient::TitleId() const { return impl->titleId; }

bool BackendClient::IsLoggedIn() const { return !impl->ticket.empty(); }

const std::string& BackendClient::PlayerId() const { return impl->playerId; }

void BackendClient::ForgetCredentials() {
    impl->ticket.clear();
    impl->playerId.clear();
}

void BackendClient::Call(const std::string& call, Node request, Callback done) {
    bool login = IsLogin(call);
    // Throws before an id is taken: done is not called and Pending does not change.
    if (!login && impl->ticket.empty()) throw std::logic_error("Must be logged in to call " + call);
    // Keeps the body a JSON object and gives Set below a map to write to.
    if (!request.IsMap()) request = Node::MakeMap();
    if (login && !request.Has("TitleId") && !impl->titleId.empty()) request.Set("TitleId", impl->titleId);

    uint64_t id = impl->nextId++;
    std::weak_ptr<Impl> owner = impl;
    if (impl->address.empty()) {
        // Listed like a sent call, so that Pending counts it and Close can drop it.
        impl->waiting.insert(id);
        MainThread::Post([owner, id, call, done = std::move(done)] {
            auto state = owner.lock();
            if (!state || !state->waiting.count(id)) return;
            state->Answer(id, call, done, {Node(), Unreachable("No back-end address is set")});
        });
        return;
    }
    impl->Send(impl, id, call, std::move(request), std::move(done));
}

int BackendClient::Pending() const { return static_cast<int>(impl->inFlight.size() + impl->waiting.size()); }

void BackendClient::Close() {
    // A callback that still arrives after Cancel finds its id gone and stops. Session and address
    // stay, so the client can be used again.
    for (auto& [id, transfer] : impl->inFlight) transfer->Cancel();
    impl->inFlight.clear();
    impl->waiting.clear();
}

} // namespace bm
