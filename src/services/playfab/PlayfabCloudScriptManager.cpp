#include "services/playfab/PlayfabCloudScriptManager.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "services/playfab/PlayfabApi.h"

namespace bm {

bool PlayfabCloudScriptManager::EnableDebugLog() const { return DeviceInfo::IsEditor(); }

void PlayfabCloudScriptManager::OnInit() {
    if (App()) auth = App()->GetModule<ICloudAuthentication>();
}

IPromisePtr<std::pair<std::string, CloudScriptResponseCode>>
PlayfabCloudScriptManager::ExecuteCloudScriptJson(const std::string& method, const Node& args, bool,
                                                  bool executeLatestRevision) {
    using Answer = std::pair<std::string, CloudScriptResponseCode>;
    auto result = Promise<Answer>::Create();
    Node request = Node::MakeMap();
    request.Set("FunctionName", method);
    if (!args.IsNull()) request.Set("FunctionParameter", args);
    request.Set("GeneratePlayStreamEvent", false); // the stream flag is not passed on
    request.Set("RevisionSelection", executeLatestRevision ? "Latest" : "Live");
    std::weak_ptr<int> life = alive;
    try {
        PlayfabApi::Current().Call(
            "ExecuteCloudScript", std::move(request), [this, life, method, result](const BackendAnswer& a) {
                bool here = !life.expired();
                if (!a.Ok()) {
                    if (here) LogWarning("Cloud Script Call Error - " + method + ": " + PlayfabErrorName(*a.error));
                    if (a.error->code == BackendUnavailable) {
                        if (here && auth) auth->NotifyAboutDisconnect();
                        return result->Resolve(Answer{"", CloudScriptResponseCode::NoInternet});
                    }
                    return result->Resolve(Answer{"", CloudScriptResponseCode::BadRequest});
                }
                if (here) Module::Log("Cloud Script Call Response: " + a.data.ToJson());
                const Node& error = a.data["Error"];
                if (error.IsMap()) {
                    std::string name = error["Error"].ToText();
                    auto code = name == "CloudScriptNotFound"   ? CloudScriptResponseCode::CloudFunctionNotFound
                                : name == "JavascriptException" ? CloudScriptResponseCode::ScriptException
                                                                : CloudScriptResponseCode::BadRequest;
                    return result->Resolve(Answer{"", code});
                }
                const Node* value = a.data.Find("FunctionResult");
                if (!value || value->IsNull())
                    return result->Resolve(Answer{"", CloudScriptResponseCode::EmptyResponse});
                // A result given as JSON text is read as the record it holds.
                std::string json = value->GetKind() == Node::Kind::String ? value->AsString() : value->ToJson();
                try {
                    Node parsed = Node::ParseJson(json);
                    if (!parsed.IsMap()) throw std::runtime_error("the result is no object");
                } catch (const std::exception& e) {
                    Log::Exception(std::string("Cannot parse the answer of ") + method + ": " + e.what());
                    return result->Resolve(Answer{"", CloudScriptResponseCode::InvalidJson});
                }
                result->Resolve(Answer{json, CloudScriptResponseCode::OK});
            });
    } catch (const std::exception& e) {
        LogError(e.what());
        result->Resolve(Answer{"", CloudScriptResponseCode::NotLoggedIn});
    }
    return result;
}

} // namespace bm
