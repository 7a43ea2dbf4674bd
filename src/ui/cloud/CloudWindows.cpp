/*
 * Drives the windows and buttons around the cloud login. ConnectionPanel waits for the modules,
 * then follows the connection value and the login attempts of the authentication module.
 * CloudManagerWindow gets its modules as arguments, wires its buttons once in Init, and on each
 * show picks the login or the profile panel. Its click handlers mostly raise the loading state,
 * start a request and let the answer hide the window, refill it or go through ShowError. A
 * downloaded save passes to SyncCloudSaveWindowPopUp, whose answer decides whether the host's
 * callback receives it. Callbacks hold a Ref and look the object up again, because it may be gone
 * when they run.
 */
#include "ui/cloud/CloudWindows.h"

#include "framework/app/App.h"
#include "ui/cloud/SocialButtons.h"
#include "ui/stock/MoreWindows.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/text/UIExtentions.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

namespace {
// A null reference is skipped, so a panel or icon left unset needs no check at the call. For a
// Ref<Object> this overload wins over the template below, because C++ prefers a non-template on an
// equal match.
void SetActive(const Ref<Object>& o, bool on) {
    if (o) o->SetActive(on);
}
// For components: the switch acts on the object that carries the component, so everything on that
// object goes on or off with it.
template <typename C>
void SetActive(const Ref<C>& c, bool on) {
    if (c) c->GetObject().SetActive(on);
}
IApp* Core() { return App<>::Core(); }
} // namespace

// ---- ConnectionPanel ----------------------------------------------------------

void ConnectionPanel::Awake() {
    // The modules may not exist yet when the panel wakes, so the set-up waits for the app state.
    // The panel can be destroyed in the meantime, hence the Ref in place of a bare this.
    Ref<ConnectionPanel> self = this;
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        if (auto* p = self.Get()) p->SetUpWithModules();
    });
}

void ConnectionPanel::SetUpWithModules() {
    cloud = Core() ? Core()->GetModule<ICloudAuthentication>() : nullptr;
    // Without an authentication module there is nothing to report, so the whole panel goes away
    // and nothing is subscribed.
    if (!cloud) {
        GetObject().SetActive(false);
        return;
    }
    Ref<ConnectionPanel> self = this;
    // The connection word only switches the connected objects: the spinner
    // belongs to the login attempt and the reconnect race. The subscriptions
    // end with this panel: the module may be gone first at exit.
    cloud->Connected().OnValueChanged().Subscribe(this, [self](const bool& connected) {
        if (auto* p = self.Get()) p->SetConnected(connected);
    });
    if (reconnectButton)
        reconnectButton->onClick.Subscribe(this, [self] {
            if (auto* p = self.Get()) p->OnReconnectClick();
        });
    // The value at this moment is applied by hand, so the panel is right before any change is
    // reported.
    SetConnected(cloud->Connected().Value());
    cloud->OnLoginAttempt().Subscribe(this, [self] {
        // An attempt made while the panel is hidden does not raise its spinner.
        if (auto* p = self.Get(); p && p->GetObject().ActiveInHierarchy()) p->SetConnecting(true);
    });
    if (statusText) statusText->SetText(LocalizedText("connection_lost"));
    SetConnecting(false);
}

// The two lists are opposites. An object placed in both ends up following the connected list,
// because that loop runs last.
void ConnectionPanel::SetConnected(bool connected) {
    for (auto& o : disconnectedState) SetActive(o, !connected);
    for (auto& o : connectedState) SetActive(o, connected);
}

// Keeps the flag, the text, the spinner and the button in step: the reconnect button is gone while
// an attempt runs, so it cannot be pressed twice.
void ConnectionPanel::SetConnecting(bool isConnecting) {
    connecting = isConnecting;
    if (statusText) statusText->SetText(LocalizedText(isConnecting ? "connecting" : "connection_lost"));
    SetActive(connectingIcon, isConnecting);
    SetActive(reconnectButton, !isConnecting);
}

// Races a login against a timer and takes the spinner down when either ends. It only lowers the
// spinner; raising it is left to the OnLoginAttempt subscription. If the timer wins, the login is
// not cancelled and may still change the connection value later.
void ConnectionPanel::OnReconnectClick() {
    ITimer* timer = Core() ? Core()->Timer() : nullptr;
    if (!cloud || !timer) return;
    std::vector<IPromisePtr<>> racers{timer->WaitFor(5)};
    auto login = cloud->Login();
    // Race takes promises without a value, so the login's result is dropped here. Whether it
    // worked shows through the connection value instead.
    racers.push_back(login->Then([](const CloudActionResult&) {}));
    Ref<ConnectionPanel> self = this;
    auto race = Race(racers);
    race->Done([self] {
        if (auto* p = self.Get()) p->SetConnecting(false);
    });
    // A refused login must not leave the spinner up and the button gone.
    race->Catch([self](const Exception&) {
        if (auto* p = self.Get()) p->SetConnecting(false);
    });
}

// ---- CloudAuthButton ----------------------------------------------------------

void CloudAuthButton::OnPointerClick(PointerEventData&) {
    // The module is looked up at each click, so the button keeps no pointer and a click before the
    // module exists does nothing.
    auto* cloud = Core() ? Core()->GetModule<ICloudAuthentication>() : nullptr;
    if (cloud) cloud->OpenWebInterface();
}

// ---- CloudManagerWindow -------------------------------------------------------

void CloudManagerWindow::Describe(Fields<CloudManagerWindow>& f) {
    f.Inherit<Window>();
    f("loadingPanel", &CloudManagerWindow::loadingPanel)("loginPanel", &CloudManagerWindow::loginPanel);
    f("profilePanel", &CloudManagerWindow::profilePanel)("buttonsContainers", &CloudManagerWindow::buttonsContainers);
    f("playNowButton", &CloudManagerWindow::playNowButton)("logoutButton", &CloudManagerWindow::logoutButton);
    f("loginToFacebookButton", &CloudManagerWindow::loginToFacebookButton);
    f("downloadCloudSaveButton", &CloudManagerWindow::downloadCloudSaveButton);
    f("connectButton", &CloudManagerWindow::connectButton)("changeNameButton", &CloudManagerWindow::changeNameButton);
    f("linkFacebookButton", &CloudManagerWindow::linkFacebookButton);
    f("connectionStatusText", &CloudManagerWindow::connectionStatusText);
    f("profileNameText", &CloudManagerWindow::profileNameText);
    f("onlineStatusColor", &CloudManagerWindow::onlineStatusColor);
    f("offlineStatusColor", &CloudManagerWindow::offlineStatusColor);
}

// Subscribes a member function to a button's click. An unset button is skipped, so a layout may
// leave buttons out; the window is looked up again at each click.
void CloudManagerWindow::Wire(const Ref<Button>& button, void (CloudManagerWindow::*handler)()) {
    if (!button) return;
    Ref<CloudManagerWindow> self = this;
    button->onClick.Subscribe(this, [self, handler] {
        if (auto* w = self.Get()) (w->*handler)();
    });
}

// The wiring belongs here and not in OnStartShowing, which Refresh runs again and again: each pass
// would add another subscription and one click would run its handler several times. The link
// button is not wired, since LinkFacebookButton handles its own click.
void CloudManagerWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    Wire(playNowButton, &CloudManagerWindow::OnPlayNowClick);
    Wire(loginToFacebookButton, &CloudManagerWindow::OnLoginToFacebookButtonClick);
    Wire(downloadCloudSaveButton, &CloudManagerWindow::OnDownloadCloudSaveClick);
    Wire(logoutButton, &CloudManagerWindow::OnLogoutClick);
    Wire(connectButton, &CloudManagerWindow::OnConnectClick);
    Wire(changeNameButton, &CloudManagerWindow::OnChangeNameClick);
    SetLoading(false);
}

// The button containers are hidden exactly while the loading panel is up, which keeps a second
// request from being started from them.
void CloudManagerWindow::SetLoading(bool loading) {
    SetActive(loadingPanel, loading);
    for (auto& o : buttonsContainers) SetActive(o, !loading);
}

// Also serves as the refresh after a log-out or a rename. It first drops any loading state left by
// an earlier request, then shows exactly one of the two panels; no manager counts as logged out.
// FillProfileInfo reads Arguments() and not args, so the two must agree when this is called.
void CloudManagerWindow::OnStartShowing(const CloudManagerArgs& args) {
    SetLoading(false);
    bool loggedIn = args.Manager && args.Manager->LoggedIn();
    SetActive(profilePanel, loggedIn);
    SetActive(loginPanel, !loggedIn);
    if (loggedIn) FillProfileInfo();
}

// Copes with a missing manager or profile: the name becomes empty and the status offline. The
// connect button shows only when offline, the link and download buttons only when online.
void CloudManagerWindow::FillProfileInfo() {
    ICloudAuthentication* manager = Arguments().Manager;
    // The label follows the login, not the connection: a profile restored
    // from the cache reads as online.
    bool online = manager && manager->LoggedIn();
    ICloudProfile* profile = manager ? manager->Profile() : nullptr;
    if (profileNameText) profileNameText->SetText(profile ? profile->DisplayName() : std::string());
    if (connectionStatusText) {
        connectionStatusText->SetText(LocalizedText(online ? "#online" : "#offline"));
        connectionStatusText->color = online ? onlineStatusColor : offlineStatusColor;
    }
    SetActive(connectButton, !online);
    SetActive(linkFacebookButton, online);
    SetActive(downloadCloudSaveButton, online);
    // The account may have changed since the link button last looked.
    if (online && linkFacebookButton && !linkFacebookButton->Loading()) linkFacebookButton->Refresh();
}

// The loading state is not lowered when the window hides after an answer; the next OnStartShowing
// does that. An exception goes to ShowError, which lowers it and keeps the window open.
void CloudManagerWindow::OnPlayNowClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    SetLoading(true);
    Ref<CloudManagerWindow> self = this;
    auto login = manager->LoginWithDeviceId();
    login->Done([self](const CloudActionResult&) {
        if (auto* w = self.Get()) w->Hide();
    });
    login->Catch([self](const Exception&) {
        if (auto* w = self.Get()) w->ShowError(CloudActionResult::UnknownError);
    });
}

void CloudManagerWindow::OnLoginToFacebookButtonClick() {
    IFacebookCloudAuthentication* facebook = Arguments().Facebook;
    if (!facebook) return ShowError(CloudActionResult::UnknownError);
    SetLoading(true);
    Ref<CloudManagerWindow> self = this;
    auto login = facebook->Login();
    // A login can fail in two ways: it answers with a result other than Success, which is shown as
    // that result, or it throws, which is shown as UnknownError.
    login->Done([self](const CloudActionResult& r) {
        auto* w = self.Get();
        if (!w) return;
        if (r == CloudActionResult::Success)
            w->Hide();
        else
            w->ShowError(r);
    });
    login->Catch([self](const Exception&) {
        if (auto* w = self.Get()) w->ShowError(CloudActionResult::UnknownError);
    });
}

void CloudManagerWindow::OnConnectClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    SetActive(connectButton, false);
    SetLoading(true);
    Ref<CloudManagerWindow> self = this;
    auto login = manager->Login();
    login->Done([self](const CloudActionResult& r) {
        auto* w = self.Get();
        if (!w) return;
        w->SetLoading(false);
        SetActive(w->connectButton, true);
        if (r != CloudActionResult::Success) w->ShowError(r);
        // Comes last because it has the final word on the connect button: after a successful login
        // it hides the button that was just switched back on, after a failed one it leaves it
        // visible.
        w->FillProfileInfo();
    });
    login->Catch([self](const Exception&) {
        auto* w = self.Get();
        if (!w) return;
        SetActive(w->connectButton, true);
        w->ShowError(CloudActionResult::UnknownError);
        w->SetLoading(false);
        w->FillProfileInfo();
    });
}

void CloudManagerWindow::OnLogoutClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    // Nothing is awaited here: Refresh asks LoggedIn() straight after this call and picks the
    // panel from that answer.
    manager->Logout();
    Refresh();
}

// Renaming needs a live connection, not just a login, so a profile restored from the cache cannot
// be renamed offline. The chain is: ask for the text, send it, then Refresh, which lowers the
// loading state and reads the name back from the profile.
void CloudManagerWindow::OnChangeNameClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    WindowsManager* windows = Manager();
    if (!manager || !windows || !manager->Connected().Value()) return;
    ICloudProfile* profile = manager->Profile();
    EnterTextArgs args;
    // The entered name is limited to 3 to 12 characters, and the current name is offered as the
    // starting text.
    args.characherLimit = 12;
    args.minCharsAmount = 3;
    args.originalText = profile ? profile->DisplayName() : std::string();
    args.titleKey = "#enter_name";
    auto answer = windows->Show<EnterTextWindow, EnterTextArgs, std::string>(args);
    if (!answer) return;
    Ref<CloudManagerWindow> self = this;
    answer->Done([self](const std::string& name) {
        auto* w = self.Get();
        // The player may take any time to answer, so the window and its manager are fetched afresh
        // instead of using the pointer from the click.
        ICloudAuthentication* m = w ? w->Arguments().Manager : nullptr;
        if (!m) return;
        w->SetLoading(true);
        auto renamed = m->SetDisplayName(name);
        renamed->Done([self](const SetDisplayNameResult&) {
            if (auto* x = self.Get()) x->Refresh();
        });
        renamed->Catch([self](const Exception&) {
            if (auto* x = self.Get()) x->ShowError(CloudActionResult::UnknownError);
        });
    });
}

void CloudManagerWindow::OnDownloadCloudSaveClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    SetLoading(true);
    Ref<CloudManagerWindow> self = this;
    // CloudSaveType comes from the host and tells the module which record type to download; this
    // window knows the save only as an ICloudSave.
    auto download = manager->DownloadSaveData(Arguments().CloudSaveType);
    download->Done([self](const std::shared_ptr<ICloudSave>& save) {
        auto* w = self.Get();
        if (!w) return;
        w->ShowCloudSaveInfo(save);
        w->SetLoading(false);
    });
    download->Catch([self](const Exception&) {
        auto* w = self.Get();
        if (!w) return;
        w->SetLoading(false);
        w->ShowError(CloudActionResult::UnknownError);
    });
}

// Asks whether to use the save. A null save asks nothing, and the download handler then just gives
// the buttons back.
void CloudManagerWindow::ShowCloudSaveInfo(const std::shared_ptr<ICloudSave>& save) {
    WindowsManager* windows = Manager();
    if (!windows || !save) return;
    auto answer = windows->Show<SyncCloudSaveWindowPopUp, std::shared_ptr<ICloudSave>, bool>(save);
    if (!answer) return;
    Ref<CloudManagerWindow> self = this;
    // The lambda holds its own share of the save, so it lives until the question is answered. The
    // callback is checked first because calling an empty std::function throws.
    answer->Done([self, save](const bool& use) {
        auto* w = self.Get();
        if (w && use && w->Arguments().OnSyncCloudSave) w->Arguments().OnSyncCloudSave(save);
    });
}

// Lowers the loading state before anything else, so each error path that ends here gives the
// buttons back even without a windows manager. The text key is "#" followed by the result's name.
void CloudManagerWindow::ShowError(CloudActionResult resultError) {
    SetLoading(false);
    std::string text = LocalizedText("#" + ToString(resultError));
    if (WindowsManager* windows = Manager()) windows->Show<PopUpWindow>(text);
}

// ---- the cloud-save pop-up ---------------------------------------------------------

void CloudSaveValueDescription::OnSetUp(const std::pair<std::string, std::string>& value) {
    if (nameText) nameText->SetText(LocalizedText(value.first));
    if (valueText) valueText->SetText(value.second);
}

void SyncCloudSaveWindowPopUp::Init(WindowsManager& manager) {
    Window::Init(manager);
    Ref<SyncCloudSaveWindowPopUp> self = this;
    if (syncCloudSaveButton)
        syncCloudSaveButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnSyncCloudSaveClick();
        });
}

void SyncCloudSaveWindowPopUp::OnStartShowing(const std::shared_ptr<ICloudSave>& save) {
    if (!save) return;
    if (cloudSaveValues) cloudSaveValues->SetUp<CloudSaveValueDescription>(save->GetValuesDescription());
    IApp* app = Core();
    IServerTime* clock = app ? app->ServerTime() : nullptr;
    ILocalizationManager* texts = app ? app->Local() : nullptr;
    // The values above need no services, but the age needs both the server clock and the texts. If
    // either is missing, the timestamp text is left alone.
    if (saveTimestampText && clock && texts)
        saveTimestampText->SetText(SavedText(clock->Now().Value(), save->SaveTimestamp(), *texts));
}

std::string SyncCloudSaveWindowPopUp::SavedText(int64_t now, int64_t saveTimestamp, ILocalizationManager& texts) {
    // With now at 1000, a save stamped 940 gives 60 seconds, while one stamped 1010 gives -10,
    // which is raised to 0. The type is spelled out because the int 0 and the int64_t difference
    // would not deduce to one type.
    int64_t age = std::max<int64_t>(0, now - saveTimestamp);
    return texts.GetText("#saved") + " " + UIExtentions::ToTimeAgoString(UIExtentions::SecondsToSpan(age), texts);
}

void SyncCloudSaveWindowPopUp::OnSyncCloudSaveClick() {
    // The answer is given before the window closes, since closing alone gives none and
    // ShowCloudSaveInfo would hear nothing.
    Resolve(true);
    Hide();
}

} // namespace bm
