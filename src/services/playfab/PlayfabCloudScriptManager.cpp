/*
 * Turns a server-function call into a request, sends it and reduces whatever comes back to one
 * response code beside the answer's JSON. ExecuteCloudScriptJson builds the request and either
 * sends it at once or, for a balance call made while another is in flight, parks it in a queue.
 * Send maps each outcome and settles the promise, and settling a balance call releases the next
 * one through SendNextInLine. The in-flight flag and the queue are shared by these three methods.
 */
#include "services/playfab/PlayfabCloudScriptManager.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "services/playfab/PlayfabApi.h"

#include <set>

namespace bm {

bool PlayfabCloudScriptManager::EnableDebugLog() const { return DeviceInfo::IsEditor(); }

// Without an app, auth keeps what SetAuthentication gave it; a null auth only means that no lost
// connection is reported.
void PlayfabCloudScriptManager::OnInit() {
    if (App()) auth = App()->GetModule<ICloudAuthentication>();
}

// Matching is by exact name. A new function whose answer sets the balance must be added here, or
// its calls skip the queue.
bool PlayfabCloudScriptManager::SetsBalance(const std::string& method) {
    static const std::set<std::string, std::less<>> functions{"GetWallet",
                                                              "SpendGlimmets",
                                                              "ClaimQuestReward",
                                                              "ClaimAchievementReward",
                                                              "ClaimOfferReward",
                                                              "EnrollInstantLottery",
                                                              "RollSlotMachine",
                                                              "ClaimDailyLotteryReward",
                                                              "CompleteOfferWallAction"};
    return functions.contains(method);
}

IPromisePtr<std::pair<std::string, CloudScriptResponseCode>>
PlayfabCloudScriptManager::ExecuteCloudScriptJson(const std::string& method, const Node& args, bool,
                                                  bool executeLatestRevision) {
    auto result = Promise<Answer>::Create();
    Node request = Node::MakeMap();
    request.Set("FunctionName", method);
    if (!args.IsNull()) request.Set("FunctionParameter", args);
    request.Set("GeneratePlayStreamEvent", false); // the stream flag is not passed on
    request.Set("RevisionSelection", executeLatestRevision ? "Latest" : "Live");
    if (!SetsBalance(method)) {
        Send(method, std::move(request), result, false);
    } else if (balanceInFlight) {
        // Three balance calls in a row give one sent and two parked, which leave in the order they
        // were made. The parked closures may hold a plain this because the queue is a member and
        // goes with the manager.
        balanceLine.push_back([this, method, request, result] { Send(method, request, result, true); });
    } else {
        // Set before Send, which can settle before it returns: SendNextInLine would clear the flag
        // first, and setting it afterwards would leave later balance calls waiting for nothing.
        balanceInFlight = true;
        Send(method, std::move(request), result, true);
    }
    return result;
}

void PlayfabCloudScriptManager::SendNextInLine() {
    // The flag drops only when the queue is empty, so a balance call made in between still joins
    // the end.
    if (balanceLine.empty()) {
        balanceInFlight = false;
        return;
    }
    // Taken out of the queue before it runs, because next() may settle at once and come back into
    // this method.
    auto next = std::move(balanceLine.front());
    balanceLine.pop_front();
    next();
}

void PlayfabCloudScriptManager::Send(const std::string& method, Node request, PromisePtr<Answer> result, bool inLine) {
    std::weak_ptr<int> life = alive;
    // The next balance call goes out once this answer has been handed on, whatever it was.
    auto settle = [this, life, inLine, result](Answer answer) {
        // A balance call made by a caller's callback here finds the flag still set and queues. The
        // manager's life is checked after this, as a callback may end it.
        result->Resolve(std::move(answer));
        if (inLine && !life.expired()) SendNextInLine();
    };
    try {
        PlayfabApi::Current().Call(
            "ExecuteCloudScript", std::move(request), [this, life, method, settle](const BackendAnswer& a) {
                bool here = !life.expired();
                if (!a.Ok()) {
                    if (here) LogWarning("Cloud Script Call Error - " + method + ": " + PlayfabErrorName(*a.error));
                    // Only an unreachable back end marks the connection as lost; other errors
                    // leave it as it is.
                    if (a.error->code == BackendUnavailable) {
                        if (here && auth) auth->NotifyAboutDisconnect();
                        return settle(Answer{"", CloudScriptResponseCode::NoInternet});
                    }
                    return settle(Answer{"", CloudScriptResponseCode::BadRequest});
                }
                if (here) Module::Log("Cloud Script Call Response: " + a.data.ToJson());
                // The request can succeed while the function itself failed; that failure arrives
                // as a map inside the data.
                const Node& error = a.data["Error"];
                if (error.IsMap()) {
                    std::string name = error["Error"].ToText();
                    auto code = name == "CloudScriptNotFound"   ? CloudScriptResponseCode::CloudFunctionNotFound
                                : name == "JavascriptException" ? CloudScriptResponseCode::ScriptException
                                                                : CloudScriptResponseCode::BadRequest;
                    return settle(Answer{"", code});
                }
                const Node* value = a.data.Find("FunctionResult");
                if (!value || value->IsNull()) return settle(Answer{"", CloudScriptResponseCode::EmptyResponse});
                // A result given as JSON text is read as the record it holds.
                std::string json = value->GetKind() == Node::Kind::String ? value->AsString() : value->ToJson();
                try {
                    Node parsed = Node::ParseJson(json);
                    // Valid JSON is not enough: a result of 5 or [1] also ends as InvalidJson.
                    if (!parsed.IsMap()) throw std::runtime_error("the result is no object");
                } catch (const std::exception& e) {
                    Log::Exception(std::string("Cannot parse the answer of ") + method + ": " + e.what());
                    return settle(Answer{"", CloudScriptResponseCode::InvalidJson});
                }
                settle(Answer{json, CloudScriptResponseCode::OK});
            });
    } catch (const std::exception& e) {
        // An exception out of Call is reported as NotLoggedIn. Settling here too keeps the queue
        // moving.
        LogError(e.what());
        settle(Answer{"", CloudScriptResponseCode::NotLoggedIn});
    }
}

} // namespace bm
