/*
 * Runs the shell, the app controller and their helpers together in a small scene, as when the game
 * is started. A test can launch several times: engine and foundation state are reset, while the
 * save in the data folder, the fake missions and the test clock carry over. That is how it checks
 * what a later start makes of an earlier one. Time passes only when a test adds to now, and Frames
 * lets the components react.
 */
#include "FakeMissions.h"
#include "FoundationFixture.h"
#include "foundation/app/AppController.h"
#include "foundation/media/AudioManager.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SaveFile.h"

namespace bm::test {
namespace {

// The shell and the app controller on the root scene, started as a launch does.
class SessionServicesTest : public FoundationFixture {
protected:
    // Can be called again to stand for a restart. The resets come first, so what is registered and
    // installed after them is not lost, and the scene file is written before it is loaded by name.
    void Launch() {
        ResetFoundationState();
        RegisterFoundationTypes();
        Engine::Reset();
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        UseDataFolder();
        missions.Install();
        WriteAsset("Scenes/Main.yaml", R"(scene: Main
objects:
  - name: MobileController
    components: [{type: MobileGame.MobileController}]
  - name: AppController
    components: [{type: AppController}]
  - name: Tracker
    components: [{type: MobileGame.Tracker}]
  - name: AudioManager
    components:
      - {type: Vorn.AudioManager, audioSource: AudioManager/Music:Engine.AudioSource}
    children:
      - name: Music
        components: [{type: Engine.AudioSource, loop: true}]
)");
        // A failed ASSERT leaves this helper but not the test that called it, so a test would go
        // on with shell and app unset.
        ASSERT_NE(SceneManager::LoadNow("Main"), nullptr);
        Frames(1);
        // Both pointers are fetched anew after each launch, because they lead into the scene just
        // loaded. A pointer kept from an earlier launch must not be used.
        shell = MobileController::Shell();
        app = AppController::Existing();
        ASSERT_TRUE(shell && app);
    }
    // Replaces the whole mission, so a value or completed flag it had before is lost. Calls made
    // before Launch are what the start-up then finds.
    void Streak(int objective, float value, bool completed = false) {
        missions.missions[objective] = {"cosmetic_9", value, objective == 7 ? 2.0f : 7.0f, completed};
    }
    float Value(int objective) { return missions.missions[objective].value; }

    FakeMissions missions;
    MobileController* shell = nullptr;
    AppController* app = nullptr;
};

// No save exists at the first launch, so the values checked here are the ones start-up puts in.
// The second launch runs on the same data folder and finds them.
TEST_F(SessionServicesTest, AFreshInstallWritesItsDefaultsAndSaves) {
    Launch();
    EXPECT_FALSE(SecurePrefs::GetBool("mute"));
    EXPECT_FALSE(SecurePrefs::GetBool("mute_sfx"));
    EXPECT_TRUE(SecurePrefs::GetBool("vibration"));
    std::string segment = SecurePrefs::GetString("user_segment_class");
    // The comparison is by character, so the length check is needed too: "class_b7" lies between
    // the bounds but has 8 characters.
    EXPECT_TRUE(segment >= "class_a" && segment <= "class_e" && segment.size() == 7) << segment;
    EXPECT_TRUE(SecurePrefs::HasKey("gdpr_analytics"));
    EXPECT_FALSE(SecurePrefs::HasKey("gdpr_consent_confirmed"));
    EXPECT_EQ(shell->Launchers().size(), 1u) << "only the Facebook launcher";
    EXPECT_TRUE(shell->IsInputEnabled());
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_cosmetic_43"));
    EXPECT_TRUE(SecurePrefs::GetBool("user_face_face_6"));
    EXPECT_EQ(SecurePrefs::GetString("user_equipped_circle"), "circle_1");
    EXPECT_TRUE(SecurePrefs::GetBool("user_first_gacha"));
    EXPECT_EQ(SecurePrefs::GetString("user_map_scene_name"), "Level1");
    EXPECT_EQ(SecurePrefs::GetInt("session_id"), 1);
    EXPECT_TRUE(SecurePrefs::GetBool("is_using_new_level_up_data"));
    EXPECT_EQ(RemoteVars::GetInt("ads", "interstitial_repeat"), 3);
    EXPECT_TRUE(std::filesystem::exists(data / "save.dat")) << "the start step saved";
    EXPECT_EQ(Logged(" T "), 0) << "the scene's own controllers were found, not duplicated";
    EXPECT_EQ(errors, std::vector<std::string>{});

    Launch();
    EXPECT_EQ(SecurePrefs::GetInt("session_id"), 2) << "the save carried the first launch";
}

TEST_F(SessionServicesTest, AStoredMuteSilencesTheMusicBeforeTheGameStarts) {
    Launch();
    shell->ToggleMuteMusic();
    // The mute has to reach the file, since the launch below starts with the memory state reset.
    shell->SaveProgress();
    Launch();
    EXPECT_TRUE(AudioManager::Instance().IsMusicMuted());
    EXPECT_EQ(Logged(" T "), 0);
}

// The first launch records the date and counts nothing. A later one adds a day, does nothing, or
// restarts the count, depending on how long after the last counted date it comes.
TEST_F(SessionServicesTest, TheLoginStreakCountsDaysAndRestartsAfterTwo) {
    Streak(7, 0);
    Streak(8, 0);
    Launch();
    EXPECT_EQ(SecurePrefs::GetLong("user_last_valid_date"), now);
    EXPECT_EQ(SecurePrefs::GetLong("user_total_login_in_ticks"), 0);

    now += 30 * Hour; // within two days, a day past the counted one
    Launch();
    EXPECT_EQ(Value(7), 1);
    EXPECT_EQ(Value(8), 1);
    EXPECT_EQ(SecurePrefs::GetLong("user_last_valid_date"), now);

    now += 2 * Hour; // a second start the same day counts nothing and resets nothing
    Launch();
    EXPECT_EQ(Value(7), 1);
    EXPECT_EQ(Value(8), 1);
    // The ticks are measured from the last counted date, so this is 2 hours and not the 32 since
    // the first launch.
    EXPECT_EQ(SecurePrefs::GetLong("user_total_login_in_ticks"), 2 * Hour);

    // Objective 7 stands at 1 and is now completed, objective 8 stands at 1 and is open. After
    // three days away only the open one falls to 0.
    missions.missions[7].completed = true;
    now += 3 * Day; // too long away: the streak restarts, a completed mission keeps its value
    Launch();
    EXPECT_EQ(Value(7), 1);
    EXPECT_EQ(Value(8), 0);
    EXPECT_EQ(SecurePrefs::GetLong("user_last_valid_date"), now);
}

TEST_F(SessionServicesTest, APauseClosesTheSessionAndSchedulesTheRemindersThatTheResumeCancels) {
    Launch();
    // The clock moves before the pause, so the closed session has a length to report: 5 seconds.
    now += 5 * WallClock::TicksPerSecond;
    Engine::NotifyPause(true);
    Frames(1);
    EXPECT_EQ(shell->CurrentSessionState(), MobileController::SessionState::Closed);
    EXPECT_EQ(Logged("JZQ: Session closed: 5s"), 1);
    auto pending = Notifications::Get().Pending();
    // A list that replaced entries by id would hold just one here.
    ASSERT_EQ(pending.size(), 2u) << "both reminders, although both carry id 0";
    EXPECT_EQ(pending[0].fireLocalTicks, (CivilTime{2027, 1, 5, 10, 0, 0}.ToTicks()));
    EXPECT_EQ(pending[1].fireLocalTicks, (CivilTime{2027, 1, 5, 18, 0, 0}.ToTicks()));
    EXPECT_EQ(pending[0].title, "Brindlemoor");
    EXPECT_EQ(pending[0].badgeNumber, -1);
    EXPECT_TRUE(std::filesystem::exists(data / "notifications.jsonl"));

    Engine::NotifyPause(false);
    Frames(1);
    EXPECT_EQ(shell->CurrentSessionState(), MobileController::SessionState::Started);
    EXPECT_EQ(Logged("JZQ: New session started."), 1);
    EXPECT_TRUE(Notifications::Get().Pending().empty());

    // The pause that an ad causes is the ad's own: no session closes.
    shell->ShowRewardedAd([](bool) {}, "Game");
    now += 5 * WallClock::TicksPerSecond;
    Engine::NotifyPause(true);
    Frames(1);
    EXPECT_FALSE(shell->IsWatchingAd());
    // The text searched for stops before the duration, so a second closing of whatever length
    // would raise the count.
    EXPECT_EQ(Logged("JZQ: Session closed: "), 1);
}

TEST_F(SessionServicesTest, RemindersFollowTheLocalHour) {
    struct Case {
        int hour, minute;
        bool running;
        // At 9:59 the first reminder is due today at 10. At 10:00 sharp it has moved to tomorrow,
        // 24 + 10 = 34, and at 18:30 the second has moved to 24 + 18 = 42. With running false the
        // second is left out and the list has one item.
        int64_t t10, t18; // hours from today's midnight; 0: none
    } cases[] = {{9, 59, true, 10, 18}, {10, 0, true, 34, 18}, {18, 30, true, 34, 42}, {9, 0, false, 10, 0}};
    int64_t midnight = CivilTime{2027, 1, 5, 0, 0, 0}.ToTicks();
    for (const Case& c : cases) {
        auto list = AppController::Reminders(CivilTime{2027, 1, 5, c.hour, c.minute, 0}.ToTicks(), c.running);
        ASSERT_EQ(list.size(), c.t18 ? 2u : 1u);
        // The 10 o'clock reminder stays first even when it fires later than the other, as with 34
        // and 18, so the list is not sorted by time.
        EXPECT_EQ(list[0].first, midnight + c.t10 * Hour) << c.hour;
        if (c.t18) { EXPECT_EQ(list[1].first, midnight + c.t18 * Hour) << c.hour; }
        EXPECT_NE(list[0].second.find("Today\u2019s challenge is up!"), std::string::npos);
    }
}

TEST_F(SessionServicesTest, RateUsNamesOurApplicationAndSettlesForGoodOnRateOrDecline) {
    Launch();
    std::vector<bool> answers;
    app->ShowRateUs([&](bool a) { answers.push_back(a); });
    // Looks the front dialog up at each call, because each prompt queues a new one with its own
    // id. It returns a copy, so the id stays valid while Answer changes the queue.
    auto front = [] { return DialogQueue::Queue().at(0); };
    ASSERT_TRUE(DialogQueue::HasPending());
    EXPECT_EQ(front().storeLink, "https://play.google.com/store/apps/details?id=com.brindlemoor.game");
    EXPECT_EQ(front().title, "Enjoying Brindlemoor ?");
    DialogQueue::Answer(front().id, 2); // remind me later
    app->ShowRateUs([&](bool a) { answers.push_back(a); });
    DialogQueue::Answer(front().id, 1); // no, thanks
    app->ShowRateUs([&](bool a) { answers.push_back(a); });
    EXPECT_FALSE(DialogQueue::HasPending()) << "settled for good";
    // Three prompts lead to two callback calls, false and then true.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace bm::test
