/*
 * Takes the fortune wheel from its slot layout to a finished spin, against scripted ads, a
 * scripted back end and a clock set by hand. The first tests call the layout functions alone; the
 * others use the fixture, which hands the window a lottery handler through UseLottery. A spin
 * keeps a fixed order: the tap asks for a rewarded ad, its outcome brings an interstitial, a
 * watched ad leads to an enrolment, and Flush delivers the answer with the prize. Frames turn the
 * wheel, so a test must run them before it checks where a spin ended.
 */
#include "WindowsFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

using namespace bm;
using namespace bm::test;

namespace {

TEST(WheelRules, SlotAmountsCountTheConsolationPrizesRoundAfterTheFirstPrize) {
    InstantLotteryConfig c;
    c.id = "fortune_wheel";
    c.possibleRewards = {{100, 5}};
    c.minConsolatoryPrize = 1;
    c.maxConsolatoryPrize = 3;
    // Slot 0 takes the first prize and slot k the amount 1 + (k - 1) % 3, so slot 7 starts the
    // third round with 1 again.
    EXPECT_EQ(WheelAmounts(&c, 8), (std::vector<int>{100, 1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(WheelAmounts(&c, 1), (std::vector<int>{100}));
    // Settings the wheel cannot use give no slots and say why.
    InstantLotteryConfig noPrizes = c, upsideDown = c;
    noPrizes.possibleRewards.clear();
    // A minimum of 4 over a maximum of 3 leaves no consolation amount to count through.
    upsideDown.minConsolatoryPrize = 4;
    for (const InstantLotteryConfig* bad : std::vector<const InstantLotteryConfig*>{nullptr, &noPrizes, &upsideDown}) {
        std::string error;
        EXPECT_TRUE(WheelAmounts(bad, 8, &error).empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(WheelRules, SlotsSitAtTheHalfStepAndThenEveryStep) {
    std::vector<float> angles;
    for (int k = 0; k < 8; k++) angles.push_back(WheelSlotAngle(k, 8));
    // The step is 360 / 8 = 45 degrees and the half step 22.5; the fraction is dropped, so slot 1
    // sits at 67 and not at 67.5.
    EXPECT_EQ(angles, (std::vector<float>{22, 67, 112, 157, 202, 247, 292, 337}));
}

class Wheel : public RewardsWindowsFixture {
protected:
    FakeCloudScript script;
    LotteryConfig config;
    int64_t now = 1'800'000'000;
    // Declared after script and config, which the handler goes on using, so that it is destroyed
    // before them.
    std::unique_ptr<InstantLotteryHandler> instant;
    bool started = true;
    int inits = 0;

    void SetUp() override {
        RewardsWindowsFixture::SetUp();
        // The consolation amounts 5 to 11 are seven values and fill the seven slots beside the
        // 100. No amount appears twice, so a prize points to exactly one slot.
        FromJson(config, R"({"instantLotteries":[{"id":"fortune_wheel","maximumAttempts":3,
            "possibleRewards":[{"amount":100,"chance":5}],"minConsolatoryPrize":5,"maxConsolatoryPrize":11}]})");
        instant = std::make_unique<InstantLotteryHandler>(script, &wallet, config, [this] { return now; });
        States(1, 0);
        // The callbacks capture this fixture, so SetUp must install its own set for every test
        // before a window is opened. The window reads started and instant through them at the time
        // it asks, which lets a test change either later.
        FortuneWheelWindow::UseLottery({[this] {
                                            inits++;
                                            return Promise<>::Resolved();
                                        },
                                        [this] { return started; }, [this] { return instant.get(); }});
    }
    // Replaces what the handler knows: the answer is queued, fetched and delivered before this
    // returns. The doubled braces are fmt's escape for single ones in the JSON.
    void States(int attemptsMade, int64_t unlock) {
        script.Answer("GetInstantLotteries", fmt::format(R"({{"instantLotteries":[{{"attemptsMade":{},
            "unlockTimestamp":{},"id":"fortune_wheel","conditionCounter":0}}]}})",
                                                         attemptsMade, unlock));
        instant->FetchLotteries();
        script.Flush();
    }
    // Only prepares the answer to the next enrolment; nothing is sent here. It reports 2 attempts
    // made and a balance of 57 whatever the reward, and a code other than 200 makes the enrolment
    // fail.
    void Prize(int reward, int code = 200) {
        script.Answer("EnrollInstantLottery", fmt::format(R"({{"code":{},"error":"","reward":{},
            "state":{{"attemptsMade":2,"unlockTimestamp":0,"id":"fortune_wheel","conditionCounter":0}},
            "wallet":{{"rubyCredits":57}}}})",
                                                          code, reward));
    }
    FortuneWheelWindow& W() { return Win<FortuneWheelWindow>(); }
    void Open() {
        ModulesUp();
        FortuneWheelWindow::Open();
        Settle(*manager);
        Frames(2);
    }
    /// Taps spin, watches the ad, and lets the back end answer.
    /// Answers the spin's rewarded ad, then its interstitial.
    void WatchAd(bool earned) {
        // No frame runs between the two ads: the interstitial has to be requested while the
        // rewarded ad's promise resolves, earned or not. The newest entry is answered each time,
        // since the lists keep the ads of earlier spins.
        ASSERT_FALSE(ads.rewarded.empty());
        ads.rewarded.back()->Resolve(earned);
        ASSERT_FALSE(ads.interstitials.empty());
        ads.interstitials.back()->Resolve();
    }
    // The tests that call this set the answer with Prize first. The frames between the ads and
    // Flush make the back end answer later than the ads do.
    void Spin() {
        W().OnSpinClick();
        WatchAd(true);
        Frames(2);
        script.Flush();
    }
    // The limit of 2000 frames turns a wheel that never stops into a failed check instead of an
    // endless loop.
    void SpinToTheEnd() {
        for (int i = 0; i < 2000 && W().Spinning(); i++) Frames(1);
        ASSERT_FALSE(W().Spinning());
    }
    // Two different things take the button away: a cooldown or missing slots hide it, while a
    // running spin leaves it visible but not interactable.
    bool SpinUsable() { return W().spinButton->GetObject().ActiveSelf() && W().spinButton->interactable; }
    bool Closable() { return W().closeButton->GetObject().ActiveSelf(); }
};

TEST_F(Wheel, DrawsEightSlotsWithTheSettingsAmountsAndTheAttemptsUsed) {
    Open();
    std::vector<int> amounts = W().Amounts();
    // Sorted, so that the check holds whichever slot each amount is in.
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 100}));
    auto slots = W().rewardSet->GetActiveElements<FortuneWheelReward>();
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_NEAR(slots[3]->GetTransform().LocalEulerAngles().z, 157, 0.01);
    EXPECT_EQ(slots[0]->rewardAmount->text, std::to_string(W().Amounts()[0]));
    EXPECT_EQ(W().limitText->text, "1/3");
    EXPECT_TRUE(SpinUsable());
    EXPECT_FALSE(W().cooldownText->GetObject().ActiveSelf());
    Shot("rewards_wheel");
    Shot("rewards_wheel_432", {432, 960});
}

TEST_F(Wheel, ASpinComesToRestOnTheSlotThatShowsThePrize) {
    // A balance of 10 plus the prize of 7 would be 17; the 57 expected below shows that the window
    // displays the back end's balance and adds nothing up itself.
    wallet.credits.SetValue(10);
    Open();
    Prize(7);
    W().OnSpinClick();
    W().OnSpinClick(); // a second tap during the ad does nothing
    EXPECT_FALSE(W().spinButton->interactable);
    EXPECT_EQ(ads.rewarded.size(), 1u);
    WatchAd(true);
    Frames(2);
    EXPECT_FALSE(Closable());
    script.Flush();
    EXPECT_EQ(script.Count("EnrollInstantLottery"), 1);
    SpinToTheEnd();
    const auto& amounts = W().Amounts();
    // The winning slot's place gives the angle at which the wheel must stop. With the 7 in slot 2,
    // the slot sits at 22.5 + 2 * 45 = 112.5 degrees, so the wheel has to rest above 232.5 and at
    // most at 247.5.
    int index = static_cast<int>(std::find(amounts.begin(), amounts.end(), 7) - amounts.begin());
    // Less than one step's turn short of a whole turn past the winning slot.
    float past = W().Angle() + (22.5f + 45.0f * static_cast<float>(index));
    EXPECT_GT(past, 345);
    EXPECT_LE(past, 360);
    EXPECT_TRUE(SpinUsable());
    EXPECT_TRUE(Closable());
    EXPECT_EQ(W().glimmetsText->text, "57");
    EXPECT_EQ(W().limitText->text, "2/3");
}

TEST_F(Wheel, ASpinEndsAlsoWithAZeroPrizeOrOneThatNoSlotShows) {
    // The slots show 5 to 11 and 100, so neither prize has a slot to stop on. The spin must still
    // end and give back both buttons, or the player would be stuck in the window.
    for (int prize : {0, 999}) {
        SCOPED_TRACE(prize);
        Open();
        Prize(prize);
        Spin();
        SpinToTheEnd();
        EXPECT_TRUE(SpinUsable());
        EXPECT_TRUE(Closable());
        W().Hide();
        Settle(*manager);
    }
}

TEST_F(Wheel, AnUnwatchedAdSendsNoEnrolment) {
    Open();
    W().OnSpinClick();
    WatchAd(false); // the interstitial is still offered
    // Spin flushes the enrolment after two frames; five without one show that it isn't merely
    // late.
    Frames(5);
    EXPECT_EQ(script.Count("EnrollInstantLottery"), 0);
    EXPECT_FALSE(W().Spinning());
    EXPECT_TRUE(SpinUsable());
}

TEST_F(Wheel, AFailedEnrolmentStopsTheSpinEvenInAWindowThatStaysAlive) {
    // A window kept alive still exists after it is hidden, so a spin left running could go on
    // turning it. The angle is therefore compared over 30 frames after the failure.
    for (bool keepAlive : {false, true}) {
        SCOPED_TRACE(keepAlive);
        W().keepAlive = keepAlive;
        Open();
        Prize(0, 500);
        Spin();
        Settle(*manager);
        EXPECT_FALSE(W().Spinning());
        EXPECT_FALSE(W().IsShown());
        EXPECT_TRUE(Win<PopUpWindow>().IsShown());
        float angle = W().Angle();
        Frames(30);
        EXPECT_EQ(W().Angle(), angle);
        Win<PopUpWindow>().Hide();
        Settle(*manager);
    }
}

TEST_F(Wheel, SettingsTheWheelCannotUseLeaveItWithoutSlotsButClosable) {
    // Three ways to get no slots: no wheel in the settings, a wheel without prizes, and a
    // consolation minimum of 9 over a maximum of 2.
    for (const char* json :
         {R"({"instantLotteries":[]})", R"({"instantLotteries":[{"id":"fortune_wheel","maximumAttempts":3}]})",
          R"({"instantLotteries":[{"id":"fortune_wheel","maximumAttempts":3,
                                 "possibleRewards":[{"amount":100}],"minConsolatoryPrize":9,"maxConsolatoryPrize":2}]})"}) {
        SCOPED_TRACE(json);
        // The handler was built in SetUp and is not rebuilt, so the case works only because the
        // handler sees changes made to this config.
        config.instantLotteries.clear();
        FromJson(config, json);
        Open();
        EXPECT_EQ(W().rewardSet->ActiveElementsCount(), 0);
        EXPECT_FALSE(W().spinButton->GetObject().ActiveSelf());
        EXPECT_TRUE(Closable());
        // Calls the handler of the hidden button directly: without slots even that must not ask
        // for an ad.
        W().OnSpinClick();
        EXPECT_TRUE(ads.rewarded.empty());
        W().Hide();
        Settle(*manager);
    }
}

TEST_F(Wheel, AShowThatCannotStartTheLotteriesSaysWhy) {
    started = false;
    FortuneWheelWindow::UseLottery(
        {[] { return Promise<>::Rejected(MakeException("the rewards client did not start: NoInternet")); },
         [this] { return started; }, [this] { return instant.get(); }});
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Open();
    // The sink writes to the local lines by reference, so it has to go before they do.
    Log::RemoveSink(sink);
    EXPECT_TRUE(W().loadingState->ActiveSelf());
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "The fortune wheel cannot load its lotteries: the rewards client did not start: NoInternet"),
              1);
}

TEST_F(Wheel, LotteriesThatFailedToStartAreTriedAgainAtEveryShow) {
    started = false;
    Open();
    EXPECT_TRUE(W().loadingState->ActiveSelf());
    EXPECT_FALSE(W().readyState->ActiveSelf());
    // Counted from here, so that only the second show's attempt matters and not how often the
    // first one tried.
    int before = inits;
    W().Hide();
    Settle(*manager);
    FortuneWheelWindow::Open();
    Settle(*manager);
    EXPECT_EQ(inits, before + 1);
    // No new show follows: the open window notices by itself, within two frames, that the
    // lotteries have started.
    started = true;
    Frames(2);
    EXPECT_TRUE(W().readyState->ActiveSelf());
    EXPECT_EQ(W().rewardSet->ActiveElementsCount(), 8);
}

TEST_F(Wheel, APauseRemindsOfTheWheelOnlyForACooldownOverAMinute) {
    NotificationsProbe notifications;
    core.modules.push_back(&notifications);
    Open();
    // The limit is exclusive: 60 seconds schedule nothing, 61 schedule one reminder, due after the
    // full cooldown.
    for (auto [seconds, expected] : {std::pair{60, 0u}, std::pair{61, 1u}}) {
        States(3, now + seconds);
        notifications.scheduled.clear();
        boot.paused.Raise();
        ASSERT_EQ(notifications.scheduled.size(), expected);
        if (expected) {
            EXPECT_EQ(notifications.scheduled[0], std::pair(std::string("fortune_wheel_notification"), int64_t{61}));
        }
    }
    // The window shows the cooldown instead of the spin button.
    W().Hide();
    Settle(*manager);
    FortuneWheelWindow::Open();
    Settle(*manager);
    Frames(2);
    EXPECT_TRUE(W().cooldownText->GetObject().ActiveSelf());
    EXPECT_FALSE(W().spinButton->GetObject().ActiveSelf());
    Shot("rewards_wheel_cooldown");
}

TEST_F(Wheel, TheMenuButtonCountsDownAndClearsWhenTheWheelIsFree) {
    States(3, now + 2);
    ModulesUp();
    Object& o = Object::Create("Wheel");
    o.Add<RectTransform>();
    Object& label = Object::Create("Cooldown", &o);
    label.Add<RectTransform>();
    auto* button = o.Add<ShowFortuneWheelButton>();
    button->cooldownText = label.Add<Text>();
    button->StartCooldown();
    Frames(1);
    EXPECT_EQ(button->cooldownText->text, "00:02");
    // The frames don't move this clock. The unlock time is reached by hand, and the frames then
    // give the countdown time to look at it again and clear its text.
    now += 2;
    Frames(70);
    EXPECT_EQ(button->cooldownText->text, "");
}

} // namespace
