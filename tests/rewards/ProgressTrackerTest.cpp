/*
 * Runs a ProgressTracker against in-memory doubles for the back end, title data, wallet, cache and
 * clock, and checks what it keeps, sends and refuses. Start builds a tracker, hands it pointers to
 * the fixture's doubles and delivers the queued answers, so settings and services have to be in
 * place before it is called. Back-end answers wait in script until Flush, which lets a test act
 * between a request and its answer. The doubles outlive a single tracker, so a second Start inside
 * one test acts as the next run of the game over the same cache.
 */
#include "rewards/ProgressTracker.h"
#include "rewards/RewardsTypes.h"

#include "../framework/FrameworkFixture.h"
#include "RewardsDoubles.h"
#include "framework/FrameworkTypes.h"
#include "support/SceneFixture.h"

#include <deque>
#include <gtest/gtest.h>
#include <map>

using namespace bm;

namespace {

using namespace bm::test;

class ProgressTrackerTest : public test::SceneFixture {
protected:
    FakeCloudScript script;
    FakeCloudConfig cloudConfig;
    FakeWallet wallet;
    FakeSerializator cache;
    // The restore from the back end waits for this promise. It stays pending unless a test
    // resolves it, so the other tests see just the start-up sync and the syncs they cause
    // themselves.
    PromisePtr<> frameworkReady = Promise<>::Create();
    // Seconds, read through the lambda in Start, so assigning here moves the tracker's time at
    // once. The default of 10 lies past the first 3 s, in which start-up skips its own sync.
    double realTime = 10;
    ProgressTrackerConfig settings;
    // Points at the tracker of the latest Start; one made earlier in the same test is no longer
    // reached from here.
    ProgressTracker* tracker = nullptr;
    // This and notifications stay null unless a test sets them before Start, so the tracker has to
    // start, sync and pause without either.
    IServerTime* serverTime = nullptr;
    INotificationsManager* notifications = nullptr;

    void SetUp() override {
        test::SceneFixture::SetUp();
        // SetUp runs again for each test, while a function-local static is initialised once per
        // process, so the types are registered a single time.
        static bool registered = [] {
            RegisterFrameworkTypes();
            RegisterRewardsTypes();
            return true;
        }();
        (void)registered;
        QuestConfig watch;
        watch.id = "watch_reward";
        watch.targetAmount = 3;
        watch.autoStart = true;
        watch.repeatable = true;
        watch.reward = 25;
        settings.quests = {watch};
        AchievementConfig level;
        level.id = "complete_level";
        // Each step is reward, start amount, target amount: 20 for going from 0 to 3, then 40 for
        // going from 3 to 10. The second step starts where the first ends, which the overshoot
        // test relies on.
        level.steps = {{20, 0, 3}, {40, 3, 10}};
        level.allowOvershoot = true;
        settings.achievements = {level};
        settings.configSyncFrequencySeconds = 0;
        // A back-end total of 0 is below what a fresh record adds up to, so by default a sync ends
        // in an upload.
        script.Answer("GetProgressSummary", R"({"totalProgress":0,"md5":""})");
        script.Answer("UploadProgress", R"({"code":200})");
        script.Answer("GetVersion", R"({"code":200,"version":"1.5"})");
    }
    // Flush runs before the return, so the version check is already answered and the returned
    // promise can be inspected straight away.
    IPromisePtr<> Start(const std::string& version = "1.4") {
        tracker = Object::Create("Tracker").Add<ProgressTracker>();
        ProgressTracker::Services s;
        s.serverTime = serverTime;
        s.notifications = notifications;
        s.cloudScript = &script;
        s.cloudConfig = &cloudConfig;
        s.wallet = &wallet;
        s.serializator = &cache;
        s.frameworkReady = frameworkReady;
        s.realTime = [this] { return realTime; };
        s.buildNumber = 14;
        s.bundleId = "com.brindlemoor.game";
        s.appVersion = version;
        auto started = tracker->Start(s, settings);
        script.Flush();
        return started;
    }
};

TEST_F(ProgressTrackerTest, AFirstRunMakesEveryRecordAndRestoresAfterTheBoot) {
    realTime = 1; // inside the first 3 s: start-up's own sync is skipped
    auto started = Start();
    EXPECT_EQ(started->CurrentState(), PromiseState::Resolved);
    ASSERT_TRUE(tracker->LocalData());
    EXPECT_EQ(tracker->LocalData()->quests.size(), 1u);
    EXPECT_EQ(tracker->LocalData()->achievements.size(), 1u);
    EXPECT_EQ(script.Count("GetProgressSummary"), 0);
    EXPECT_TRUE(tracker->IsAppLive().Value());

    realTime = 2; // the restore still runs, though under 3 s after start
    frameworkReady->Resolve();
    script.Flush();
    EXPECT_EQ(script.Count("GetProgressSummary"), 1);
    EXPECT_EQ(script.Count("UploadProgress"), 1); // back-end total 0
}

// A damaged cache entry must not fail the start: the tracker drops it and builds the records from
// the settings, as it does with an empty cache.
TEST_F(ProgressTrackerTest, AStoredRecordThatDoesNotParseIsAFirstRun) {
    cache.records["ProgressData"] = "{not json";
    auto started = Start();
    EXPECT_EQ(started->CurrentState(), PromiseState::Resolved);
    ASSERT_TRUE(tracker->LocalData());
    EXPECT_EQ(tracker->LocalData()->quests.size(), 1u);
}

// The quest stops at its target: 0 + 5 against a target of 3 gives 3 of 3. The achievement keeps
// the excess: 0 + 5 passes the first step's 3, so it reads 5 of 10 at step index 1. An unknown id
// comes back as a rejected promise, not as an exception.
TEST_F(ProgressTrackerTest, IncrementsCapQuestsAndCarryOvershootIntoTheNextStep) {
    Start();
    tracker->IncrementQuest("watch_reward", 5);
    EXPECT_EQ(tracker->GetQuestProgress("watch_reward"), std::pair(3, 3));
    EXPECT_EQ(tracker->GetQuestStatus("watch_reward"), ProgressItemStatus::Completed);
    tracker->IncrementAchievement("complete_level", 5);
    EXPECT_EQ(tracker->GetAchievementProgress("complete_level"), std::tuple(5, 10, 1));
    EXPECT_EQ(tracker->IncrementQuest("nope", 1)->CurrentState(), PromiseState::Rejected);
    bool quest = false;
    EXPECT_TRUE(tracker->IsAnyRewardAvailable(quest));
    EXPECT_TRUE(quest);
}

TEST_F(ProgressTrackerTest, LookUpsNeedBothRecordAndConfigAndNameWhatIsMissing) {
    settings.enableDebugLog = true;
    Start();
    struct Case {
        std::string id;
        bool quest;
        const char* error; // nothing when both are found
    };
    for (const Case& c :
         {Case{"watch_reward", true, nullptr}, Case{"nope", true, "Cannot find Quest config with id 'nope'!"},
          Case{"complete_level", false, nullptr},
          Case{"nope", false, "Cannot find Achievement config with id 'nope'!"}}) {
        SCOPED_TRACE(c.id);
        // Made anew for each case and after Start, so neither start-up lines nor those of the
        // previous case are counted.
        LogRecorder log;
        bool found;
        if (c.quest) {
            std::shared_ptr<QuestData> record;
            std::shared_ptr<QuestConfig> config;
            found = tracker->TryGetQuest(c.id, record, config);
            // Ties the return value to the out parameters: true must come with both pointers
            // filled and carrying the asked id, and false must not.
            EXPECT_EQ(found, record && config && record->id == c.id && config->id == c.id);
        } else {
            std::shared_ptr<AchievementData> record;
            std::shared_ptr<AchievementConfig> config;
            found = tracker->TryGetAchievement(c.id, record, config);
            EXPECT_EQ(found, record && config && record->id == c.id && config->id == c.id);
        }
        EXPECT_EQ(found, c.error == nullptr);
        if (c.error) {
            EXPECT_TRUE(log.Has(c.error, LogLevel::Error));
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

// The answer replaces local state. The wallet ends at the 75 the back end reports, not at 0 plus
// the configured reward of 25, and the quest record takes over the completed count of 1.
TEST_F(ProgressTrackerTest, AClaimTakesTheBackEndsRecordAndWalletOrReportsItsCode) {
    Start();
    tracker->IncrementQuest("watch_reward", 3);
    script.Answer("ClaimQuestReward", R"({"code":200,"quest":{"unlockTimestamp":0,"id":"watch_reward",
        "rewardClaimed":false,"progress":0,"completedTimesAmount":1},"wallet":{"rubyCredits":75}})");
    int updates = 0;
    // Subscribed after the increment, so the count of 1 belongs to the claim alone.
    tracker->OnQuestUpdated().Subscribe([&](const std::shared_ptr<QuestData>&) { updates++; });
    auto claimed = tracker->ClaimQuestReward("watch_reward");
    script.Flush();
    EXPECT_EQ(claimed->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(wallet.credits.Value(), 75);
    EXPECT_EQ(tracker->FindQuestData("watch_reward")->completedTimesAmount, 1);
    EXPECT_EQ(updates, 1);
    // The request carries the record as it stood before the claim, with progress 3, although the
    // answer has since set it to 0.
    EXPECT_EQ(script.LastArgs("ClaimQuestReward")["data"]["progress"].AsInt(), 3);

    struct Case {
        std::string json;
        CloudScriptResponseCode code;
        std::string error;
    } cases[] = {
        {R"({"code":400})", CloudScriptResponseCode::OK, "400"},
        {"", CloudScriptResponseCode::NoInternet, "NoInternet"},
    };
    // A refusal inside a delivered answer is named by its number, a failed delivery by the
    // transport code's name. Both texts must reach the event and the promise alike.
    for (auto& c : cases) {
        script.Answer("ClaimQuestReward", c.json, c.code);
        std::string raised, rejected;
        auto token = tracker->OnClaimError().Subscribe([&](const Exception& e) { raised = ExceptionMessage(e); });
        auto failed = tracker->ClaimQuestReward("watch_reward");
        failed->Catch([&](const Exception& e) { rejected = ExceptionMessage(e); });
        script.Flush();
        EXPECT_EQ(raised, c.error);
        EXPECT_EQ(rejected, c.error);
        // The handler captures raised by reference, and that string dies with this pass of the
        // loop, so the subscription has to end here.
        tracker->OnClaimError().Unsubscribe(token);
    }
    EXPECT_EQ(wallet.credits.Value(), 75);
}

TEST_F(ProgressTrackerTest, SyncUploadsDownloadsOrKeepsByTotals) {
    Start(); // real time 10: start-up syncs and uploads (back-end total 0)
    int32_t local = tracker->CalculateTotalProgress(*tracker->LocalData());
    EXPECT_EQ(local, 1 + 10);
    EXPECT_EQ(script.Count("UploadProgress"), 1);
    EXPECT_EQ(script.LastArgs("UploadProgress")["totalProgress"].AsInt(), local);
    EXPECT_EQ(script.LastArgs("UploadProgress")["md5"].AsString(), tracker->LocalData()->CalculateChecksum());

    // Equal checksums: nothing moves.
    realTime += 5;
    script.Answer("GetProgressSummary", fmt::format(R"({{"totalProgress":{},"md5":"{}"}})", local,
                                                    tracker->LocalData()->CalculateChecksum()));
    // The clock has moved 5 s since the last sync, so this one is let through and asks for the
    // summary. The matching checksum then ends it without a transfer.
    tracker->SyncData();
    script.Flush();
    EXPECT_EQ(script.Count("GetProgress"), 0);
    EXPECT_EQ(script.Count("UploadProgress"), 1);

    // The back end one behind: its copy is asked for; a copy that loses to
    // progress made while it travelled is not taken.
    realTime += 5;
    // The total equals the local 11 while "x" cannot match the local checksum, so the tracker has
    // to fetch the copy to settle the difference. On equal totals the back end's copy wins.
    script.Answer("GetProgressSummary", fmt::format(R"({{"totalProgress":{},"md5":"x"}})", local));
    script.Answer("GetProgress",
                  fmt::format(R"({{"achievements":[],"quests":[{{"id":"watch_reward","progress":1}}]}})"));
    tracker->SyncData();
    script.Flush();
    EXPECT_EQ(tracker->GetQuestProgress("watch_reward").first, 1); // the copy (total 11) taken
    realTime += 5;
    tracker->SyncData();
    ASSERT_FALSE(script.pending.empty());
    // The callback queues the next request while it is itself still at the front of pending, so it
    // is popped after it returns.
    script.pending.front()(); // the summary arrives; "GetProgress" is on its way
    script.pending.pop_front();
    realTime += 5; // an increment meanwhile (its own sync is spaced out)
    tracker->IncrementQuest("watch_reward", 2);
    script.Answer("GetProgress", R"({"achievements":[],"quests":[]})");
    script.Flush();
    // The kept value is 1 from the copy taken earlier plus the 2 added in flight. Taking the late,
    // empty copy would have lost both.
    EXPECT_EQ(tracker->GetQuestProgress("watch_reward").first, 3);
}

// Versions compare as decimal numbers, not part by part: 1.45 is below 1.5, so that gate opens,
// whereas 45 against 5 would shut it. Text that does not parse on either side opens the gate, but
// a failed request shuts it.
TEST_F(ProgressTrackerTest, TheVersionGateParsesWithAPointInEveryLocale) {
    struct Case {
        std::string live, app;
        CloudScriptResponseCode code;
        bool open;
    } cases[] = {
        {"1.5", "1.4", CloudScriptResponseCode::OK, true},   {"1.5", "1.6", CloudScriptResponseCode::OK, false},
        {"1.5", "1.45", CloudScriptResponseCode::OK, true},  {"x", "1.4", CloudScriptResponseCode::OK, true},
        {"1.5", "1.0.0", CloudScriptResponseCode::OK, true}, {"1.5", "1.4", CloudScriptResponseCode::NoInternet, false},
    };
    for (auto& c : cases) {
        // The live version is spliced between two raw strings, giving for example
        // {"code":200,"version":"1.5"}.
        script.Answer("GetVersion", R"({"code":200,"version":")" + c.live + R"("})", c.code);
        Start(c.app);
        EXPECT_EQ(tracker->IsAppLive().Value(), c.open) << c.live << " " << c.app;
    }
    EXPECT_EQ(ParseVersion("1,5"), std::nullopt);
    EXPECT_EQ(ParseVersion("1.45"), 1.45);

    // Switching the check off by title data opens a gate that started shut.
    script.Answer("GetVersion", "", CloudScriptResponseCode::NoInternet);
    cloudConfig.json = R"({"checkLiveVersion":false})";
    Start();
    EXPECT_TRUE(tracker->IsAppLive().Value());
}

TEST_F(ProgressTrackerTest, APauseSavesTheRecordAndItsChecksum) {
    Start();
    tracker->IncrementQuest("watch_reward", 2);
    tracker->OnPaused();
    ASSERT_TRUE(cache.records.count("ProgressData"));
    EXPECT_NE(cache.records["ProgressData"].find("\"progress\":2"), std::string::npos);
    EXPECT_NE(cache.records["ProgressChecksum"].find(tracker->LocalData()->CalculateChecksum()), std::string::npos);
    // The new tracker has no memory of the old one and the back end still reports a total of 0, so
    // the 2 can come from the cache alone.
    Start(); // the next run reads it back
    EXPECT_EQ(tracker->GetQuestProgress("watch_reward").first, 2);
}

// Keeps the title, message and delay of default reminders and ignores the other calls. Enabled
// answers true, so a caller that asks first goes on to schedule.
class FakeNotifications : public Module, public INotificationsManager {
public:
    std::vector<std::tuple<std::string, std::string, int64_t>> scheduled;
    void Schedule(const ILink&, int64_t, const std::string&) override {}
    void ScheduleDefault(const std::string& title, const std::string& message, int64_t delay,
                         const std::string&) override {
        scheduled.emplace_back(title, message, delay);
    }
    void Cancel(const ILink&, const std::string&) override {}
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
};

TEST_F(ProgressTrackerTest, APauseRemindsOfQuestsWhoseCooldownRunsLongEnough) {
    FakeClock clock;
    FakeNotifications reminders;
    serverTime = &clock;
    notifications = &reminders;
    for (int64_t left : {300, 301}) {
        Start();
        auto quest = tracker->FindQuestData("watch_reward");
        // FindQuestData hands out the tracker's own record, so this write is what OnPaused sees.
        // The first pass leaves exactly 300 s and schedules nothing; the second leaves 301 s and
        // adds the one reminder, with the time left as its delay.
        quest->unlockTimestamp = clock.now.Value() + left;
        tracker->OnPaused();
    }
    ASSERT_EQ(reminders.scheduled.size(), 1u); // more than the 300 s threshold only
    EXPECT_EQ(reminders.scheduled[0], std::make_tuple(std::string("daily_quest_notification_msg"),
                                                      std::string("daily_quest_notification_desc"), int64_t{301}));
}

} // namespace
