/*
 * Logs the player in, holds the resulting profile, and builds user data, cloud saves and the
 * consent question around that login. GetInitPromise drives start-up: cached profile, title id,
 * consent, then a login by device or advertising id. Successful logins, external ones included,
 * end in ProcessProfile, which replaces the profile, stores it and raises onLogin. Callbacks that
 * touch the manager first check a weak copy of alive, since an answer can come after the manager
 * is gone. A save type must be in the SaveTypes table before its cloud data can be read or
 * written.
 */
#include "services/playfab/PlayfabAuthManager.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Preferences.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Engine.h"
#include "framework/util/SecurityUtil.h"
#include "services/core/JsonSerializator.h"
#include "services/playfab/PlayfabApi.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/PrivacyPolicyWindow.h"

namespace bm {

namespace {
// These live as long as the program because Settings() returns a reference, and a fallback built
// inside the function would dangle.
const PlayfabConfig kNoPlayfabSettings{};
const PrivacyPolicyConfig kNoPrivacySettings{};

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // A string of blanks only must stop here: substr with npos as its start would throw. Otherwise
    // both ends are inclusive, hence the + 1: for "  ab " the first is 2, the last is 3, and the
    // length is 2.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

int32_t BuildNumber() {
    try {
        // The number only accompanies reports, so a boot configuration that cannot be read gives 0
        // instead of stopping the report.
        return BootConfig::Main().buildNumber;
    } catch (...) { return 0; }
}

// The reference points into info, so info must outlive it. Callers test IsMap() before they rely
// on the profile.
const Node& PlayerProfileOf(const Node& info) { return info["PlayerProfile"]; }

// A brand-new account's first login carries no player profile: the player's
// id and name then come from the rest of the answer, so that the profile
// still names its player.
Node CompletedPayload(const Node& payload, const std::string& playFabId) {
    Node completed = payload;
    // A profile that came with the answer is kept untouched. Otherwise the id is taken from the
    // login answer first and from AccountInfo second; external logins pass an empty playFabId and
    // depend on the second. With neither, no PlayerProfile is added and PlayfabProfile::Id() stays
    // empty.
    if (PlayerProfileOf(payload).IsMap()) return completed;
    const Node& account = payload["AccountInfo"];
    std::string id = playFabId;
    if (id.empty() && account["PlayFabId"].GetKind() == Node::Kind::String) id = account["PlayFabId"].AsString();
    if (id.empty()) return completed;
    Node profile = Node::MakeMap();
    profile.Set("PlayerId", id);
    const Node& name = account["TitleInfo"]["DisplayName"];
    // The name is added only when it is text, so an account without a display name gets a profile
    // with the id alone.
    if (name.GetKind() == Node::Kind::String) profile.Set("DisplayName", name.AsString());
    completed.Set("PlayerProfile", std::move(profile));
    return completed;
}

CloudActionResult GetLoginResultFromCode(int code) {
    // The two numbers share one result; any other code, 0 included, becomes UnknownError.
    return code == 1001 || code == 1322 ? CloudActionResult::AccountNotFound : CloudActionResult::UnknownError;
}
} // namespace

// Names ten sections and asks for two, GetPlayerProfile and GetUserAccountInfo, the ones that
// PlayfabProfile reads. Code that needs another section from the login answer must switch its flag
// on here. The names are wrapped in std::string because comparing two const char* would compare
// addresses, not text.
Node InfoRequestParameters() {
    Node p = Node::MakeMap();
    for (const char* name :
         {"GetCharacterInventories", "GetCharacterList", "GetPlayerProfile", "GetPlayerStatistics", "GetTitleData",
          "GetUserAccountInfo", "GetUserData", "GetUserInventory", "GetUserReadOnlyData", "GetUserVirtualCurrency"})
        p.Set(name, std::string(name) == "GetPlayerProfile" || std::string(name) == "GetUserAccountInfo");
    return p;
}

// ---- settings --------------------------------------------------------------------

std::string PlayfabConfig::SecretKey() const {
    // Trimmed before the test, so a key of blanks only counts as missing and throws.
    std::string key = Trimmed(secretKey);
    if (key.empty())
        throw std::runtime_error("No secret key specified. Please, put valid Secret Key in Quillory/Playfab/Settings");
    return key;
}

std::string PlayfabConfig::TitleId() const {
    // Only a truly empty id throws. One made of blanks passes this test and is trimmed to an empty
    // string, which is why callers also test the result for emptiness.
    if (titleId.empty())
        throw std::runtime_error("No Title Id specified. Please, put valid Title Id in Quillory/Playfab/Settings");
    return Trimmed(titleId);
}

// ---- profile -----------------------------------------------------------------------

PlayfabProfile::PlayfabProfile(Node payload, INetworkManager* net) : info(std::move(payload)) {
    // The promise exists from the start, so it can be waited on before the picture arrives.
    // Without a network manager or an avatar address no download starts and it stays pending. The
    // callback holds the promise itself, not the profile, so the profile may be destroyed
    // meanwhile.
    avatar = Promise<TexturePtr>::Create();
    const Node& url = PlayerProfileOf(info)["AvatarUrl"];
    if (net && url.GetKind() == Node::Kind::String && !url.AsString().empty()) {
        auto target = avatar;
        net->DownloadImage(url.AsString())->Done([target](const TexturePtr& t) { target->Resolve(t); });
    }
}

std::string PlayfabProfile::Id() const {
    const Node& p = PlayerProfileOf(info);
    return p.IsMap() ? p["PlayerId"].ToText() : std::string();
}

std::string PlayfabProfile::DisplayName() const {
    const Node& p = PlayerProfileOf(info);
    return p.IsMap() ? p["DisplayName"].ToText() : std::string();
}

bool PlayfabProfile::LinkedToFacebook() {
    const Node& fb = info["AccountInfo"]["FacebookInfo"];
    // An empty FacebookId counts as not linked, which is also the state that
    // LinkFacebookProfile(nullptr) leaves behind.
    return fb.IsMap() && !fb["FacebookId"].ToText().empty();
}

FacebookProfilePtr PlayfabProfile::GetFacebookProfile() const {
    // Built from the account data on first use and then kept, so later calls return the same
    // object until a link or unlink replaces it.
    if (facebookProfile) return facebookProfile;
    if (!const_cast<PlayfabProfile*>(this)->LinkedToFacebook()) return nullptr;
    facebookProfile = std::make_shared<FacebookProfile>();
    facebookProfile->Name = Promise<std::string>::Resolved(info["AccountInfo"]["FacebookInfo"]["FullName"].ToText());
    return facebookProfile;
}

void PlayfabProfile::UnlinkFacebookProfile() {
    // Both the data and the built object must go: with the data left in place, the next
    // GetFacebookProfile() would build the link again.
    if (Node* account = info.Find("AccountInfo")) account->Remove("FacebookInfo");
    facebookProfile.reset();
}

void PlayfabProfile::LinkFacebookProfile(FacebookProfilePtr fb) {
    facebookProfile = fb;
    // The cached or default profile may have no payload, so the map and its AccountInfo are
    // created before FacebookInfo is set in them.
    if (!info.IsMap()) info = Node::MakeMap();
    if (!info.Find("AccountInfo")) info.Set("AccountInfo", Node::MakeMap());
    Node fbInfo = Node::MakeMap();
    fbInfo.Set("FacebookId", fb ? fb->Id : std::string());
    info.Find("AccountInfo")->Set("FacebookInfo", fbInfo);
    if (fb && fb->Name) {
        // Weak because fb owns the Name promise and the promise holds this callback; a shared
        // pointer here would form a cycle that keeps the profile alive until the name arrives.
        std::weak_ptr<FacebookProfile> watched = fb;
        fb->Name->Done([this, watched](const std::string& name) {
            if (watched.lock() != facebookProfile) return; // another link replaced it
            if (Node* account = info.Find("AccountInfo"))
                if (Node* f = account->Find("FacebookInfo")) f->Set("FullName", name);
        });
    }
}

void PlayfabProfile::SetName(const std::string& displayName) {
    // Does nothing when there is no PlayerProfile to change.
    if (Node* p = info.Find("PlayerProfile")) p->Set("DisplayName", displayName);
}

// ---- the login module ----------------------------------------------------------------

std::unordered_map<std::type_index, CloudSaveType>& PlayfabAuthManager::SaveTypes() {
    // Created on first use, so a registration made during static initialization in another source
    // file finds the table ready.
    static std::unordered_map<std::type_index, CloudSaveType> types;
    return types;
}

const PlayfabConfig& PlayfabAuthManager::Settings() const {
    auto* c = GetModuleConfig<PlayfabConfig>();
    return c ? *c : kNoPlayfabSettings;
}

std::string PlayfabAuthManager::TitleId() const { return Settings().TitleId(); }

std::string PlayfabAuthManager::MaskId(const std::string& id) {
    // Four characters stay readable and the length is kept: "abcdefgh" becomes "abcd****". An id
    // of four or fewer is hidden completely.
    if (id.size() <= 4) return std::string(id.size(), '*');
    return id.substr(0, 4) + std::string(id.size() - 4, '*');
}

void PlayfabAuthManager::Log(const std::string& message) {
    std::string line = "PLAYFAB: " + message;
    ITimer* timer = App() ? App()->Timer() : nullptr;
    // Back-end answers and device callbacks may log through here, so the line is passed on to the
    // main thread. Without a timer there is no way to wait, and the line is written at once on the
    // calling thread.
    if (!timer) return Module::Log(line);
    std::weak_ptr<int> life = alive;
    timer->WaitForMainThread()->Done([this, life, line] {
        if (!life.expired()) Module::Log(line);
    });
}

bool PlayfabAuthManager::IsConfigValid() {
    if (!TitleId().empty()) return true; // throws when missing: a set-up error
    // Reached when the title id holds nothing but blanks, since TitleId() throws only for an empty
    // setting.
    Module::LogError("You need to specify Playfab Title Id in the PlayfabConfig");
    return false;
}

IPromisePtr<> PlayfabAuthManager::GetInitPromise() {
    auto init = Promise<>::Create();
    if (auto* cache = App() ? App()->Serializator() : nullptr) {
        // Gives the game the last stored player before any login answers. It does not set
        // connected, so Login() still contacts the back end.
        PlayfabProfile cached;
        if (ReadCachedRecord(*cache, cached)) profile = std::make_shared<PlayfabProfile>(std::move(cached));
    }
    host = ResolvePageAddress(Settings().host);
    if (!IsConfigValid()) {
        init->Reject(std::make_exception_ptr(std::logic_error("PlayfabAuthManager is not configured")));
        return init;
    }
    // Must come before the login further down, which is sent through this same road.
    PlayfabApi::Current().SetTitleId(TitleId());

    IPromisePtr<bool> consent;
    auto* privacy = App() ? App()->GetModule<IPrivacyPolicyProvider>() : nullptr;
    if (privacy) {
        consent = privacy->Comply();
    } else {
        // Without a consent module there is nobody to ask, so the login goes ahead as if the
        // player had agreed.
        consent = Promise<bool>::Resolved(true);
        if (Settings().useAdvertisementdIdForAuth)
            Log::Error("Using advertisement id without IPrivacyPolicyProvider. Consider adding it!");
    }

    std::weak_ptr<int> life = alive;
    // Other modules are looked up only once all are initialized, because this one may start before
    // them. Until then the ad reports return early on a null cloudScript.
    bm::App<>::WaitForState(AppState::ModulesInitialized, [this, life] {
        if (life.expired() || !App()) return;
        ads = App()->GetModule<IAdsManager>();
        cloudScript = App()->GetModule<ICloudScriptManager>();
        if (ads) {
            ads->OnInterstitialWatched().Subscribe([this, life] {
                if (!life.expired()) ReportInterstitial();
            });
            ads->OnRewardedSuccessfully().Subscribe([this, life](const std::string& placement) {
                if (!life.expired()) ReportRewarded(placement);
            });
        }
    });

    consent->Done([this, life, init](const bool& agreed) {
        if (life.expired()) return;
        if (!agreed) {
            // A refusal ends the game, so init is deliberately neither resolved nor rejected and
            // nothing that waits for it goes on.
            Engine::RequestQuit();
            return;
        }
        auto login = LoginWithDeviceId();
        // Start-up finishes whatever the login brings: a timeout, an error code or a rejection all
        // resolve init, so a player without a connection can still get in. Code that needs a
        // session must check it or use CheckLoginThen.
        login->Done([init](const CloudActionResult&) { init->Resolve(); });
        login->Catch([init](const Exception&) { init->Resolve(); });
    });
    return init;
}

IPromisePtr<CloudActionResult> PlayfabAuthManager::Login() {
    // All three are needed: the profile may come from the device cache, and connected alone does
    // not prove that the client still has a session.
    if (profile && connected.Value() && PlayfabApi::Current().IsLoggedIn())
        return Promise<CloudActionResult>::Resolved(CloudActionResult::Success);
    return LoginWithDeviceId();
}

IPromisePtr<CloudActionResult> PlayfabAuthManager::LoginWithDeviceId() {
    // Without a title id there is nobody to log in to: the call is not sent.
    bool configured = false;
    // TitleId() throws when the setting is empty; here that becomes an UnknownError result, so
    // callers of Login() need not handle an exception for it.
    try {
        configured = !TitleId().empty();
    } catch (const std::exception&) {}
    if (!configured) {
        Log("Cannot log in: PlayfabAuthManager is not configured");
        return Promise<CloudActionResult>::Resolved(CloudActionResult::UnknownError);
    }
    auto result = Promise<CloudActionResult>::Create();
    std::weak_ptr<int> life = alive;
    GetAdvertisingId()->Done([this, life, result](const std::string& id) {
        if (life.expired()) return;
        // Creates the account when the id is new, so a first start needs no separate registration.
        auto login = LoginWithCustomId(id, true);
        login->Done([result](const CloudActionResult& r) { result->Resolve(r); });
        login->Catch([result](const Exception& e) { result->Reject(e); });
    });
    return result;
}

std::string PlayfabAuthManager::GetDeviceId() const {
    // The override works in the editor only, so a value left in the settings has no effect on a
    // device.
    if (DeviceInfo::IsEditor() && !Settings().debugEditorDeviceId.empty()) return Settings().debugEditorDeviceId;
    return DeviceInfo::DeviceId();
}

IPromisePtr<std::string> PlayfabAuthManager::GetAdvertisingId() {
    // The editor, and a game that has not opted in, use the device id straight away.
    if (!Settings().useAdvertisementdIdForAuth || DeviceInfo::IsEditor())
        return Promise<std::string>::Resolved(GetDeviceId());
    auto answer = Promise<std::string>::Create();
    std::weak_ptr<int> life = alive;
    // Read now and captured by value, so that the fallback below works without touching the
    // manager.
    std::string deviceId = GetDeviceId();
    DeviceInfo::RequestAdvertisingId([this, life, answer, deviceId](const AdvertisingIdAnswer& a) {
        // The timer below may already have answered; a late identifier is then dropped, because a
        // login with the device id is under way.
        if (!answer->IsPending() || life.expired()) return;
        if (!a.id.empty()) return answer->Resolve(a.id);
        Log("Cannot get Advertising Identifier: " + a.error);
        answer->Resolve(deviceId);
    });
    // If the request answered at once there is nothing left to guard. Otherwise the wait of 5
    // makes sure that a device that never answers cannot hold up the login; being unscaled, it
    // also runs while game time is paused.
    if (answer->IsPending() && App() && App()->Timer())
        App()->Timer()->WaitForUnscaled(5)->Done([answer, deviceId] {
            if (answer->IsPending()) answer->Resolve(deviceId);
        });
    return answer;
}

IPromisePtr<CloudActionResult> PlayfabAuthManager::LoginWithCustomId(const std::string& id, bool createAccount) {
    onLoginAttempt.Raise();
    Log("Trying to log into playfab with id '" + MaskId(id) +
        "'...Create account: " + (createAccount ? "True" : "False"));
    // Two promises, because the caller and the back end finish separately. login follows the real
    // answer and answer is what the caller sees, settled by whichever comes first, login or the
    // wait of 5. If the back end answers after the wait, the caller has already received Timeout,
    // yet the callback still fills in profile and connected. Timeout therefore means "not yet",
    // not "failed".
    auto answer = Promise<CloudActionResult>::Create();
    auto login = Promise<CloudActionResult>::Create();
    login->Done([answer](const CloudActionResult& r) {
        if (answer->IsPending()) answer->Resolve(r);
    });
    login->Catch([answer](const Exception& e) {
        if (answer->IsPending()) answer->Reject(e);
    });
    if (App() && App()->Timer())
        App()->Timer()->WaitForUnscaled(5)->Done([answer] {
            if (answer->IsPending()) answer->Resolve(CloudActionResult::Timeout);
        });

    Node request = Node::MakeMap();
    request.Set("CustomId", id);
    request.Set("TitleId", Settings().TitleId());
    request.Set("CreateAccount", createAccount);
    request.Set("InfoRequestParameters", InfoRequestParameters());
    std::weak_ptr<int> life = alive;
    PlayfabApi::Current().Call(
        "LoginWithCustomID", std::move(request), [this, life, id, login](const BackendAnswer& a) {
            if (life.expired()) return;
            if (!a.Ok()) {
                Log("Login using custom device id failed: " + PlayfabErrorName(*a.error));
                // The profile is left alone on failure, so the cached player stays available
                // offline.
                connected.SetValue(false);
                login->Resolve(GetLoginResultFromCode(a.error->code), true);
                return;
            }
            // Set before ProcessProfile, so that onLogin handlers and the web address already see
            // the new id.
            loggedInCustomId = id;
            const Node* payload = a.data.Find("InfoResultPayload");
            const Node& playFabId = a.data["PlayFabId"];
            Node completed;
            if (payload && payload->IsMap())
                completed = CompletedPayload(*payload, playFabId.GetKind() == Node::Kind::String ? playFabId.AsString()
                                                                                                 : std::string());
            // completed is a map only when the answer carried a payload; otherwise null is passed
            // and the login is rejected, even though the back end accepted it.
            ProcessProfile(completed.IsMap() ? &completed : nullptr, login);
            // The log gets a copy without the two session tokens, so they never reach the log
            // through this line.
            Node shown = a.data;
            shown.Remove("SessionTicket");
            shown.Remove("EntityToken");
            // An answer that does not say otherwise is about an account made before.
            const Node* created = a.data.Find("NewlyCreated");
            const bool newAccount = created && created->GetKind() == Node::Kind::Bool && created->AsBool();
            Log("Logged in using custom device id: new account: " + std::string(newAccount ? "True" : "False") + ", '" +
                MaskId(id) + "'. json: " + shown.ToJson());
        });
    return answer;
}

void PlayfabAuthManager::ProcessExternalLogin(const Node& payload, PromisePtr<CloudActionResult> promise) {
    // Lets another login method share the same final steps. A payload that is not a map is turned
    // into null, which rejects the promise.
    if (!payload.IsMap()) return ProcessProfile(nullptr, std::move(promise));
    Node completed = CompletedPayload(payload, "");
    ProcessProfile(&completed, std::move(promise));
}

void PlayfabAuthManager::ProcessProfile(const Node* payload, PromisePtr<CloudActionResult> promise) {
    if (!payload) {
        Log("ProcessPlayerInfo failed! Empty payload");
        promise->Reject(MakeException("PLAYFAB: Empty payload!"));
        return;
    }
    // The order matters. The profile is replaced first, so onLogin handlers read the new player.
    // It is cached next, then connected turns true, and only then is the promise resolved, so
    // whoever waits on it finds all of these in place. An onLogin handler still sees the earlier
    // value of connected. The referrer report comes last because nothing waits for it.
    profile = std::make_shared<PlayfabProfile>(*payload, App() ? App()->Net() : nullptr);
    onLogin.Raise();
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(*profile, true);
    connected.SetValue(true);
    promise->Resolve(CloudActionResult::Success, true);
    ReportReferrer();
}

void PlayfabAuthManager::ReportReferrer() {
    auto* referrer = App() ? App()->GetModule<IInstallReferrerProvider>() : nullptr;
    if (!referrer) return;
    std::weak_ptr<int> life = alive;
    referrer->GetReferrer()->Done([this, life](const std::tuple<std::string, DateTime, DateTime>& r) {
        // The referrer may arrive much later, so the application and the script gateway are
        // checked at that moment and not when the request is made.
        if (life.expired() || !App()) return;
        auto* gateway = App()->GetModule<ICloudScriptManager>();
        if (!gateway) return;
        Node args = Node::MakeMap();
        args.Set("referrer", std::get<0>(r));
        args.Set("buildNumber", BuildNumber());
        gateway->ExecuteCloudScript<ReportReferrerResponse>("ReportInstallReferrer", args, true, false);
    });
}

void PlayfabAuthManager::ReportInterstitial() {
    // An ad watched before the first profile or without the script module is not reported, nor is
    // it kept for later.
    if (!cloudScript || !profile) return;
    Node args = Node::MakeMap();
    args.Set("userId", profile->Id());
    args.Set("advertisementId", loggedInCustomId);
    args.Set("buildNumber", BuildNumber());
    cloudScript->ExecuteCloudScript<AdReportResponse>("ReportInterstitialAd", args, true, false);
}

void PlayfabAuthManager::ReportRewarded(const std::string& placement) {
    if (!cloudScript || !profile) return;
    Node args = Node::MakeMap();
    args.Set("userId", profile->Id());
    args.Set("placement", placement);
    args.Set("advertisementId", loggedInCustomId);
    args.Set("buildNumber", BuildNumber());
    cloudScript->ExecuteCloudScript<AdReportResponse>("ReportRewardedAd", args, true, false);
}

IPromisePtr<SetDisplayNameResult> PlayfabAuthManager::SetDisplayName(const std::string& name) {
    // Two kinds of failure: without a connection the promise is rejected, while a call that the
    // back end refuses resolves with UnknownError. Callers must handle both.
    if (!connected.Value()) return Promise<SetDisplayNameResult>::Rejected(MakeException("Not connected"));
    auto result = Promise<SetDisplayNameResult>::Create();
    Node request = Node::MakeMap();
    request.Set("DisplayName", name);
    std::weak_ptr<int> life = alive;
    try {
        PlayfabApi::Current().Call("UpdateUserTitleDisplayName", std::move(request),
                                   [this, life, result](const BackendAnswer& a) {
                                       if (life.expired()) return;
                                       if (!a.Ok()) {
                                           Log("Error trying to set DisplayName: " + PlayfabErrorName(*a.error));
                                           return result->Resolve(SetDisplayNameResult::UnknownError);
                                       }
                                       Log("DisplayName changed: " + a.data.ToJson());
                                       if (profile) {
                                           // The name comes from the answer, not from the request,
                                           // so the profile shows what the back end stored. It is
                                           // set before the event is raised, so listeners get the
                                           // updated profile.
                                           profile->SetName(a.data["DisplayName"].ToText());
                                           onProfileChanged.Raise(*profile);
                                       }
                                       result->Resolve(SetDisplayNameResult::Success);
                                   });
    } catch (const std::exception&) { result->Resolve(SetDisplayNameResult::UnknownError); }
    return result;
}

void PlayfabAuthManager::Logout() {
    // Credentials, the profile in memory and the stored copy all go; a stored copy left behind
    // would bring the old player back in GetInitPromise. With profile null, the next Login() sends
    // a new request whatever connected says. Listeners of onLogout run last and find no profile.
    PlayfabApi::Current().ForgetCredentials();
    profile.reset();
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Delete<PlayfabProfile>();
    onLogout.Raise();
}

std::string PlayfabAuthManager::WebInterfaceAddress() const {
    // Every platform other than IPhonePlayer is named "android", the editor included.
    std::string platform = DeviceInfo::Platform() == RuntimePlatform::IPhonePlayer ? "ios" : "android";
    if (loggedInCustomId.empty()) return host + "&platform=" + platform;
    return host + "/user?id=" + SecurityUtil::Encrypt(loggedInCustomId) + "&titleId=" + TitleId() +
           "&platform=" + platform;
}

void PlayfabAuthManager::OpenWebInterface() {
    std::string text =
        "You are about to leave the game to <b>" + Settings().siteName + "</b>. If you agree, press 'Okay' to proceed.";
    auto* windows = App() ? App()->GetModule<IWindowsManager>() : nullptr;
    if (!windows) return;
    windows->Show<PopUpWindow>(text);
    // Show does not give the window back here, so it is fetched afterwards to attach the handler.
    // The address is built when the player agrees, so it uses the id that is current at that
    // moment.
    auto* popUp = windows->GetWindow<PopUpWindow>();
    if (!popUp) return;
    std::weak_ptr<int> life = alive;
    popUp->OnOkay([this, life] {
        if (life.expired()) return;
        UrlOpener::Open(WebInterfaceAddress());
        onUserOpenedWebInterface.Raise();
    });
}

// ---- user data and the cloud save --------------------------------------------------------

IPromisePtr<> PlayfabAuthManager::UploadData(const std::string& key, const std::string& data) {
    auto result = Promise<>::Create();
    Node values = Node::MakeMap();
    values.Set(key, data);
    Node request = Node::MakeMap();
    request.Set("Data", values);
    request.Set("Permission", "Public");
    std::weak_ptr<int> life = alive;
    // Call throws when there is no session. The catch turns that into a rejection, so callers meet
    // every failure in one place, the promise; the calls below do the same.
    try {
        PlayfabApi::Current().Call("UpdateUserData", std::move(request), [this, life, result](const BackendAnswer& a) {
            if (life.expired()) return;
            if (!a.Ok()) {
                Log("data saving error: " + a.error->message);
                return result->Reject(MakeException(a.error->message));
            }
            Log("data saved: " + a.data.ToJson());
            result->Resolve();
        });
    } catch (const std::exception& e) { result->Reject(MakeException(e.what())); }
    return result;
}

IPromisePtr<> PlayfabAuthManager::LinkNewCustomId(const std::string& newId) {
    auto result = Promise<>::Create();
    Node request = Node::MakeMap();
    request.Set("CustomId", newId);
    std::weak_ptr<int> life = alive;
    try {
        PlayfabApi::Current().Call("LinkCustomID", std::move(request),
                                   [this, life, newId, result](const BackendAnswer& a) {
                                       if (life.expired()) return;
                                       if (!a.Ok()) return result->Reject(MakeException(a.error->message));
                                       // Changed only after the back end has accepted the link, so
                                       // a failed attempt leaves the current id in use.
                                       loggedInCustomId = newId;
                                       result->Resolve();
                                   });
    } catch (const std::exception& e) { result->Reject(MakeException(e.what())); }
    return result;
}

IPromisePtr<Node> PlayfabAuthManager::GetProfile(const std::string& playFabId) {
    auto result = Promise<Node>::Create();
    Node request = Node::MakeMap();
    request.Set("PlayFabId", playFabId);
    std::weak_ptr<int> life = alive;
    try {
        PlayfabApi::Current().Call("GetPlayerProfile", std::move(request), [life, result](const BackendAnswer& a) {
            if (life.expired()) return;
            if (!a.Ok()) return result->Reject(MakeException(a.error->message));
            // Resolves with the raw node of the requested player; the manager's own profile is not
            // touched.
            result->Resolve(a.data["PlayerProfile"]);
        });
    } catch (const std::exception& e) { result->Reject(MakeException(e.what())); }
    return result;
}

IPromisePtr<std::string> PlayfabAuthManager::GetData(const std::string& key) {
    auto result = Promise<std::string>::Create();
    Node keys = Node::MakeList();
    keys.Push(key);
    Node request = Node::MakeMap();
    request.Set("Keys", keys);
    std::weak_ptr<int> life = alive;
    try {
        PlayfabApi::Current().Call("GetUserData", std::move(request),
                                   [this, life, key, result](const BackendAnswer& a) {
                                       if (life.expired()) return;
                                       if (!a.Ok()) {
                                           Log("Cannot get data: " + a.error->message);
                                           return result->Reject(MakeException(a.error->message));
                                       }
                                       // A successful answer may still lack the key, and that is
                                       // treated as a failure. GetSaveData compares this exact
                                       // message to recognise an absent save, so the wording must
                                       // change in both places together.
                                       const Node* record = a.data["Data"].Find(key);
                                       if (!record) {
                                           Log("Cannot get data: " + key);
                                           return result->Reject(MakeException("Cannot get data with key " + key));
                                       }
                                       result->Resolve((*record)["Value"].ToText());
                                   });
    } catch (const std::exception& e) { result->Reject(MakeException(e.what())); }
    return result;
}

IPromisePtr<std::shared_ptr<ICloudSave>> PlayfabAuthManager::DownloadSaveData(const TypeId& type) {
    using Result = std::shared_ptr<ICloudSave>;
    auto found = SaveTypes().find(type.type);
    if (found == SaveTypes().end())
        return Promise<Result>::Rejected(MakeException("PLAYFAB: Save file of type " + type.shortName +
                                                       " should implement IPlayfabCloudSave interface!"));
    if (!LoggedIn()) return Promise<Result>::Rejected(MakeException("PLAYFAB: Not logged in"));
    auto result = Promise<Result>::Create();
    // A copy, so the callback does not depend on the table staying unchanged while the download
    // runs.
    CloudSaveType saveType = found->second;
    auto data = GetData(SaveDataKey);
    data->Catch([result](const Exception& e) { result->Reject(e); });
    data->Done([result, saveType](const std::string& json) {
        // This message is also compared in GetSaveData, where an empty save counts as no save.
        // Text that is present but cannot be parsed is rejected with other messages, so that it is
        // not mistaken for an empty one.
        if (json.empty()) return result->Reject(MakeException("PLAYFAB: parse Playfab save data"));
        try {
            auto record = saveType.parse(json);
            if (!record) return result->Reject(MakeException("PLAYFAB: Cannot parse Playfab save data: " + json));
            result->Resolve(record);
        } catch (const std::exception& e) {
            Log::Error("PLAYFAB: Cannot parse Playfab save data: " + json + " \n " + e.what());
            // Passes on the parser's own exception, so its message reaches the caller.
            result->Reject(std::current_exception());
        }
    });
    return result;
}

IPromisePtr<> PlayfabAuthManager::UploadSaveData(const TypeId& type, const ICloudSave& data) {
    if (!LoggedIn()) return Promise<>::Rejected(MakeException("PLAYFAB: Not logged in"));
    auto found = SaveTypes().find(type.type);
    if (found == SaveTypes().end())
        return Promise<>::Rejected(MakeException("PLAYFAB: Save file of type " + type.shortName +
                                                 " should implement IPlayfabCloudSave interface!"));
    // The table's write function turns the save into text, the reverse of the parse in
    // DownloadSaveData; both use SaveDataKey, so there is one cloud save for the account.
    return UploadData(SaveDataKey, found->second.write(data));
}

std::shared_ptr<ICloudSave> PlayfabAuthManager::GetLocalState(
    const TypeId& type, const std::function<std::shared_ptr<ICloudSave>()>& defaultSaveData, bool& newSaveCreated) {
    auto* cache = App() ? App()->Serializator() : nullptr;
    auto found = SaveTypes().find(type.type);
    std::shared_ptr<ICloudSave> local;
    // Becomes true only when the default had to be used, which is the signal for GetSaveData to
    // look in the cloud.
    newSaveCreated = false;
    if (cache && found != SaveTypes().end()) {
        if (auto json = cache->ReadRecord(type)) {
            try {
                local = found->second.parse(*json);
            } catch (const std::exception& e) {
                // A record that fails to parse is logged and then treated like an absent one, so
                // local stays null and the default takes its place.
                Log::Error("Cannot deserialize object of type <b>" + type.shortName + "</b>: " + e.what());
            }
        }
    }
    if (!local) {
        // Nothing readable on the device: a new save, stored at once.
        local = defaultSaveData();
        newSaveCreated = true;
        // Without a table entry the default is still returned, but it cannot be written because
        // nothing knows how to turn it into text.
        if (cache && local && found != SaveTypes().end()) cache->WriteRecord(type, found->second.write(*local), true);
    }
    return local;
}

IPromisePtr<std::shared_ptr<ICloudSave>>
PlayfabAuthManager::GetSaveData(const TypeId& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) {
    using Result = std::shared_ptr<ICloudSave>;
    // The device comes first: an existing local save is returned even when the cloud holds
    // another. The cloud is asked only when the local save was just created. Example: on a
    // reinstall created is true, the login succeeds, the download finds a save and that one is
    // returned; on the next start with a local record, created is false and the cloud is not read.
    // No failure of login or download rejects this promise, they all give the local save.
    auto result = Promise<Result>::Create();
    bool created = false;
    Result local = GetLocalState(type, defaultSaveData, created);
    std::weak_ptr<int> life = alive;
    auto login = Login();
    login->Catch([result, local](const Exception&) { result->Resolve(local); });
    login->Done([this, life, result, local, created, type](const CloudActionResult& r) {
        // Timeout counts as not successful too, so a slow login gives the local save and skips the
        // download.
        if (life.expired() || r != CloudActionResult::Success || !created) return result->Resolve(local);
        auto download = DownloadSaveData(type);
        download->Done([result](const Result& cloud) { result->Resolve(cloud); });
        download->Catch([this, life, result, local, type](const Exception& e) {
            // Only a cloud save that is absent or empty is replaced: any other
            // failure may hide a real save, which must not be overwritten.
            std::string why = ExceptionMessage(e);
            bool noSave = why == std::string("Cannot get data with key ") + SaveDataKey ||
                          why == "PLAYFAB: parse Playfab save data";
            // Sends the new save up without waiting: the caller gets its local copy at once, and a
            // failed upload does not change the result.
            if (!life.expired() && noSave && local) UploadSaveData(type, *local);
            result->Resolve(local);
        });
    });
    return result;
}

void PlayfabAuthManager::CheckLoginThen(std::function<void()> callback, std::function<void(Exception)> rejectPromise) {
    // With a live session the callback runs before this method returns; otherwise it runs when the
    // login answers. Callers must allow for both. A result other than Success is turned into an
    // exception named after it, and a missing rejectPromise means that failures pass silently.
    if (LoggedIn() && connected.Value()) return callback();
    auto login = Login();
    login->Done([callback, rejectPromise](const CloudActionResult& r) {
        if (r == CloudActionResult::Success)
            callback();
        else if (rejectPromise)
            rejectPromise(MakeException(ToString(r)));
    });
    login->Catch([rejectPromise](const Exception& e) {
        if (rejectPromise) rejectPromise(e);
    });
}

// ---- consent ------------------------------------------------------------------------------

bool PrivacyPolicyProvider::IsInCompliance() const { return Preferences::Shared().HasKey(PRIVACY_POLICY_ACCEPTED_KEY); }

void PrivacyPolicyProvider::RecordAcceptance() {
    Preferences::Shared().SetInt(PRIVACY_POLICY_ACCEPTED_KEY, 1);
    // Written out at once, so the answer survives if the game is killed soon afterwards.
    Preferences::Shared().Flush();
}

IPromisePtr<bool> PrivacyPolicyProvider::Comply() {
    auto* c = GetModuleConfig<PrivacyPolicyConfig>();
    const PrivacyPolicyConfig& settings = c ? *c : kNoPrivacySettings;
    // Consent depends on the key being present, not on its value. When the question is switched
    // off the result is true, but nothing is recorded, so switching it on later still asks these
    // players.
    if (!settings.showOnLoad || IsInCompliance()) return Promise<bool>::Resolved(true);
    // The key itself is shown if there is no localization; otherwise the text receives the two
    // resolved links, privacy first and terms second.
    std::string text = settings.localizationKey;
    if (auto* local = App() ? App()->Local() : nullptr)
        text = local->GetText(settings.localizationKey, {Node(ResolvePageAddress(settings.privacyLink)),
                                                         Node(ResolvePageAddress(settings.termsOfServiceLink))});
    auto* windows = App() ? App()->WindowsManager() : nullptr;
    if (!windows) {
        // Nothing can ask: the question stays open for the next start rather
        // than quitting a game that cannot show it.
        Log::Error("No privacy window to ask for consent");
        return Promise<bool>::Resolved(true);
    }
    auto answer = Promise<bool>::Create();
    auto shown = windows->ShowWindowForResult(typeid(PrivacyPolicyWindow),
                                              std::any(PrivacyPolicyArgs{settings.enableToggleByDefault, text}));
    shown->Done([answer](const std::any& v) {
        // The pointer form of any_cast gives null for a result of another type instead of
        // throwing, so an unexpected answer counts as a refusal.
        const bool* agreed = std::any_cast<bool>(&v);
        bool yes = agreed && *agreed;
        // Only a yes is stored. After a no the key stays absent, and the next start asks again.
        if (yes) RecordAcceptance();
        answer->Resolve(yes);
    });
    // A window closed without an answer counts as a refusal: start-up never waits for good.
    shown->Catch([answer](const Exception&) { answer->Resolve(false); });
    return answer;
}

} // namespace bm
