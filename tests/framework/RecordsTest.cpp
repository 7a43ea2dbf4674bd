/*
 * Pins down how big integers are shortened for display, packed into an int32 and saved as JSON,
 * and how quest and achievement records turn saved progress into a status. A config holds the
 * targets and rewards and a record holds what the player has done, so the status calls take both:
 * the tests build the pair, change fields and read the answer. In the quest test the order of
 * calls matters, because reading a status can itself change the record. JSON is compared as whole
 * text, so the order of the fields counts as much as their values.
 */
#include "FrameworkFixture.h"

#include "framework/contracts/ServiceModules.h"
#include "framework/contracts/SharedRecords.h"
#include "framework/util/BigNumber.h"

using namespace bm;

namespace {
class Records : public test::FrameworkFixture {};
// The parse result is dereferenced unchecked, so the text must be a valid integer.
BigInteger Big(const std::string& s) { return *BigInteger::Parse(s); }
} // namespace

// Digits are cut, not rounded: 1999 is 1,999 thousand and reads 1,99K. 1005 would give 1,00K, and
// decimals that are all zero are dropped, leaving 1K. The comma is the decimal mark, and
// two-letter names take over from T at 10^15.
TEST_F(Records, PrettyNumbersCutTwoDigitsAndCountGroups) {
    struct Case {
        const char* value;
        const char* text;
    };
    for (auto c : {Case{"0", "0"},
                   {"999", "999"},
                   {"1000", "1K"},
                   {"1005", "1K"},
                   {"1050", "1,05K"},
                   {"1234", "1,23K"},
                   {"1999", "1,99K"},
                   {"12345", "12,34K"},
                   {"123456", "123,45K"},
                   {"1000000", "1M"},
                   {"1234567", "1,23M"},
                   {"1000000000000", "1T"},
                   {"10000000000000", "10T"},
                   {"1000000000000000", "1ab"},
                   {"1000000000000000000", "1ac"},
                   // the sign stands in front of the magnitude's format
                   {"-123", "-123"},
                   {"-1234", "-1,23K"},
                   {"-123456", "-123,45K"}})
        EXPECT_EQ(BigNumberExtentions::ToPrettyString(Big(c.value)), c.text) << c.value;
    // Fits an argument that counts three-digit groups: 10^15 has 16 digits, so six groups and
    // "ab"; 24 names further on, 30 gives "az", and 31 carries into the first letter.
    EXPECT_EQ(BigNumberExtentions::GetStringModifier(30), "az");
    EXPECT_EQ(BigNumberExtentions::GetStringModifier(31), "ba");
}

// From 1000 up, the packed form is magnitude x 1000 plus the first three digits, and unpacking
// multiplies those digits by 10^magnitude. 12345 packs to 2123 and comes back as 123 x 10^2 =
// 12300. Smaller values stand for themselves, which is magnitude 0.
TEST_F(Records, CompressedScoresKeepThreeDigitsAndTheMagnitude) {
    struct Case {
        const char* value;
        int32_t packed;
        const char* back;
    };
    for (auto c : {Case{"5", 5, "5"},
                   {"99", 99, "99"},
                   {"100", 100, "100"},
                   {"999", 999, "999"},
                   {"1000", 1100, "1000"},
                   {"1234", 1123, "1230"},
                   {"9999", 1999, "9990"},
                   {"12345", 2123, "12300"},
                   {"1000000000", 7100, "1000000000"},
                   {"-5", -5, "-5"},
                   {"-10", 0, "0"}}) {
        EXPECT_EQ(BigNumberExtentions::ToCompressedInt(Big(c.value)), c.packed) << c.value;
        // The unpacked value prints as plain digits, 1000 and not 1K, unlike the
        // BigNumber::ToString call in the next test.
        EXPECT_EQ(BigNumber::FromCompressedInt(c.packed).ToString(), c.back) << c.value;
    }
}

TEST_F(Records, BigNumbersParseLazilyAndReportBadTextOnce) {
    BigNumber made(BigInteger(1234));
    EXPECT_EQ(made.ToString(), "1,23K");
    EXPECT_EQ(made, BigNumber(1234));
    // Saving keeps all four digits, so the cut made for display does not reach the stored value.
    EXPECT_EQ(Codec<BigNumber>::Save(made).ToJson(), R"({"stringValue":"1234"})");

    BigNumber bad;
    // Text that fails to parse on loading leaves the value at 0, and the read after it must not
    // log the parse error.
    Codec<BigNumber>::Load(bad, Node::ParseJson(R"({"stringValue":"12x"})"), nullptr);
    EXPECT_EQ(bad.Value(), BigInteger(0));
    EXPECT_FALSE(log.Has("Cannot parse big int"));

    // Text that was never parsed (set in place) is reported when first read.
    BigNumber unparsed = BigNumber::FromStoredText("9z");
    EXPECT_EQ(unparsed.Value(), BigInteger(0));
    // The second read gives 0 again but adds no log line, so the failed parse has to be remembered
    // after the first.
    EXPECT_EQ(unparsed.Value(), BigInteger(0));
    EXPECT_EQ(log.Count("Cannot parse big int 9z", LogLevel::Error), 1);
}

TEST_F(Records, QuestStatusFollowsClaimCooldownAndTarget) {
    QuestConfig config;
    config.id = "watch_reward";
    config.targetAmount = 3;
    config.repeatable = true;
    auto q = config.CreateQuest();
    EXPECT_EQ(q->id, "watch_reward");
    const int64_t now = 5000;
    EXPECT_EQ(q->GetStatus(config, now), ProgressItemStatus::Active);
    q->progress = 4;
    EXPECT_EQ(q->GetStatus(config, now), ProgressItemStatus::Completed);
    // 4 of 3 is above 1: progress past the target is not clamped.
    EXPECT_GT(q->GetProgressNormalized(config), 1.0f);
    q->rewardClaimed = true;
    EXPECT_EQ(q->GetStatus(config, now), ProgressItemStatus::Active); // once, and the claim is cleared
    EXPECT_FALSE(q->rewardClaimed);
    // Progress is still 4 of 3, so once the claim has been cleared the same record reads as
    // completed again.
    EXPECT_EQ(q->GetStatus(config, now), ProgressItemStatus::Completed);
    q->unlockTimestamp = now;
    EXPECT_EQ(q->GetStatus(config, now), ProgressItemStatus::OnCooldown); // the unlock second still cools down
    EXPECT_EQ(q->GetStatus(config, now + 1), ProgressItemStatus::Completed);
    config.repeatable = false;
    q->rewardClaimed = true;
    // The unlock time still equals now, so Rewarded shows that the claim on a quest that does not
    // repeat outranks the cooldown.
    EXPECT_EQ(q->GetStatus(config, now), ProgressItemStatus::Rewarded);
}

TEST_F(Records, AchievementsOutsideTheirStepsReadAsDone) {
    AchievementConfig config;
    config.id = "complete_level";
    // A step lists its reward, the progress it starts from and its target: 10 for going from 0 to
    // 5, then 20 for 5 to 15.
    config.steps = {{10, 0, 5}, {20, 5, 15}};
    auto a = config.CreateAchievement();
    EXPECT_EQ(a->GetStatus(config), ProgressItemStatus::Active);
    EXPECT_EQ(a->GetProgressNormalized(config), 0.0f);
    a->steps[0].progress = 5;
    EXPECT_EQ(a->GetStatus(config), ProgressItemStatus::Completed);
    EXPECT_EQ(a->GetReward(config), 10);
    a->steps[0].rewardClaimed = true;
    a->currentStep = 1;
    a->steps.push_back({false, 10});
    // Measured within the step, not from zero: (10 - 5) / (15 - 5) = 0.5.
    EXPECT_FLOAT_EQ(a->GetProgressNormalized(config), 0.5f);

    // Past the last step, before the first, or beyond the recorded steps (records come from the back end).
    for (int step : {2, -1, 7}) {
        a->currentStep = step;
        EXPECT_EQ(a->GetStatus(config), ProgressItemStatus::Rewarded) << step;
        // The last step's target fills both numbers, so a finished achievement shows as 15 of 15
        // whatever the index was.
        EXPECT_EQ(a->GetProgress(config), std::make_pair(15, 15)) << step;
        EXPECT_EQ(a->GetProgressNormalized(config), 1.0f);
        EXPECT_EQ(a->GetReward(config), 0);
        EXPECT_EQ(a->GetCurrentStep(), nullptr);
    }
    a->currentStep = 1;
    a->steps.pop_back(); // step 1 not recorded yet
    // The config knows step 1 but the record holds only step 0, so the index has to be checked
    // against both lists before a step is read.
    EXPECT_EQ(a->GetStatus(config), ProgressItemStatus::Rewarded);

    // Title data may send no steps at all: that reads as the one all-zero step.
    FromJson(config, R"({"steps":[]})");
    // The new record still gets one step, so index 0 exists. Its range runs from 0 to 0, and the
    // normalized progress must come out as 0 and not as a division by zero.
    auto fresh = config.CreateAchievement();
    EXPECT_EQ(fresh->steps.size(), 1u);
    EXPECT_EQ(fresh->GetProgress(config), std::make_pair(0, 0));
    EXPECT_EQ(fresh->GetProgressNormalized(config), 0.0f);
}

// A step before the current one that reached its target unclaimed takes over the status, progress
// and reward until it is claimed. WaitingStep gives the index of the earliest such step, or -1
// when there is none.
TEST_F(Records, AStepPassedUnclaimedWaitsUntilItIsPaid) {
    AchievementConfig config;
    config.steps = {{20, 0, 3}, {40, 3, 10}, {80, 10, 25}};
    config.allowOvershoot = true;
    AchievementData a;
    a.steps = {{false, 3}, {false, 10}, {false, 12}};
    a.currentStep = 2;
    struct Case {
        const char* name;
        bool claimed0, claimed1;
        ProgressItemStatus status;
        std::pair<int32_t, int32_t> progress;
        int32_t reward, waiting;
    };
    const Case cases[] = {
        {"both passed steps wait: the earliest first", false, false, ProgressItemStatus::Completed, {3, 3}, 20, 0},
        {"the second one waits", true, false, ProgressItemStatus::Completed, {10, 10}, 40, 1},
        {"none waits: the current step", true, true, ProgressItemStatus::Active, {12, 25}, 80, -1},
    };
    for (const Case& c : cases) {
        a.steps[0].rewardClaimed = c.claimed0;
        a.steps[1].rewardClaimed = c.claimed1;
        EXPECT_EQ(a.WaitingStep(config), c.waiting) << c.name;
        EXPECT_EQ(a.GetStatus(config), c.status) << c.name;
        // Progress is counted against the whole target, 12 of 25, and not from the step's start at
        // 10.
        EXPECT_EQ(a.GetProgress(config), c.progress) << c.name;
        EXPECT_EQ(a.GetReward(config), c.reward) << c.name;
    }
    // A step short of its target, or after the current one, does not wait.
    a.steps = {{true, 3}, {false, 9}, {false, 25}};
    a.currentStep = 1;
    EXPECT_EQ(a.WaitingStep(config), -1);
    EXPECT_EQ(a.GetStatus(config), ProgressItemStatus::Active);
}

TEST_F(Records, RecordsWriteTheirFieldsInDeclaredOrderBaseFirst) {
    QuestConfig q;
    q.id = "watch_reward";
    q.icon.SetPath("Sprites/Quests/watch_reward");
    // Fields that were not set are written too, as empty or zero values, so leaving one out of the
    // text would fail here.
    EXPECT_EQ(
        ToJson(q),
        R"({"id":"watch_reward","titleKey":"","descriptionKey":"","icon":{"Path":"Sprites/Quests/watch_reward"},"targetAmount":0,"autoStart":false,"questsToUnlock":[],"repeatable":false,"cooldownHours":0,"reward":0})");
    QuestData d;
    FromJson(d, R"({"progress":2})");
    d.id = "x";
    EXPECT_EQ(ToJson(d),
              R"({"unlockTimestamp":0,"id":"x","rewardClaimed":false,"progress":2,"completedTimesAmount":0})");
    AchievementData a;
    a.steps.push_back({true, 3});
    EXPECT_EQ(ToJson(a), R"({"steps":[{"rewardClaimed":true,"progress":3}],"currentStep":0,"id":""})");
    EXPECT_EQ(ToJson(Wallet{12, "DE"}), R"({"rubyCredits":12,"country":"DE"})");
    EXPECT_EQ(ToJson(CloudScriptResponse{200, ""}), R"({"code":200,"error":""})");
    EXPECT_EQ(ToString(CloudScriptResponseCode::NotLoggedIn), "NotLoggedIn");
    EXPECT_EQ(ToString(ProgressItemStatus::OnCooldown), "OnCooldown");
}

TEST_F(Records, QuestStatusReadsTheRunningApplicationsClock) {
    QuestConfig config;
    config.targetAmount = 1;
    QuestData q;
    // An hour ahead is far more than the test takes, so the cooldown cannot run out before the
    // status is read.
    q.unlockTimestamp = WallClock::UnixSeconds() + 3600; // no application: the wall clock decides
    EXPECT_EQ(q.GetStatus(config), ProgressItemStatus::OnCooldown);
}
