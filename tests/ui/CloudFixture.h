#pragma once
// A host for the cloud, social and leaderboard windows: the real window
// templates under their own manager, an application whose modules are the
// doubles below, and the game's English texts, so that screenshots read as
// the player would see them.
#include "../framework/FrameworkFixture.h"
#include "StockFixture.h"
#include "TestCore.h"

#include "framework/app/App.h"
#include "ui/cloud/CloudWindows.h"
#include "ui/cloud/LeaderboardWindow.h"
#include "ui/cloud/SocialButtons.h"
#include "ui/stock/PopUpWindow.h"

#include <fstream>

namespace bm::test {

/// The English column of the game's sheet; "{0}" takes the first argument.
class SheetTexts : public Module, public ILocalizationManager {
public:
    // Reads the sheet once, so the resource root must be set before construction.
    SheetTexts() {
        std::ifstream sheet(Resources::Root() / "localization.csv");
        for (std::string line; std::getline(sheet, line);) {
            // Columns are split by tabs: for "play", "Play", "Jouer" the tabs sit at 4 and 9, and
            // substr(5, 4) gives "Play". With no second tab the length is oversized and substr
            // stops at the line's end. A line without tabs is skipped.
            size_t a = line.find('\t'), b = line.find('\t', a + 1);
            if (a != std::string::npos) texts[line.substr(0, a)] = line.substr(a + 1, b - a - 1);
        }
    }
    std::vector<SystemLanguage> GetAvailableLanguages() override { return {"English"}; }
    SystemLanguage CurrentLanguage() const override { return "English"; }
    std::string GetText(const std::string& key) override {
        auto it = texts.find(key);
        // An unknown key comes back as itself, which makes a missing text visible on screen.
        return it == texts.end() ? key : it->second;
    }
    std::string GetText(const std::string& key, const std::vector<Node>& args) override {
        std::string t = GetText(key);
        // Replaces the first "{0}" alone; later ones and other placeholders stay as written.
        // Without arguments the text is left unchanged.
        if (size_t at = t.find("{0}"); at != std::string::npos && !args.empty()) t.replace(at, 3, args[0].ToText());
        return t;
    }
    Event<>& OnLanguageChanged() override { return changed; }
    void SetLanguage(const SystemLanguage&) override {}
    IPromisePtr<std::string> Download(INetworkManager&) override { return nullptr; }
    Ref<Sprite> GetLanguageIcon(const SystemLanguage&) override { return {}; }
    std::map<std::string, std::string> texts;
    Event<> changed;
};

// A player profile with plain fields for the test to set. Unlinking clears the flag but keeps the
// social profile, so the two can differ afterwards.
class FakeProfile : public ICloudProfile {
public:
    std::string name = "Pip";
    bool linked = false;
    FacebookProfilePtr social;
    std::string Id() const override { return "P1"; }
    std::string DisplayName() const override { return name; }
    FacebookProfilePtr GetFacebookProfile() const override { return social; }
    IPromisePtr<TexturePtr> Avatar() override { return nullptr; }
    void UnlinkFacebookProfile() override { linked = false; }
    bool LinkedToFacebook() override { return linked; }
    void LinkFacebookProfile(FacebookProfilePtr p) override {
        linked = true;
        social = p;
    }
};

/// The login module; each call's promise waits for the test.
class FakeCloud : public Module, public ICloudAuthentication {
public:
    std::string Host() const override { return "http://127.0.0.1:1"; }
    Event<const std::string&>& OnAppRedirectionReceived() override { return redirect; }
    Event<>& OnLogin() override { return login; }
    Event<>& OnLoginAttempt() override { return attempt; }
    Event<>& OnLogout() override { return logout; }
    Event<>& OnUserOpenedWebInterface() override { return web; }
    Event<ICloudProfile&>& OnProfileChanged() override { return changed; }
    bool LoggedIn() const override { return loggedIn; }
    IStatefulEvent<bool>& Connected() override { return connected; }
    // Records the requested name and keeps the promise in rename. A second call replaces it, so
    // settle the first one beforehand.
    IPromisePtr<SetDisplayNameResult> SetDisplayName(const std::string& n) override {
        names.push_back(n);
        return rename = Promise<SetDisplayNameResult>::Create();
    }
    // Null while logged out; otherwise it points into this object and must not outlive it.
    ICloudProfile* Profile() override { return loggedIn ? &profile : nullptr; }
    IPromisePtr<CloudActionResult> Login() override {
        logins++;
        // Listeners run before the new promise is stored, so pendingLogin is still null or the
        // previous one while they do. Resolving it later does not set loggedIn; the test does that
        // itself.
        attempt.Raise();
        return pendingLogin = Promise<CloudActionResult>::Create();
    }
    // Counted in logins together with the ordinary login.
    IPromisePtr<CloudActionResult> LoginWithDeviceId() override { return Login(); }
    IPromisePtr<> UploadData(const std::string&, const std::string&) override { return nullptr; }
    IPromisePtr<std::string> GetData(const std::string&) override { return nullptr; }
    IPromisePtr<std::shared_ptr<ICloudSave>> DownloadSaveData(const TypeId&) override {
        return download = Promise<std::shared_ptr<ICloudSave>>::Create();
    }
    IPromisePtr<> UploadSaveData(const TypeId&, const ICloudSave&) override { return nullptr; }
    IPromisePtr<std::shared_ptr<ICloudSave>> GetSaveData(const TypeId&,
                                                         std::function<std::shared_ptr<ICloudSave>()>) override {
        return nullptr;
    }
    // Runs the callback at once, whatever loggedIn says, and never calls the error handler.
    void CheckLoginThen(std::function<void()> callback, std::function<void(Exception)>) override { callback(); }
    // Clears the flag without raising the logout event or touching connected.
    void Logout() override { loggedIn = false; }
    void ProcessExternalLogin(const Node&, PromisePtr<CloudActionResult>) override {}
    // Leaves loggedIn as it is, which gives the state of a player who is logged in but offline.
    void NotifyAboutDisconnect() override { connected.SetValue(false); }
    void OpenWebInterface() override { webOpens++; }
    std::string LoggedInCustomId() const override { return "id"; }
    std::string TitleId() const override { return "BM1"; }

    bool loggedIn = false;
    StatefulEvent<bool> connected{false};
    FakeProfile profile;
    PromisePtr<CloudActionResult> pendingLogin;
    PromisePtr<SetDisplayNameResult> rename;
    PromisePtr<std::shared_ptr<ICloudSave>> download;
    std::vector<std::string> names;
    int logins = 0, webOpens = 0;
    Event<const std::string&> redirect;
    Event<> login, attempt, logout, web;
    Event<ICloudProfile&> changed;
};

/// The linking module; link and unlink wait for the test.
class FakeLinking : public Module, public IFacebookCloudAuthentication {
public:
    FacebookProfilePtr Profile() override { return profile; }
    IPromisePtr<FacebookProfilePtr> LinkAccount() override {
        links++;
        return link = Promise<FacebookProfilePtr>::Create();
    }
    // Does not change linked; a test that resolves the promise sets the flag too.
    IPromisePtr<> UnlinkAccount() override { return unlink = Promise<>::Create(); }
    IPromisePtr<CloudActionResult> Login() override { return login = Promise<CloudActionResult>::Create(); }
    bool IsLinked() override { return linked; }
    Event<>& OnLogin() override { return loggedIn; }
    /// Ends the pending link as a success for a profile named `name`.
    void Linked(const std::string& name) {
        // Needs an earlier LinkAccount call, since link is null until then. Profile and flag are
        // set before the promise resolves, so its handlers already see a linked account.
        profile = std::make_shared<FacebookProfile>();
        profile->Name = Promise<std::string>::Resolved(name);
        linked = true;
        link->Resolve(profile);
    }
    FacebookProfilePtr profile;
    bool linked = false;
    int links = 0;
    PromisePtr<FacebookProfilePtr> link;
    PromisePtr<> unlink;
    PromisePtr<CloudActionResult> login;
    Event<> loggedIn;
};

/// A board whose fetches wait for the test.
class FakeBoard : public ILeaderboard {
public:
    explicit FakeBoard(std::string title) : title(std::move(title)) {}
    bool EntriesInSync() const override { return inSync; }
    Event<>& OnPlayerEntryUpdated() override { return updated; }
    // The id is the title, so boards that must be told apart need different titles.
    std::string GetId() const override { return title; }
    std::string GetTitle() const override { return title; }
    IPromisePtr<std::vector<LeaderboardRow>> FetchEntries(bool friendsOnly) override {
        // Scope and promise share an index: scopes[1] tells whether fetches[1] asked for friends.
        // Keeping every promise lets a test answer an old fetch after a newer one.
        scopes.push_back(friendsOnly);
        fetches.push_back(Promise<std::vector<LeaderboardRow>>::Create());
        return fetches.back();
    }
    // Returns what the test put in buffer; resolving a fetch does not fill it.
    std::vector<LeaderboardRow> GetPlayers() override { return buffer; }
    LeaderboardRow GetPlayerEntry() override { return own; }
    IPromisePtr<LeaderboardRow> FetchPlayerEntry() override { return ownFetch = Promise<LeaderboardRow>::Create(); }
    void TryPostScore() override {}
    IPromisePtr<> PostScore() override { return nullptr; }

    static LeaderboardRow Row(int64_t position, std::string name, int64_t score) {
        auto r = std::make_shared<LeaderboardPlayerEntry>();
        r->Position = position;
        r->DisplayName = std::move(name);
        r->Score = BigNumber(score);
        return r;
    }
    // Makes n rows ranked from 1 with falling scores: 250000, 125000, 83333 and so on by integer
    // division. The default prefix picks from the eight names, so the ninth row is Mara again;
    // another prefix such as "Friend" gives Friend1, Friend2.
    static std::vector<LeaderboardRow> Rows(int n, const std::string& prefix = "Player") {
        static const char* names[] = {"Mara", "Juniper", "Otto", "Bea", "Kit", "Rowan", "Sol", "Wren"};
        std::vector<LeaderboardRow> rows;
        for (int i = 0; i < n; i++)
            rows.push_back(
                Row(i + 1, prefix == "Player" ? names[i % 8] : prefix + std::to_string(i + 1), 250000 / (i + 1)));
        return rows;
    }
    std::string title;
    bool inSync = false;
    std::vector<LeaderboardRow> buffer;
    LeaderboardRow own;
    std::vector<bool> scopes;
    std::vector<PromisePtr<std::vector<LeaderboardRow>>> fetches;
    PromisePtr<LeaderboardRow> ownFetch;
    Event<> updated;
};

// Owns the doubles and the application that points at them.
class CloudFixture : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        // Built after the base SetUp, because the constructor reads from the resource root.
        texts = std::make_unique<SheetTexts>();
        app.timer = &timer;
        app.texts = texts.get();
        app.clock = &clock;
        app.modules = {&timer, texts.get(), &clock, &cloud, &linking};
    }
    void TearDown() override {
        // Uninstalled first, while the modules and the scene it refers to still exist.
        TestCore::Uninstall();
        StockFixture::TearDown();
    }
    /// The host's manager with every cloud window, the application started.
    WindowsManager& Host() {
        Object* o = Resources::Instantiate("Templates/CloudWindowsManager");
        auto* m = o->Get<WindowsManager>();
        m->SetUpWindows();
        app.windows = m;
        // The manager must join the module list before Install and the start below. Each call adds
        // another manager, so call Host() once per test.
        app.modules.push_back(m);
        app.Install();
        TestCore::Reach(AppState::ModulesInitialized);
        TestCore::Started();
        Frames(1);
        return *m;
    }
    // Sets the state directly, without a login call or the login event. Pass false for a player
    // who is logged in but offline.
    void Logged(bool connected = true) {
        cloud.loggedIn = true;
        cloud.connected.SetValue(connected);
    }
    CloudManagerArgs Args() {
        CloudManagerArgs a;
        a.Manager = &cloud;
        a.Facebook = &linking;
        // The callback captures the fixture and writes to synced, so the arguments must not
        // outlive the test.
        a.OnSyncCloudSave = [this](const std::shared_ptr<ICloudSave>& s) { synced = s; };
        return a;
    }
    std::string Popped(WindowsManager& m) {
        auto* pop = m.GetWindow<PopUpWindow>();
        // The placeholder text makes a missing pop-up readable in a failed comparison, and
        // distinct from one with an empty message.
        return pop && pop->IsShown() ? pop->messageText->text : std::string("(no pop-up)");
    }

    TestCore app;
    HandTimer timer;
    std::unique_ptr<SheetTexts> texts;
    TestServerTime clock;
    FakeCloud cloud;
    FakeLinking linking;
    // The last save passed to OnSyncCloudSave; null until that happens.
    std::shared_ptr<ICloudSave> synced;
};

} // namespace bm::test
