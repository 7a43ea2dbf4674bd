#pragma once
// The player on the back end: a custom-id login (the advertising id, else the
// device id) that creates the account on first use, the profile and its
// cached copy, whether the back end is reachable, the display name, ad and
// referrer reports, user data and the cloud save. Start-up waits for the
// privacy consent and then for the first login attempt, whatever its outcome.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

#include <typeindex>
#include <unordered_map>

namespace bm {

class PlayfabConfig : public ModuleConfig {
public:
    /// Kept empty in shipped settings: nothing reads it.
    std::string secretKey;
    std::string titleId;
    std::string host;
    std::string debugEditorDeviceId;
    bool useAdvertisementdIdForAuth = true;
    /// The rewards site's name in the leave-the-game question.
    std::string siteName = "Brindlemoor Rewards";

    /// Trimmed; throws when empty.
    std::string SecretKey() const;
    /// Trimmed; throws when missing or empty.
    std::string TitleId() const;

    static void Describe(Fields<PlayfabConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("secretKey", &PlayfabConfig::secretKey)("titleId", &PlayfabConfig::titleId)("host", &PlayfabConfig::host)(
            "debugEditorDeviceId", &PlayfabConfig::debugEditorDeviceId)(
            "useAdvertisementdIdForAuth", &PlayfabConfig::useAdvertisementdIdForAuth)("siteName",
                                                                                      &PlayfabConfig::siteName);
    }
};

/// The login's profile; the combined-info payload is what the cache keeps.
class PlayfabProfile : public ICloudProfile {
public:
    PlayfabProfile() = default;
    PlayfabProfile(Node info, INetworkManager* net);

    std::string Id() const override;
    std::string DisplayName() const override;
    FacebookProfilePtr GetFacebookProfile() const override;
    IPromisePtr<TexturePtr> Avatar() override { return avatar; }
    void UnlinkFacebookProfile() override;
    bool LinkedToFacebook() override;
    void LinkFacebookProfile(FacebookProfilePtr facebookProfile) override;
    void SetName(const std::string& displayName);

    Node info;
    static void Describe(Fields<PlayfabProfile>& f) { f("info", &PlayfabProfile::info); }

private:
    PromisePtr<TexturePtr> avatar;
    mutable FacebookProfilePtr facebookProfile;
};

/// What every login asks to get back: the player profile and the account info.
Node InfoRequestParameters();

/// A save record type the cloud save can read: registered by the game.
struct CloudSaveType {
    /// Throws on bad JSON; none for JSON that holds no record (null).
    std::function<std::shared_ptr<ICloudSave>(const std::string& json)> parse;
    std::function<std::string(const ICloudSave&)> write;
};

class PlayfabAuthManager : public Module, public ICloudAuthentication {
public:
    using Config = PlayfabConfig;
    using DependsOn = TypeList<INetworkManager, IPrivacyPolicyProvider>;
    static constexpr const char* SaveDataKey = "save_data";
    using ICloudAuthentication::DownloadSaveData;
    using ICloudAuthentication::GetSaveData;
    using ICloudAuthentication::UploadSaveData;

    struct AdReportResponse {
        static void Describe(Fields<AdReportResponse>&) {}
    };
    struct ReportReferrerResponse {
        int32_t code = 0;
        static void Describe(Fields<ReportReferrerResponse>& f) { f("code", &ReportReferrerResponse::code); }
    };

    std::string Host() const override { return host; }
    Event<const std::string&>& OnAppRedirectionReceived() override { return onAppRedirectionReceived; }
    Event<>& OnLogin() override { return onLogin; }
    Event<>& OnLoginAttempt() override { return onLoginAttempt; }
    Event<>& OnLogout() override { return onLogout; }
    Event<>& OnUserOpenedWebInterface() override { return onUserOpenedWebInterface; }
    Event<ICloudProfile&>& OnProfileChanged() override { return onProfileChanged; }
    bool LoggedIn() const override { return profile != nullptr; }
    IStatefulEvent<bool>& Connected() override { return connected; }
    IPromisePtr<SetDisplayNameResult> SetDisplayName(const std::string& name) override;
    ICloudProfile* Profile() override { return profile.get(); }
    IPromisePtr<CloudActionResult> Login() override;
    IPromisePtr<CloudActionResult> LoginWithDeviceId() override;
    IPromisePtr<> UploadData(const std::string& key, const std::string& data) override;
    IPromisePtr<std::string> GetData(const std::string& key) override;
    IPromisePtr<std::shared_ptr<ICloudSave>> DownloadSaveData(const TypeId& type) override;
    IPromisePtr<> UploadSaveData(const TypeId& type, const ICloudSave& data) override;
    IPromisePtr<std::shared_ptr<ICloudSave>>
    GetSaveData(const TypeId& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) override;
    void CheckLoginThen(std::function<void()> callback, std::function<void(Exception)> rejectPromise) override;
    void Logout() override;
    void ProcessExternalLogin(const Node& payload, PromisePtr<CloudActionResult> promise) override;
    void NotifyAboutDisconnect() override { connected.SetValue(false); }
    void OpenWebInterface() override;
    std::string LoggedInCustomId() const override { return loggedInCustomId; }
    std::string TitleId() const override;

    /// The address that the web interface opens for this player.
    std::string WebInterfaceAddress() const;
    /// Links another custom id to the account; once the back end agrees, it is
    /// the id this player counts as logged in with.
    IPromisePtr<> LinkNewCustomId(const std::string& newId);
    /// Another player's profile record, by player id.
    IPromisePtr<Node> GetProfile(const std::string& playFabId);

    template <typename T>
    static void RegisterCloudSave() {
        SaveTypes()[typeid(T)] = CloudSaveType{[](const std::string& json) -> std::shared_ptr<ICloudSave> {
                                                   // JSON null holds no record: not a save of defaults.
                                                   if (Node::ParseJson(json).IsNull()) return nullptr;
                                                   auto record = std::make_shared<T>();
                                                   FromJson(*record, json);
                                                   return record;
                                               },
                                               [](const ICloudSave& s) { return ToJson(dynamic_cast<const T&>(s)); }};
    }

    /// The custom id as logs may show it: its first characters only.
    static std::string MaskId(const std::string& id);

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    static std::unordered_map<std::type_index, CloudSaveType>& SaveTypes();
    /// False, with an error line, when the title id is blank.
    bool IsConfigValid();
    /// The save on the device, or a new one from the default (stored at once).
    std::shared_ptr<ICloudSave> GetLocalState(const TypeId& type,
                                              const std::function<std::shared_ptr<ICloudSave>()>& defaultSaveData,
                                              bool& newSaveCreated);
    const PlayfabConfig& Settings() const;
    IPromisePtr<std::string> GetAdvertisingId();
    std::string GetDeviceId() const;
    IPromisePtr<CloudActionResult> LoginWithCustomId(const std::string& id, bool createAccount);
    void ProcessProfile(const Node* payload, PromisePtr<CloudActionResult> promise);
    void ReportReferrer();
    void ReportInterstitial();
    void ReportRewarded(const std::string& placement);
    void Log(const std::string& message);

    Event<> onLogin, onLogout, onLoginAttempt, onUserOpenedWebInterface;
    Event<ICloudProfile&> onProfileChanged;
    Event<const std::string&> onAppRedirectionReceived;
    std::string host;
    StatefulEvent<bool> connected{false};
    std::shared_ptr<PlayfabProfile> profile;
    std::string loggedInCustomId;
    IAdsManager* ads = nullptr;
    ICloudScriptManager* cloudScript = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

class PrivacyPolicyConfig : public ModuleConfig {
public:
    bool showOnLoad = true;
    std::string privacyLink;
    std::string termsOfServiceLink;
    std::string localizationKey;
    bool enableToggleByDefault = false;
    static void Describe(Fields<PrivacyPolicyConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("showOnLoad", &PrivacyPolicyConfig::showOnLoad)("privacyLink", &PrivacyPolicyConfig::privacyLink)(
            "termsOfServiceLink", &PrivacyPolicyConfig::termsOfServiceLink)(
            "localizationKey", &PrivacyPolicyConfig::localizationKey)("enableToggleByDefault",
                                                                      &PrivacyPolicyConfig::enableToggleByDefault);
    }
};

class PrivacyPolicyProvider : public Module, public IPrivacyPolicyProvider {
public:
    using Config = PrivacyPolicyConfig;
    using DependsOn = TypeList<IWindowsManager, ILocalizationManager>;
    static constexpr const char* PRIVACY_POLICY_ACCEPTED_KEY = "privacy_policy_accepted";

    bool IsInCompliance() const override;
    IPromisePtr<bool> Comply() override;
    /// Stores the player's acceptance, as agreeing in the privacy window does:
    /// from then on no start asks again. For a program that asks in a screen
    /// of its own, or a test that starts without a player; call it after the
    /// data folder is set and before the boot.
    static void RecordAcceptance();
};

} // namespace bm
