/*
 * Tests the mobile shell with the parts around it: launchers, consent, sound, touch blocking,
 * analytics, remote events, screen measures and ads. Most tests get a started shell from Shell(),
 * replace an outside service by a callback or a recording class, and compare what that recorded.
 * Hooks that matter during start-up have to be set before the shell is created. Tests that touch
 * the scene run a frame after a change so that the engine takes it in.
 */
#include "FoundationFixture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "foundation/analytics/FireBase.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/shell/ButtonEx.h"
#include "foundation/shell/EzLauncher.h"
#include "foundation/shell/MobileController.h"

#include <fstream>

namespace bm::test {
namespace {

class ShellTest : public FoundationFixture {
protected:
    // Creates the shell if there is none and runs one frame, so its start step is over when the
    // test gets it.
    MobileController& Shell() {
        MobileController& m = MobileController::Instance();
        Frames(1);
        return m;
    }
};

// A launcher whose progress never moves. With 1 it counts as done at once, and with anything less
// it keeps its group from completing.
struct Fixed : ILauncher {
    float p;
    explicit Fixed(float v) : p(v) {}
    float GetProgress() override { return p; }
    void Launch(Object&) override {}
};

TEST_F(ShellTest, LaunchersReportTheirAverageUntilAllAreDone) {
    std::vector<float> seen;
    EzLauncher::OnProgress().Subscribe([&](float p) { seen.push_back(p); });
    EzLauncher::Launch({std::make_shared<Fixed>(1.0f), std::make_shared<Fixed>(0.5f)});
    Frames(2);
    // Each frame raises the mean of the group, (1.0 + 0.5) / 2 = 0.75, even when it has not
    // changed since the last one.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.75f}));
    Object* host = &EzLauncher::Instance()->GetObject();
    seen.clear();
    // The earlier group can never finish, so this also shows that a new launch takes its place: no
    // 0.75 turns up any more. Three frames raise 1.0 once, since a finished group stops reporting.
    EzLauncher::Launch({std::make_shared<Fixed>(1.0f)});
    Frames(3);
    EXPECT_EQ(seen, std::vector<float>{1.0f}) << "raised once, then completed";
    EXPECT_EQ(&EzLauncher::Instance()->GetObject(), host) << "the same launcher object";
}

TEST_F(ShellTest, ConfirmingConsentAddsTheAnalyticsLauncherOnceAndSaves) {
    MobileController& shell = Shell();
    ASSERT_EQ(shell.Launchers().size(), 1u);
    shell.ConfirmGDPRConsent(true, false);
    // The same answer given twice must not add a second analytics launcher, so the count goes from
    // 1 to 2 and stays there.
    shell.ConfirmGDPRConsent(true, false);
    EXPECT_EQ(shell.Launchers().size(), 2u);
    EXPECT_TRUE(shell.IsGDPRConsentConfirmed());
    EXPECT_TRUE(shell.AnalyticsConsent());
    EXPECT_FALSE(shell.AdsConsent());
    EXPECT_TRUE(std::filesystem::exists(data / "save.dat"));
}

TEST_F(ShellTest, TogglesInputAndTheOperatingSystemsApiLevel) {
    MobileController& shell = Shell();
    int muted = 0, unmuted = 0;
    // The shell reaches the sound system through these hooks, so counting their calls shows what
    // it asked for without playing anything.
    AudioControls::Get().muteMusic = [&] { muted++; };
    AudioControls::Get().unmuteMusic = [&] { unmuted++; };
    shell.ToggleMuteMusic();
    shell.ToggleMuteMusic();
    EXPECT_FALSE(shell.IsMuted());
    EXPECT_EQ(muted, 1);
    EXPECT_EQ(unmuted, 1);
    // This toggle brings muted to 2. MuteAllSounds then finds the music already off and does not
    // call the hook, which would have made it 3.
    shell.ToggleMuteMusic();
    shell.MuteAllSounds();
    shell.UnmuteAllSounds();
    EXPECT_EQ(muted, 2) << "a channel the player muted is left alone";

    EXPECT_TRUE(shell.IsInputEnabled());
    shell.DisableInput();
    EXPECT_FALSE(shell.IsInputEnabled());
    shell.EnableInput();
    EXPECT_TRUE(shell.IsInputEnabled());

    // The level is the number after "API-", not the 9 that comes earlier in the text. A dash and a
    // digit alone are not enough: "x-2" gives 0, as does text without a level.
    EXPECT_EQ(MobileController::GetAndroidAPILevel("Android OS 9 / API-28 (PI)"), 28);
    EXPECT_EQ(MobileController::GetAndroidAPILevel("Linux 6.1"), 0);
    EXPECT_EQ(MobileController::GetAndroidAPILevel("x-2"), 0);
}

TEST_F(ShellTest, BlockedInputStopsGameButtonsButNotTheWindowsAbove) {
    MobileController& shell = Shell();
    // Puts a button on a canvas of its own. Both buttons get the same size and are placed nowhere
    // in particular, so they overlap and the sort order decides which one a touch reaches.
    auto button = [&](const char* name, int sortOrder) -> Button& {
        Object& canvas = Object::Create(std::string(name) + "Canvas");
        canvas.Add<RectTransform>();
        canvas.Add<Canvas>()->sortOrder = sortOrder;
        Object& b = Object::Create(name, &canvas);
        b.Add<RectTransform>()->sizeDelta = {400, 200};
        b.Add<Image>();
        return *b.Add<Button>();
    };
    Button& game = button("Play", 30);
    // The order is given relative to the input blocker, so the window stays above it if the
    // blocker's own order changes.
    Button& window = button("CloseAd", MobileController::InputBlockerSortOrder + 29000);
    Frames(1);
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(game)) << "the ad's button covers the game's";
    window.GetObject().SetActive(false);
    Frames(1);
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(game));
    shell.DisableInput();
    Frames(1);
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(game)) << "blocked input reaches no game button";
    window.GetObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(window)) << "an ad shown while the game is blocked can be closed";
    // The window is hidden before input comes back, otherwise it would still cover the game button
    // in the last check.
    window.GetObject().SetActive(false);
    shell.EnableInput();
    Frames(1);
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(game));
}

// The shell from the first line has already logged its API level. The count stays at 1 after the
// second component has had its frame, so that one did not go through the start-up.
TEST_F(ShellTest, ASecondShellRunsNoneOfTheStartUp) {
    Shell();
    Object& other = Object::Create("SecondShell");
    other.Add<MobileController>();
    Frames(1);
    EXPECT_EQ(Logged(" T SecondShell"), 1);
    EXPECT_EQ(Logged("Android API Level: "), 1);
}

// Stands in for the analytics service and writes each event as one line of name, key and value. It
// keeps the callback of the availability check instead of answering, so the test chooses when the
// answer comes and what it is. A later check replaces the kept callback.
class RecordingService : public IAnalytics {
public:
    std::vector<std::string> events;
    std::function<void(AnalyticsStatus)> pending;
    void CheckDependencies(std::function<void(AnalyticsStatus)> done) override { pending = std::move(done); }
    void SetCollectionEnabled(bool) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void LogEvent(const std::string& name, const Node& p) override {
        std::string line = name;
        for (auto& [k, v] : p.Members()) line += " " + k + "|" + v.ToText();
        events.push_back(line);
    }
};

TEST_F(ShellTest, TheDirectAnalyticsEventsWaitForAnAvailableService) {
    auto owned = std::make_unique<RecordingService>();
    // The reference is taken before the pointer is moved away. The registry owns the service from
    // then on, and the reference is good while it stays registered.
    RecordingService& service = *owned;
    Analytics::Replace("firebase", std::move(owned));
    FireBase* f = Object::Create("FireBase").Add<FireBase>();
    Frames(1);
    // This event is dropped, not queued: after the service becomes available the list holds a
    // single WinClassicLevel, from the second call.
    f->WinClassicLevel(120, 3);
    EXPECT_TRUE(service.events.empty()) << "before the answer nothing is sent";
    service.pending(AnalyticsStatus::Available);
    f->WinClassicLevel(120, 3);
    // The recorder puts a bar between key and value, so the level event carries one parameter
    // whose key is "Score: 120" and whose value is "KillCount: 3".
    EXPECT_EQ(service.events,
              (std::vector<std::string>{"MySuperLOG Log1|Logged", "WinClassicLevel Score: 120|KillCount: 3"}));

    FireBase* g = Object::Create("FireBase2").Add<FireBase>();
    Frames(1);
    // The second component made its own check, so this answers that one. Its event is not sent and
    // the list stays at the two entries from before.
    service.pending(AnalyticsStatus::UnavailableMissing);
    EXPECT_EQ(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    g->InterestialAdRequest();
    EXPECT_EQ(service.events.size(), 2u);
}

TEST_F(ShellTest, TheTrackersEventsStayOnTheMachine) {
    Shell();
    Tracker& t = Tracker::Instance();
    Frames(1);
    Payload p;
    p.Set("rewardCoin", 50);
    t.Log("player.endGame", {p});
    std::ifstream in(data / "analytics.jsonl");
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function instead of a string.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("player.endGame"), std::string::npos);
    EXPECT_NE(all.find("rewardCoin"), std::string::npos);
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(ShellTest, EveryGameButtonSoundsAndAnnouncesItsClickEvenWhenNotInteractable) {
    MobileController& shell = Shell();
    std::vector<std::string> clicked, played;
    shell.soundClick = "Sounds/click";
    AudioControls::Get().play = [&](const std::string& clip) { played.push_back(clip); };
    shell.onButtonExClicked.Subscribe([&](Object* o) { clicked.push_back(o->name); });
    ButtonEx* b = Object::Create("Play").Add<ButtonEx>();
    int fired = 0;
    b->onClick.Subscribe([&] { fired++; });
    // Being not interactable holds back the button's own onClick only. The click sound and the
    // shell's announcement still happen.
    b->interactable = false;
    PointerEventData e;
    // Called directly, so whether the event system would deliver a touch plays no part here.
    b->OnPointerClick(e);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
    EXPECT_EQ(played, std::vector<std::string>{"Sounds/click"});
}

TEST_F(ShellTest, RemoteEventsRunFromTheirStartToTheirExpiry) {
    MobileController& shell = Shell();
    // Remote events are given in Unix seconds, while the shell answers in ticks. The division cuts
    // off fractions, so the exact comparisons below need now to be a whole number of seconds.
    int64_t nowSeconds = (now - MobileController::UnixDate) / WallClock::TicksPerSecond;
    shell.ScheduleRemoteEvent("winter", nowSeconds - 60, nowSeconds + 3600);
    EXPECT_EQ(shell.GetRemoteEventStartDate("winter"), now - 60 * WallClock::TicksPerSecond);
    EXPECT_EQ(shell.GetRemoteEventExpiredDate("winter"), now + 3600 * WallClock::TicksPerSecond);
    EXPECT_TRUE(shell.IsRemoteEventActive("winter"));
    EXPECT_EQ(shell.GetRemoteEventDuration("winter"), 3600);
    EXPECT_EQ(shell.GetRemoteEventStartDate(""), 0) << "no collection gives the empty date";
    EXPECT_FALSE(shell.IsRemoteEventActive(""));

    // One second past the expiry at 3600. The duration is the time left rather than the full
    // length, so it is 0 here and not negative.
    now += 3601 * WallClock::TicksPerSecond;
    EXPECT_FALSE(shell.IsRemoteEventActive("winter"));
    EXPECT_EQ(shell.GetRemoteEventDuration("winter"), 0) << "an expired event has no time left";
}

// One dp is one pixel at 160 dpi, so 160 pixels at 320 dpi make 80 dp. Inches are the diagonal
// divided by the density: 1200 by 1600 has a diagonal of 2000 pixels, and 2000 / 320 = 6.25. The
// 10 inch screen counts as a tablet, while the two below 7 inches do not.
TEST_F(ShellTest, ScreenMeasuresFollowTheWindowsDensity) {
    struct Case {
        int width, height;
        float dpi, dpPer160Px, inches;
        bool tablet;
    };
    for (const Case& c : {Case{540, 960, 160, 160, 6.885f, false}, Case{1200, 1600, 320, 80, 6.25f, false},
                          Case{1536, 2048, 256, 100, 10.0f, true}}) {
        DeviceInfo::SetScreen(c.width, c.height, c.dpi);
        EXPECT_FLOAT_EQ(MobileController::PxToDp(160), c.dpPer160Px) << c.dpi;
        EXPECT_FLOAT_EQ(MobileController::DpToPx(MobileController::PxToDp(37)), 37) << c.dpi;
        EXPECT_NEAR(MobileController::ScreenSizeInInches(), c.inches, 0.01f) << c.width;
        EXPECT_EQ(MobileController::IsTablet(), c.tablet) << c.width;
    }
    // The screen is static state, so the made-up one would otherwise still be set for later tests.
    DeviceInfo::Reset();
}

TEST_F(ShellTest, PushNotificationRelaysPassTheMessageOn) {
    MobileController& shell = Shell();
    std::vector<std::string> seen;
    // Each handler puts its own word in front, so relays wired to the wrong event would show up in
    // the result.
    shell.onPushNotificationReceived.Subscribe(
        [&](const MobileController::PushPayload& m) { seen.push_back("received " + m.at("id").AsString()); });
    shell.onPushNotificationOpened.Subscribe(
        [&](const MobileController::PushPayload& m) { seen.push_back("opened " + m.at("id").AsString()); });
    shell.OnNotificationReceived({{"id", Node("gift")}});
    shell.OnOpenedFromPushNotification({{"id", Node("daily")}});
    EXPECT_EQ(seen, (std::vector<std::string>{"received gift", "opened daily"}));
}

TEST_F(ShellTest, TheOlderInterstitialIsHeardUntilClosedAndThenRequestedAfresh) {
    std::vector<std::shared_ptr<OlderInterstitial>> loads;
    // Has to come before Shell(), since the start step already requests an ad. The list also
    // shares ownership of the ads, which keeps one alive for the test after the shell has let go
    // of it.
    OlderInterstitial::UseLoader([&](std::shared_ptr<OlderInterstitial> ad) { loads.push_back(std::move(ad)); });
    MobileController& shell = Shell();
    ASSERT_EQ(loads.size(), 1u) << "requested once at start-up";
    // Refers to the ad itself and not to the list's element, so it stays valid when the second
    // request makes the list grow.
    OlderInterstitial& first = *loads[0];
    first.OnAdFailedToLoad.Raise("no fill");
    EXPECT_EQ(Logged("HandleFailedToReceiveAd event received with message: no fill"), 1);
    EXPECT_EQ(loads.size(), 1u) << "a failed load is not retried";
    first.Loaded();
    EXPECT_TRUE(shell.IsInterstitialAdAvailable());
    EXPECT_EQ(Logged("HandleAdLoaded event received"), 1);

    int muted = 0, unmuted = 0;
    AudioControls::Get().muteMusic = [&] { muted++; };
    AudioControls::Get().unmuteMusic = [&] { unmuted++; };
    first.OnAdOpened.Raise();
    EXPECT_TRUE(shell.IsWatchingAd());
    EXPECT_EQ(muted, 1);
    first.OnAdClosed.Raise();
    EXPECT_FALSE(shell.IsWatchingAd());
    EXPECT_EQ(unmuted, 1);
    EXPECT_EQ(Logged("HandleAdOpened event received") + Logged("HandleAdClosed event received"), 2);
    ASSERT_EQ(loads.size(), 2u) << "the closed ad is destroyed and the next one requested";
    // The ad just requested has not loaded yet, so nothing can be shown until it does.
    EXPECT_FALSE(shell.IsInterstitialAdAvailable());

    first.OnAdClosed.Raise(); // destroyed: its events reach nobody
    first.Loaded();
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(unmuted, 1);
    EXPECT_FALSE(shell.IsInterstitialAdAvailable());
}

} // namespace
} // namespace bm::test
