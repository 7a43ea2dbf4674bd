// The facade over a real boot of the rewards manifest.
#include "QuilloryFixture.h"
#include "rewards/windows/CompleteQuestForAdButton.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

using QuilloryTest = QuilloryFixture;

// The call that starts the boot is answered last. Calls made meanwhile form a queue that is
// emptied first, and one added from inside a queued callback still joins it, which is why "from
// inside" comes before "first".
TEST_F(QuilloryTest, CallsDuringTheBootWaitForItAndLaterOnesAnswerAtOnce) {
    std::vector<std::string> order;
    Quillory::Init([&] { order.push_back("first"); });
    Quillory::Init([&] { order.push_back("second"); });
    Quillory::Init([&] {
        order.push_back("third");
        EXPECT_FALSE(Quillory::Initialized()); // queued calls run ahead of the state change
        Quillory::Init([&] { order.push_back("from inside"); });
    });
    EXPECT_TRUE(order.empty()); // the tracker still waits for its version check
    // An increment made during the boot is refused, not queued like Init.
    EXPECT_EQ(Quillory::IncrementQuest("watch_reward", 1)->CurrentState(), PromiseState::Rejected);
    Settle();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "third", "from inside", "first"}));
    EXPECT_TRUE(Quillory::Initialized());
    EXPECT_TRUE(Quillory::Connected().Value());
    Quillory::Init([&] { order.push_back("after"); });
    // No Settle in between: once started, Init runs its callback before it returns.
    EXPECT_EQ(order.back(), "after");
    // The manifest has eleven entries and one has no implementation, which leaves ten.
    EXPECT_EQ(QuilloryApp::Main().ModuleCount(), 10u); // one boot; the empty link is skipped
}

TEST_F(QuilloryTest, TheFacadeFollowsTheLoginAndTheTracker) {
    Boot();
    Auth().connected.SetValue(false);
    EXPECT_FALSE(Quillory::Connected().Value());
    Auth().nextLogin = CloudActionResult::Timeout;
    // The double's login does not change its own connected event. The facade therefore stays false
    // after a timeout and turns true after a success by the result of the login.
    Quillory::Reconnect();
    EXPECT_FALSE(Quillory::Connected().Value());
    Auth().nextLogin = CloudActionResult::Success;
    Quillory::Reconnect();
    EXPECT_TRUE(Quillory::Connected().Value());

    int updates = 0;
    Quillory::OnAchievementOrQuestUpdated().Subscribe([&] { updates++; });
    EXPECT_EQ(Quillory::IncrementQuest("watch_reward", 2)->CurrentState(), PromiseState::Resolved);
    Quillory::IncrementAchievement("complete_level", 1);
    EXPECT_EQ(Quillory::GetQuestProgress("watch_reward"), std::pair(2, 3));
    EXPECT_EQ(std::get<0>(Quillory::GetAchievementProgress("complete_level")), 1);
    // One update for the quest and one for the achievement: both kinds feed the same facade event.
    EXPECT_EQ(updates, 2);
    // Compares addresses: the facade passes on the tracker's own event, so a subscription made
    // through either one is the same.
    EXPECT_EQ(&Quillory::IsLive(), &QuilloryApp::Main().Progress()->IsAppLive());
}

// Before the boot the facade fails in three ways: Reconnect and Glimmets throw, calls that return
// a promise reject or answer false, and the window and banner calls quietly do nothing or read
// false.
TEST_F(QuilloryTest, GuardsAnswerBeforeTheBoot) {
    EXPECT_THROW(Quillory::Reconnect(), std::logic_error);
    EXPECT_THROW(Quillory::Glimmets(), std::logic_error);
    std::string message;
    Quillory::IncrementAchievement("complete_level", 1)->Catch([&](const Exception& e) {
        message = ExceptionMessage(e);
    });
    EXPECT_EQ(message, Quillory::NOT_INITIALIZED_ERROR);
    // No application yet: an ad answers false, an interstitial is refused, the window shows nothing.
    bool answered = true;
    // answered starts as true, so a false afterwards also proves that the handler ran.
    Quillory::ShowRewardedAd()->Done([&](const bool& watched) { answered = watched; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(Quillory::ShowInterstitial()->CurrentState(), PromiseState::Rejected);
    Quillory::OpenInterface();
    EXPECT_FALSE(Quillory::IsBannerShown().Value());
}

TEST_F(QuilloryTest, EveryThirdRewardedAnswerBringsAnInterstitial) {
    Boot();
    struct Case {
        bool adsRemoved;
        std::vector<int> interstitialsAfterEachAnswer;
    };
    for (const Case& c : {Case{false, {0, 0, 1, 1, 1, 2}}, Case{true, {0, 0, 0, 0, 0, 0}}}) {
        // Copies the flag into the callback, because the facade keeps the callback and asks it
        // later.
        Quillory::SetAdsRemoved([removed = c.adsRemoved] { return removed; });
        Ads().interstitials.clear();
        std::vector<int> answers;
        for (int i = 0; i < 6; i++) {
            std::optional<bool> answer;
            Quillory::ShowRewardedAd(std::nullopt, true)->Done([&](const bool& w) { answer = w; });
            Ads().rewarded.back()->Resolve(i % 2 == 0); // earned or not, every answer counts
            // The caller's answer may be held back until the interstitial closes, so it is closed
            // here before the answer is checked.
            if (!Ads().interstitials.empty() && Ads().interstitials.back()->IsPending())
                Ads().interstitials.back()->Resolve();
            // An optional without a value equals neither true nor false, so a missing answer fails
            // here instead of passing as "not earned".
            ASSERT_EQ(answer, i % 2 == 0) << i;
            answers.push_back(static_cast<int>(Ads().interstitials.size()));
        }
        EXPECT_EQ(answers, c.interstitialsAfterEachAnswer) << (c.adsRemoved ? "ads removed" : "ads on");
    }
    // Without the flag the counter is left alone.
    Ads().interstitials.clear();
    for (int i = 0; i < 4; i++) {
        Quillory::ShowRewardedAd("shop", false);
        Ads().rewarded.back()->Resolve(true);
    }
    EXPECT_TRUE(Ads().interstitials.empty());
    // A placement given by the caller reaches the ads module unchanged.
    EXPECT_EQ(Ads().placements.back(), "shop");
}

TEST_F(QuilloryTest, RefusedOffersCountTowardsAnInterstitial) {
    Boot();
    std::vector<std::string> outcomes;
    // Makes one refusal and notes how it ended. A promise settles one way, so each call adds a
    // single outcome, and a shown interstitial is closed so that "shown" can arrive.
    auto refuse = [&] {
        auto p = Quillory::ShowInterstitialAfterRewardedAdRefused();
        p->Done([&] { outcomes.push_back("shown"); });
        p->Catch([&](const Exception& e) { outcomes.push_back(ExceptionMessage(e)); });
        if (!Ads().interstitials.empty() && Ads().interstitials.back()->IsPending())
            Ads().interstitials.back()->Resolve();
    };
    refuse();
    refuse();
    refuse();
    // With a frequency of 2, the first refusal counts 1/2, the second shows an interstitial and
    // restarts the count, and the third reads 1/2 again.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Frequency counter is in progress. 1/2. Skipping...", "shown",
                                                  "Frequency counter is in progress. 1/2. Skipping..."}));
    // A frequency of 0 switches the interstitials off instead of showing one each time.
    Rules(3, 0);
    // The rewritten file would not be seen while the old asset is cached, so the cache is cleared
    // before the second boot.
    Resources::ClearCache();
    Quillory::ResetState(); // the settings are read once per run
    QuilloryApp::Unload();
    Boot();
    outcomes.clear();
    refuse();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Frequency counter is zero. Skipping..."}));
}

TEST_F(QuilloryTest, CustomRulesGoToListedCountriesOnly) {
    Rules(3, 2, "[DE, FR]");
    Boot();
    for (auto [country, custom] : {std::pair{"DE", true}, {"de", false}, {"", false}}) {
        // The country changes without a restart, so the rules are picked at the moment of the
        // call. The match is on exact case: "de" falls back to the default 3, as does an empty
        // country.
        Wallet().country = country;
        EXPECT_EQ(Quillory::GetInterstitialsConfig().adFrequencyAfterRewardedAd, custom ? 1 : 3) << country;
    }
}

TEST_F(QuilloryTest, SpendingTakesTheBalanceOnlyFromASuccess) {
    Boot();
    Wallet().credits.SetValue(10);
    struct Case {
        std::string answer;
        CloudScriptResponseCode code;
        bool spent;
        int balance;
    };
    // The refused answer carries a balance of 0 to show that it is ignored: the wallet stays at
    // 10. The last case sets 7 from the answer. Both kinds of failure resolve with false instead
    // of rejecting.
    for (const Case& c : {Case{R"({"code":400,"wallet":{"rubyCredits":0}})", CloudScriptResponseCode::OK, false, 10},
                          Case{"", CloudScriptResponseCode::NoInternet, false, 10},
                          Case{R"({"code":200,"wallet":{"rubyCredits":7}})", CloudScriptResponseCode::OK, true, 7}}) {
        Script().Answer("SpendGlimmets", c.answer, c.code);
        std::optional<bool> spent;
        Quillory::SpendGlimmets(3)->Done([&](const bool& s) { spent = s; });
        Script().Flush();
        EXPECT_EQ(spent, c.spent) << c.answer;
        EXPECT_EQ(Quillory::Glimmets().Value(), c.balance);
    }
    // The request travels as a JSON text.
    EXPECT_EQ(Script().LastArgs("SpendGlimmets").ToJson(), R"("{\"amount\":3}")");
}

TEST_F(QuilloryTest, LotteriesStartOnceAndRetryAFailedStart) {
    // There is no Boot here: starting the lottery brings up the application by itself. A second
    // Init during a pending start returns the same promise, so there is a single start.
    auto first = Lottery::Init();
    EXPECT_EQ(Lottery::Init(), first);
    // Before the start every getter throws the one not-initialized failure,
    // and so does a cooldown, which reads the daily lottery's clock.
    InstantLotteryState locked;
    // In seconds, chosen to lie 1060 s after the server time in the answer given further down.
    locked.unlockTimestamp = 1'800'000'060;
    for (auto use : std::vector<std::function<void()>>{[] { Lottery::Instant(); }, [] { Lottery::SlotMachine(); },
                                                       [&] { locked.GetCooldown(); }}) {
        // A try block instead of EXPECT_THROW, because the message matters too: it must be the
        // same for the getters and for the cooldown.
        try {
            use();
            ADD_FAILURE() << "no failure before the start";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), Lottery::NotInitializedException().what());
            EXPECT_STREQ(e.what(), "Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!");
        }
    }
    Settle(); // the back end answers nothing: the daily fetch fails
    EXPECT_EQ(first->CurrentState(), PromiseState::Rejected);
    EXPECT_FALSE(Lottery::Initialized());
    // Two calls to Init led to one request.
    EXPECT_EQ(Script().Count("GetInstantLotteries"), 1);

    Script().Answer("GetInstantLotteries", R"({"instantLotteries":[{"id":"fortune_wheel","attemptsMade":0}]})");
    Script().Answer("GetDailyLotteryData", R"({"nextRaffleTimestamp":1800000000,"now":1799999000})");
    // The failed start is not kept: a new call gets a new promise and asks the back end again.
    auto again = Lottery::Init();
    EXPECT_NE(again, first);
    Settle();
    EXPECT_EQ(again->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(Lottery::Initialized());
    EXPECT_EQ(Lottery::Instant().GetLotteries().size(), 1u);
    EXPECT_EQ(Lottery::Daily().Now(), 1'799'999'000);
    // 1,800,000,060 minus the answered "now" of 1,799,999,000 is 1060 s, given in ticks.
    EXPECT_EQ(locked.GetCooldown(), 1060 * WallClock::TicksPerSecond);
    locked.unlockTimestamp = 1'799'998'000; // passed: no cooldown
    // The unlock time lies 1000 s in the past, and the result stops at 0 instead of turning
    // negative.
    EXPECT_EQ(locked.GetCooldown(), 0);
}

// The daily answer of a start that was dropped while it travelled (a restart)
// must not mark the fresh state started, whose handlers do not exist yet.
TEST_F(QuilloryTest, AnAnswerToADroppedStartLeavesTheFreshStateUnstarted) {
    Boot();
    Script().Answer("GetInstantLotteries", R"({"instantLotteries":[{"id":"fortune_wheel","attemptsMade":0}]})");
    Script().Answer("GetDailyLotteryData", R"({"nextRaffleTimestamp":1800000000,"now":1799999000})");
    Lottery::Init();
    // One frame lets the start send its first request without delivering an answer; Settle would
    // have finished the whole start.
    Frames(1);
    ASSERT_EQ(Script().Count("GetInstantLotteries"), 1);
    // Only the instant lotteries are answered; the daily fetch they start stays in flight.
    for (int i = 0; i < 5 && Script().Count("GetDailyLotteryData") == 0; i++) {
        if (!Script().pending.empty()) {
            // Taken out of the queue before it runs, since the callback may add a request of its
            // own to pending.
            auto next = std::move(Script().pending.front());
            Script().pending.pop_front();
            next();
        }
        Frames(1);
    }
    // Guards the scenario itself: without a daily request in flight, the reset below would have
    // nothing to outrun.
    ASSERT_EQ(Script().Count("GetDailyLotteryData"), 1);
    Lottery::ResetState();
    // Delivers the late daily answer to the state that replaced the one it was meant for.
    Settle();
    EXPECT_FALSE(Lottery::Initialized());
    EXPECT_THROW(Lottery::Instant(), std::logic_error);
}

TEST_F(QuilloryTest, AQuestRowOffersAStepForOneAdAtATimeWhileItsQuestIsActive) {
    Boot();
    IProgressTracker& tracker = *QuilloryApp::Main().Progress();
    Object& row = Object::Create("Row");
    auto* view = row.Add<QuestView>();
    Object& watchAd = Object::Create("WatchAd", &row);
    auto* button = watchAd.Add<Button>();
    auto* offer = row.Add<CompleteQuestForAdButton>();
    // Wired by hand, as a scene would do it, before the first frame runs.
    offer->watchAdButton = Ref<Button>(button);
    auto config = tracker.GetQuestConfig("watch_reward");
    view->SetUp({config, tracker.FindQuestData("watch_reward"), ClaimAction{}});
    Frames(1);
    EXPECT_TRUE(watchAd.ActiveSelf());

    button->onClick.Raise();
    // The second click must not start another ad while the first promise is pending, which the
    // count of one below confirms.
    button->onClick.Raise(); // while the first ad runs
    ASSERT_EQ(Ads().rewarded.size(), 1u);
    EXPECT_EQ(Ads().placements.back(), "quests_window");
    Ads().rewarded[0]->Resolve(true);
    EXPECT_FALSE(offer->WatchingAd());
    EXPECT_EQ(tracker.GetQuestProgress("watch_reward").first, 1);
    EXPECT_EQ(std::get<1>(view->Value()), tracker.FindQuestData("watch_reward")); // the row was set up again

    // A new ad is possible because the first has ended, which shows that the guard is lifted after
    // an answer.
    button->onClick.Raise();
    Ads().rewarded[1]->Resolve(false); // not earned: no step
    EXPECT_EQ(tracker.GetQuestProgress("watch_reward").first, 1);

    auto quest = tracker.FindQuestData("watch_reward");
    // Changes the tracker's own record, so the row has to be set up again to take notice. The
    // unlock lies far ahead of 1000, the quest is no longer active and the offer is hidden.
    quest->unlockTimestamp = 1'000'000; // the fixture's clock stands at 1000
    view->SetUp({config, quest, ClaimAction{}});
    EXPECT_FALSE(watchAd.ActiveSelf()); // cooling down
}

} // namespace
} // namespace bm::test
