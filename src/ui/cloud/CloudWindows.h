#pragma once
// The toolkit's windows around the cloud login: a panel that shows whether
// the back end is reachable, with a reconnect button; a button that opens the
// rewards site; the cloud-account window (play now, social login, connect, or
// the profile with rename, social link, cloud-save download and log-out); and
// the pop-up that describes a downloaded cloud save and asks to use it.
// Nothing in the game opens them; a host shows the window with its arguments.
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "ui/elements/ElementSet.h"
#include "ui/windows/Window.h"

namespace bm {

class LinkFacebookButton;

/// Whether the back end can be reached, and a reconnect.
class ConnectionPanel : public Component {
public:
    std::vector<Ref<Object>> connectedState;
    std::vector<Ref<Object>> disconnectedState;
    Ref<Button> reconnectButton;
    Ref<RectTransform> connectingIcon;
    Ref<bm::Text> statusText;

    static void Describe(Fields<ConnectionPanel>& f) {
        f.Inherit<Component>();
        f("connectedState", &ConnectionPanel::connectedState)("disconnectedState", &ConnectionPanel::disconnectedState);
        f("reconnectButton", &ConnectionPanel::reconnectButton)("connectingIcon", &ConnectionPanel::connectingIcon);
        f("statusText", &ConnectionPanel::statusText);
    }
    void Awake() override;

    void SetConnected(bool connected);
    void SetConnecting(bool isConnecting);
    void OnReconnectClick();
    bool Connecting() const { return connecting; }

private:
    void SetUpWithModules();
    ICloudAuthentication* cloud = nullptr;
    bool connecting = false;
};

/// Opens the rewards service's web interface.
class CloudAuthButton : public Component, public PointerClickHandler {
public:
    static void Describe(Fields<CloudAuthButton>& f) { f.Inherit<Component>(); }
    void OnPointerClick(PointerEventData&) override;
};

/// How a host describes the account it shows: the modules, the save record
/// type and what becomes of a cloud save the player chose.
struct CloudManagerArgs {
    ICloudAuthentication* Manager = nullptr;
    IFacebookCloudAuthentication* Facebook = nullptr;
    TypeId CloudSaveType;
    std::function<void(const std::shared_ptr<ICloudSave>&)> OnSyncCloudSave;
};

class CloudManagerWindow : public WindowWithArgs<CloudManagerArgs> {
public:
    using Args = CloudManagerArgs;
    Ref<Object> loadingPanel;
    Ref<Object> loginPanel;
    Ref<Object> profilePanel;
    std::vector<Ref<Object>> buttonsContainers;
    Ref<Button> playNowButton;
    Ref<Button> logoutButton;
    Ref<Button> loginToFacebookButton;
    Ref<Button> downloadCloudSaveButton;
    Ref<Button> connectButton;
    Ref<Button> changeNameButton;
    Ref<LinkFacebookButton> linkFacebookButton;
    Ref<bm::Text> connectionStatusText;
    Ref<bm::Text> profileNameText;
    Color onlineStatusColor{0, 1, 0, 1};
    Color offlineStatusColor{1, 0, 0, 1};

    static void Describe(Fields<CloudManagerWindow>& f);
    void Init(WindowsManager& manager) override;
    using WindowWithArgs<CloudManagerArgs>::OnStartShowing;
    void OnStartShowing(const CloudManagerArgs& args) override;

    void SetLoading(bool loading);
    void FillProfileInfo();
    void OnPlayNowClick();
    void OnLoginToFacebookButtonClick();
    void OnConnectClick();
    void OnLogoutClick();
    void OnChangeNameClick();
    void OnDownloadCloudSaveClick();
    void ShowCloudSaveInfo(const std::shared_ptr<ICloudSave>& save);
    void ShowError(CloudActionResult resultError);

private:
    void Wire(const Ref<Button>& button, void (CloudManagerWindow::*handler)());
    /// Shows again with the current arguments: the panels follow the login.
    void Refresh() { OnStartShowing(Arguments()); }
};

/// One value of a cloud save: its name's key and its text.
class CloudSaveValueDescription : public ElementFor<std::pair<std::string, std::string>> {
public:
    Ref<bm::Text> nameText;
    Ref<bm::Text> valueText;
    static void Describe(Fields<CloudSaveValueDescription>& f) {
        f.Inherit<Element>();
        f("nameText", &CloudSaveValueDescription::nameText)("valueText", &CloudSaveValueDescription::valueText);
    }

protected:
    void OnClicked() override {}
    void OnSetUp(const std::pair<std::string, std::string>& value) override;
};

/// A downloaded cloud save, its values and its age; answers true when the
/// player takes it. There is no "no": closing leaves the question open.
class SyncCloudSaveWindowPopUp : public WindowWithArgsAndResult<std::shared_ptr<ICloudSave>, bool> {
public:
    Ref<Button> syncCloudSaveButton;
    Ref<ElementSet> cloudSaveValues;
    Ref<bm::Text> saveTimestampText;
    static void Describe(Fields<SyncCloudSaveWindowPopUp>& f) {
        f.Inherit<Window>();
        f("syncCloudSaveButton", &SyncCloudSaveWindowPopUp::syncCloudSaveButton);
        f("cloudSaveValues", &SyncCloudSaveWindowPopUp::cloudSaveValues);
        f("saveTimestampText", &SyncCloudSaveWindowPopUp::saveTimestampText);
    }
    void Init(WindowsManager& manager) override;
    using WindowWithArgs<std::shared_ptr<ICloudSave>>::OnStartShowing;
    void OnStartShowing(const std::shared_ptr<ICloudSave>& save) override;
    void OnSyncCloudSaveClick();

    /// "#saved" and the save's age; a save stamped ahead of the clock is 0 s old.
    static std::string SavedText(int64_t now, int64_t saveTimestamp, ILocalizationManager& texts);
};

} // namespace bm
