// The cloud-account, cloud-save, social and leaderboard windows in their
// host, with the modules' answers given by the test.
#include "CloudFixture.h"

#include "ui/stock/MoreWindows.h"
#include "ui/stock/PopUpWindow.h"

using namespace bm;
using namespace bm::test;

namespace {

// The empty subclass gives these tests a suite name of their own; all the set-up and the
// hand-answered modules come from CloudFixture.
class CloudWindows : public CloudFixture {};

// A cloud save that holds just what the pop-up shows: key and value pairs for its rows, and a
// stamp in seconds on the same scale as clock.now.
class Save : public ICloudSave {
public:
    std::vector<std::pair<std::string, std::string>> values;
    int64_t stamp = 0;
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() override { return values; }
    int64_t SaveTimestamp() const override { return stamp; }
};

// An unset reference counts as inactive, so EXPECT_FALSE(Active(x)) also passes for a widget that
// was not wired. A check that something is hidden is worth more when the same widget is seen
// active at another step.
bool Active(const Ref<Object>& o) { return o && o->ActiveSelf(); }
template <typename C>
bool Active(const Ref<C>& c) {
    return c && c->GetObject().ActiveSelf();
}

// Opens the account, save and leaderboard windows at each size for their pictures. The test sets
// no expectation of its own on what they contain; it passes when every window can be opened,
// settled and closed.
TEST_F(CloudWindows, EveryWindowDrawsAtBothWidths) {
    WindowsManager& m = Host();
    auto& account = *m.GetWindow<CloudManagerWindow>();
    auto& save = *m.GetWindow<SyncCloudSaveWindowPopUp>();
    auto& boards = *m.GetWindow<LeaderboardWindow>();
    for (Vec2 size : {Vec2(540, 960), Vec2(432, 960)}) {
        std::string w = std::to_string(static_cast<int>(size.x));
        // The round before leaves the account logged in, so the login picture at the second width
        // needs this reset.
        cloud.loggedIn = false;
        m.Show<CloudManagerWindow>(Args());
        Settle(m);
        Shot("cloud_login_" + w, size);
        Logged(true);
        // The linked state and the profile are in place before the event is raised, so a listener
        // that reads them finds both. The name is already resolved, which spares the picture the
        // dots shown while a name is awaited.
        linking.linked = true;
        linking.profile = std::make_shared<FacebookProfile>();
        linking.profile->Name = Promise<std::string>::Resolved("Robin Marsh");
        linking.loggedIn.Raise();
        account.Show(Args());
        m.HideAll();
        Settle(m);
        m.Show<CloudManagerWindow>(Args());
        Settle(m);
        Shot("cloud_profile_" + w, size);
        m.HideAll();
        Settle(m);

        auto s = std::make_shared<Save>();
        s->values = {{"cloud_save_coins", "12,480"}, {"cloud_save_level", "17"}, {"cloud_save_costumes", "9 of 47"}};
        // 3 * 3600 is 10800 seconds before the test's clock, so the save is three hours old
        // whatever the clock reads.
        s->stamp = clock.now.Value() - 3 * 3600;
        save.Show(s);
        Settle(m);
        Shot("cloud_save_" + w, size);
        m.HideAll();
        Settle(m);

        FakeBoard crowd("leaderboard_best_crowd"), wins("leaderboard_wins");
        crowd.inSync = true;
        crowd.buffer = FakeBoard::Rows(12);
        crowd.own = FakeBoard::Row(48, "Pip", 1375);
        boards.Show(std::vector<ILeaderboard*>{&crowd, &wins});
        Settle(m);
        Shot("leaderboard_" + w, size);
        // The window was given plain pointers to boards that live for this round only, so it is
        // closed and settled before they go out of scope.
        m.HideAll();
        Settle(m);
    }
    SUCCEED();
}

// The wait ends with whichever comes first, the login's answer or the timer. Frames run at sixty
// to the second and the timer is ticked by hand. After 240 frames, four seconds, a tick leaves the
// wait on; 70 more make 310 frames, a little over five seconds, and the next tick ends it.
TEST_F(CloudWindows, ReconnectWaitsForTheLoginOrFiveSecondsOfGameTime) {
    WindowsManager& m = Host();
    m.Show<CloudManagerWindow>(Args());
    Settle(m);
    auto* panel = m.GetWindow<CloudManagerWindow>()->GetObject().GetInChildren<ConnectionPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->GetObject().ActiveSelf());
    EXPECT_EQ(panel->statusText->text, "Connection lost");

    Tap(*panel->reconnectButton);
    EXPECT_TRUE(panel->Connecting()); // from the login's attempt
    EXPECT_EQ(panel->statusText->text, "Connecting...");
    EXPECT_FALSE(Active(panel->reconnectButton));
    Frames(240);
    timer.Tick();
    EXPECT_TRUE(panel->Connecting());
    Frames(70);
    timer.Tick(); // five seconds of game time: the wait wins the race
    EXPECT_FALSE(panel->Connecting());
    EXPECT_TRUE(Active(panel->reconnectButton));

    // A refused login ends the wait too.
    Tap(*panel->reconnectButton);
    // No frame or tick follows the rejection, so the wait has to end in the promise's own handler.
    cloud.pendingLogin->Reject(MakeException("no payload"));
    EXPECT_FALSE(panel->Connecting());
    // The connection word only switches the connected objects: the spinner
    // stays with the login attempt until the race ends.
    Tap(*panel->reconnectButton);
    ASSERT_TRUE(panel->Connecting());
    cloud.connected.SetValue(false);
    EXPECT_TRUE(panel->Connecting());
    EXPECT_FALSE(Active(panel->reconnectButton));
    cloud.connected.SetValue(true);
    EXPECT_TRUE(panel->Connecting());
    EXPECT_TRUE(Active(panel->connectedState[0]));
    EXPECT_FALSE(Active(panel->disconnectedState[0]));
    // The connection already reads true here, yet the reconnect button was still hidden before
    // this answer. Its own flag follows the login attempt and not the connection.
    cloud.pendingLogin->Resolve(CloudActionResult::Success);
    EXPECT_FALSE(panel->Connecting());
    EXPECT_TRUE(Active(panel->reconnectButton));
}

TEST_F(CloudWindows, ConnectionPanelHidesWithoutALoginModule) {
    // The login module is left out before Host() is called, because the panel is checked right
    // after it, without the test showing a window.
    app.modules = {&timer, texts.get(), &clock};
    WindowsManager& m = Host();
    auto* panel = m.GetWindow<CloudManagerWindow>()->GetObject().GetInChildren<ConnectionPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
}

TEST_F(CloudWindows, AccountPanelsFollowTheLoginAndFailuresComeBackAsErrors) {
    WindowsManager& m = Host();
    auto& w = *m.GetWindow<CloudManagerWindow>();
    m.Show<CloudManagerWindow>(Args());
    Settle(m);
    EXPECT_TRUE(Active(w.loginPanel));
    EXPECT_FALSE(Active(w.profilePanel));

    // A refused play-now gives the buttons back with an error.
    Tap(*w.playNowButton);
    EXPECT_TRUE(Active(w.loadingPanel));
    // A rejected promise is one of two ways a login can fail. It leads to the general error text,
    // and the exception's own words are not what the player reads.
    cloud.pendingLogin->Reject(MakeException("no payload"));
    Settle(m);
    EXPECT_FALSE(Active(w.loadingPanel));
    EXPECT_TRUE(Active(w.buttonsContainers[0]));
    EXPECT_EQ(Popped(m), "Something went wrong. Please try again.");
    // Closing everything between the cases takes the error away too, so the next Popped reads a
    // message from its own case.
    m.HideAll();
    Settle(m);

    // A social login that finds no account says so.
    m.Show<CloudManagerWindow>(Args());
    Settle(m);
    Tap(*w.loginToFacebookButton);
    // The other way to fail: the promise resolves, but with a result other than Success. That
    // result has a text of its own, so it must not fall into the handling for rejections.
    linking.login->Resolve(CloudActionResult::AccountNotFound);
    Settle(m);
    EXPECT_EQ(Popped(m), "No account is linked to that profile yet.");
    m.HideAll();
    Settle(m);

    // A profile from the cache without a connection still reads as online.
    Logged(false);
    m.Show<CloudManagerWindow>(Args());
    Settle(m);
    EXPECT_TRUE(Active(w.profilePanel));
    EXPECT_EQ(w.profileNameText->text, "Pip");
    EXPECT_EQ(w.connectionStatusText->text, "Online");
    EXPECT_EQ(w.connectionStatusText->color, w.onlineStatusColor);
    EXPECT_FALSE(Active(w.connectButton));
    Tap(*w.changeNameButton); // not connected: nothing
    Settle(m);
    // The same tap opens the entry in the rename test, where the account is logged in with a
    // connection. This guards the button against sending a name that has nowhere to go.
    EXPECT_FALSE(m.GetWindow<EnterTextWindow>()->IsShown());

    // The panels are checked right after the tap, without a Settle: logging out swaps them inside
    // the open window.
    Tap(*w.logoutButton);
    EXPECT_TRUE(Active(w.loginPanel));
}

TEST_F(CloudWindows, WithoutALinkingModuleSocialLoginIsAnError) {
    WindowsManager& m = Host();
    auto args = Args();
    // Only the linking module is taken out of the arguments. The tap must then give the same
    // general error as a refused login and not reach through the null pointer.
    args.Facebook = nullptr;
    m.Show<CloudManagerWindow>(args);
    Settle(m);
    Tap(*m.GetWindow<CloudManagerWindow>()->loginToFacebookButton);
    Settle(m);
    EXPECT_EQ(Popped(m), "Something went wrong. Please try again.");
}

TEST_F(CloudWindows, RenameAndCloudSaveRunThroughTheirWindows) {
    Logged(true);
    WindowsManager& m = Host();
    auto& w = *m.GetWindow<CloudManagerWindow>();
    m.Show<CloudManagerWindow>(Args());
    Settle(m);
    Tap(*w.changeNameButton);
    Settle(m);
    auto& entry = *m.GetWindow<EnterTextWindow>();
    ASSERT_TRUE(entry.IsShown());
    EXPECT_EQ(entry.textField->text, "Pip");
    entry.textField->SetText("Juniper");
    Tap(*entry.confirmButton);
    // Comparing the whole list also proves that one tap sent the name once.
    ASSERT_EQ(cloud.names, std::vector<std::string>{"Juniper"});
    EXPECT_TRUE(Active(w.loadingPanel));
    // The answer carries only Success and not the name, so the module's profile must change first.
    // The label is read straight after the resolve; with these two lines swapped it could still
    // say Pip.
    cloud.profile.name = "Juniper";
    cloud.rename->Resolve(SetDisplayNameResult::Success);
    EXPECT_FALSE(Active(w.loadingPanel));
    EXPECT_EQ(w.profileNameText->text, "Juniper");
    Settle(m);

    Tap(*w.downloadCloudSaveButton);
    auto s = std::make_shared<Save>();
    s->values = {{"cloud_save_coins", "300"}};
    // Ninety seconds are one whole minute and a rest of thirty, which is dropped: the text says
    // 1m.
    s->stamp = clock.now.Value() - 90;
    cloud.download->Resolve(s);
    Settle(m);
    auto& pop = *m.GetWindow<SyncCloudSaveWindowPopUp>();
    ASSERT_TRUE(pop.IsShown());
    EXPECT_EQ(pop.cloudSaveValues->ActiveElementsCount(), 1);
    EXPECT_EQ(pop.cloudSaveValues->GetActiveElements<CloudSaveValueDescription>()[0]->nameText->text, "Coins");
    EXPECT_EQ(pop.saveTimestampText->text, "Saved 1m ago");
    EXPECT_FALSE(synced);
    Tap(*pop.syncCloudSaveButton);
    // This compares pointers: the window must hand on the very save that was downloaded, and only
    // once the button is tapped, as the empty check above shows.
    EXPECT_EQ(synced, s);
    Settle(m);
    EXPECT_FALSE(pop.IsShown());

    // The rewards-site button opens the web interface through the login module.
    auto* site = w.GetObject().GetInChildren<CloudAuthButton>();
    ASSERT_NE(site, nullptr);
    Tap(*site);
    EXPECT_EQ(cloud.webOpens, 1);

    // A failed download is an error, and the buttons come back.
    Tap(*w.downloadCloudSaveButton);
    // The message here names a storage key; the pop-up must show the general text in its place.
    cloud.download->Reject(MakeException("Cannot get data with key save_data"));
    Settle(m);
    EXPECT_FALSE(Active(w.loadingPanel));
    EXPECT_EQ(Popped(m), "Something went wrong. Please try again.");
}

// The first argument is the present and the second the save's stamp, and only the largest whole
// unit is shown. An age of 3 * 86400 + 5 seconds gives 3d and drops the five seconds. An age of
// -40 puts the stamp at 1040, later than 1000, and the negative difference is held at 0s.
TEST_F(CloudWindows, SavedTextClampsASaveFromTheFuture) {
    struct Case {
        int64_t age;
        const char* text;
    };
    for (Case c : {Case{90, "Saved 1m ago"}, Case{3 * 86400 + 5, "Saved 3d ago"}, Case{-40, "Saved 0s ago"}})
        EXPECT_EQ(SyncCloudSaveWindowPopUp::SavedText(1000, 1000 - c.age, *texts), c.text) << c.age;
}

// Follows one button through link, a name that arrives late, and a failed unlink, then a second
// button that has no linking module to work with.
TEST_F(CloudWindows, LinkButtonHidesWithoutItsModuleAndASecondTapOnlyStopsTheSpinner) {
    WindowsManager& m = Host();
    Logged(true);
    m.Show<CloudManagerWindow>(Args());
    Settle(m);
    auto& button = *m.GetWindow<CloudManagerWindow>()->linkFacebookButton;
    EXPECT_EQ(button.statusText->text, "Link account");
    EXPECT_FALSE(Active(button.statusCheckmark));

    Tap(button);
    EXPECT_TRUE(button.Loading());
    Tap(button);
    EXPECT_FALSE(button.Loading());
    // The second tap neither cancels the request nor starts another, so its answer can still
    // arrive and must be taken although the spinner is off.
    EXPECT_EQ(linking.links, 1); // the request runs on
    // The name is a promise of its own, left open here so that the dots can be seen between the
    // link and the name.
    auto name = Promise<std::string>::Create();
    linking.profile = std::make_shared<FacebookProfile>();
    linking.profile->Name = name;
    linking.linked = true;
    linking.link->Resolve(linking.profile);
    EXPECT_EQ(button.statusText->text, "Unlink account");
    EXPECT_TRUE(Active(button.statusCheckmark));
    EXPECT_EQ(button.nameText->text, "...");
    name->Resolve("Robin Marsh");
    EXPECT_EQ(button.nameText->text, "Robin Marsh");

    // A failed unlink is shown and logged; the button keeps its look.
    LogRecorder logged;
    Tap(button);
    linking.unlink->Reject(MakeException("Cannot unlink facebook account! Not connected!"));
    Settle(m);
    EXPECT_FALSE(button.Loading());
    EXPECT_EQ(button.statusText->text, "Unlink account");
    // Unlike the account window's failures, an unlink shows the exception's own message to the
    // player, so its wording matters.
    EXPECT_EQ(Popped(m), "Cannot unlink facebook account! Not connected!");
    EXPECT_TRUE(logged.Has("Not connected", LogLevel::Error));

    // Without the module the button is not there at all.
    Object& o = Object::Create("Lone");
    o.Add<RectTransform>();
    // The list keeps the login module and drops the linking one, and it is changed before the
    // button is added so that the button wakes without it.
    app.modules = {&timer, texts.get(), &clock, &cloud};
    auto* lone = o.Add<LinkFacebookButton>();
    Frames(1);
    EXPECT_FALSE(lone->GetObject().ActiveSelf());
}

TEST_F(CloudWindows, SignInButtonIsInertWithoutItsModuleAndFollowsTheSignIn) {
    Host();
    auto make = [](const char* name) {
        Object& o = Object::Create(name);
        o.SetActive(false); // wired before it wakes, as a template is
        o.Add<RectTransform>();
        auto* b = o.Add<FacebookLoginButton>();
        b->statusText = Object::Create("Status", &o).Add<bm::Text>();
        // A marker text: if it is still there after the click, the button without a module has
        // written nothing.
        b->statusText->text = "as authored";
        b->statusCheckmark = &Object::Create("Check", &o);
        o.SetActive(true);
        return b;
    };
    // Made while the module list still lacks a sign-in; the live button below is made only after
    // signIn has joined the list.
    FacebookLoginButton* inert = make("Inert");
    Frames(1);
    PointerEventData click;
    inert->OnPointerClick(click);
    EXPECT_EQ(inert->statusText->text, "as authored");

    // A sign-in answered by hand. Login() hands out a new open promise each time and keeps it in
    // pending. Logout() only clears the profile and raises no event, so the button has to refresh
    // its own label after the click.
    class SignIn : public Module, public IFacebookProfile {
    public:
        Event<const FacebookProfilePtr&>& OnLogin() override { return login; }
        FacebookProfilePtr Profile() override { return profile; }
        IPromisePtr<FacebookAuthResult> Login() override { return pending = Promise<FacebookAuthResult>::Create(); }
        void Logout() override { profile.reset(); }
        Event<const FacebookProfilePtr&> login;
        FacebookProfilePtr profile;
        PromisePtr<FacebookAuthResult> pending;
    } signIn;
    app.modules.push_back(&signIn);
    FacebookLoginButton* button = make("Live");
    Frames(1);
    EXPECT_EQ(button->statusText->text, "Log in");
    button->OnPointerClick(click);
    signIn.profile = std::make_shared<FacebookProfile>();
    // The login event is not raised, so the label must change on the promise's answer alone.
    signIn.pending->Resolve(FacebookAuthResult{"", true, signIn.profile});
    EXPECT_EQ(button->statusText->text, "Log out");
    EXPECT_TRUE(button->statusCheckmark->ActiveSelf());
    button->OnPointerClick(click);
    EXPECT_FALSE(signIn.profile);
    EXPECT_EQ(button->statusText->text, "Log in");
    Object::Destroy(button->GetObject()); // before the module of this test goes
    Frames(1);
}

// An answer may land only if its tab and scope are still the ones on show. The row counts differ
// on purpose, 3 for crowd and 5 for wins, so a stray answer would show in the count.
TEST_F(CloudWindows, LeaderboardShowsOnlyTheAnswerForTheTabAndScopeOnShow) {
    WindowsManager& m = Host();
    auto& w = *m.GetWindow<LeaderboardWindow>();
    FakeBoard crowd("leaderboard_best_crowd"), wins("leaderboard_wins");
    crowd.inSync = true;
    crowd.buffer = FakeBoard::Rows(3);
    w.Show(std::vector<ILeaderboard*>{&crowd, &wins});
    Settle(m);
    // In sync: the buffer at once; no own row yet, so it is fetched.
    EXPECT_TRUE(crowd.fetches.empty());
    EXPECT_FALSE(Active(w.loadingPanel));
    auto* first = dynamic_cast<LeaderboardEntryView*>(w.elements->RowAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position->text, "1");
    EXPECT_EQ(first->score->text, BigNumber(250000).ToString());
    // The player's row stays hidden until its own fetch answers, separately from the list's rows.
    EXPECT_FALSE(Active(w.playerEntry));
    crowd.ownFetch->Resolve(FakeBoard::Row(48, "Pip", 1375));
    EXPECT_TRUE(Active(w.playerEntry));
    EXPECT_EQ(w.playerEntry->position->text, "48");

    // The second board is out of sync: its rows are fetched with the spinner.
    w.toolbar->SetSelected(1);
    ASSERT_EQ(wins.fetches.size(), 1u);
    EXPECT_TRUE(Active(w.loadingPanel));
    w.toolbar->SetSelected(0); // back before the answer: it must not land here
    wins.fetches[0]->Resolve(FakeBoard::Rows(5, "Wins"));
    EXPECT_EQ(first->displayName->text, "Mara");
    EXPECT_EQ(w.elements->ActiveElementsCount(), 3);

    // A failed fetch leaves the loading panel up over an empty list.
    w.toolbar->SetSelected(1);
    // Selecting the tab again asks anew, as the dropped answer did not fill the board. The first
    // request is already settled, so back() picks the open one.
    wins.fetches.back()->Reject(MakeException("ServiceUnavailable"));
    EXPECT_TRUE(Active(w.loadingPanel));
    EXPECT_EQ(w.elements->ActiveElementsCount(), 0);
    // Back to a board in sync: its rows at once, without the panel.
    w.toolbar->SetSelected(0);
    EXPECT_FALSE(Active(w.loadingPanel));
    EXPECT_EQ(w.elements->ActiveElementsCount(), 3);

    // An own-row update of a board with no own row changes nothing.
    wins.updated.Raise();
    EXPECT_EQ(w.playerEntry->position->text, "48");
}

TEST_F(CloudWindows, FriendsScopeLinksFirstAndAFailedLinkKeepsTheGlobalScope) {
    WindowsManager& m = Host();
    auto& w = *m.GetWindow<LeaderboardWindow>();
    FakeBoard crowd("leaderboard_best_crowd");
    w.Show(std::vector<ILeaderboard*>{&crowd});
    Settle(m);
    // Scopes records the friends-only flag of each fetch in order; false is the global scope.
    ASSERT_EQ(crowd.scopes, std::vector<bool>{false});
    EXPECT_FALSE(Active(w.globalLeaderboardsButton));
    Tap(*w.friendsOnlyLeaderboardButton);
    EXPECT_EQ(linking.links, 1);
    EXPECT_EQ(crowd.scopes.size(), 1u); // nothing fetched before the link
    linking.link->Reject(MakeException("cancelled"));
    // The scope changes only after the link succeeds, so a cancelled link needs nothing undone and
    // the friends button is still there to try again.
    EXPECT_FALSE(w.IsCurrentlyFriendsOnly());
    EXPECT_TRUE(Active(w.friendsOnlyLeaderboardButton));

    Tap(*w.friendsOnlyLeaderboardButton);
    linking.Linked("Robin Marsh");
    EXPECT_TRUE(w.IsCurrentlyFriendsOnly());
    // The link alone starts the friends fetch, with no second tap. Two requests are now open:
    // index 0 is global, index 1 is friends.
    EXPECT_EQ(crowd.scopes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Active(w.globalLeaderboardsButton));
    EXPECT_FALSE(Active(w.friendsOnlyLeaderboardButton));
    crowd.fetches[0]->Resolve(FakeBoard::Rows(4)); // the global answer came late: dropped
    EXPECT_EQ(w.elements->ActiveElementsCount(), 0);
    crowd.fetches[1]->Resolve(FakeBoard::Rows(2, "Friend"));
    EXPECT_EQ(w.elements->ActiveElementsCount(), 2);
}

} // namespace
