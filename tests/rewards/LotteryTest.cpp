#include "rewards/Lottery.h"

#include "RewardsDoubles.h"

#include <gtest/gtest.h>

using namespace bm;
using namespace bm::test;

namespace {

class LotteryTest : public ::testing::Test {
protected:
    FakeCloudScript script;
    FakeWallet wallet;
    LotteryConfig config;
    int64_t now = 1'800'000'000;
    std::unique_ptr<InstantLotteryHandler> instant;

    void SetUp() override {
        FromJson(config, R"({"instantLotteries":[
            {"id":"fortune_wheel","maximumAttempts":3,"condition":{"type":"","targetAmount":0}},
            {"id":"test","maximumAttempts":5,"condition":{"type":"enrollments","targetAmount":2}}]})");
        instant = std::make_unique<InstantLotteryHandler>(script, &wallet, config, [this] { return now; });
        script.Answer("GetInstantLotteries", R"({"instantLotteries":[
            {"attemptsMade":1,"unlockTimestamp":0,"id":"fortune_wheel","conditionCounter":0},
            {"attemptsMade":0,"unlockTimestamp":0,"id":"test","conditionCounter":1},
            {"attemptsMade":0,"unlockTimestamp":1800000060,"id":"unconfigured","conditionCounter":0}]})");
        instant->FetchLotteries();
        script.Flush();
    }
};

TEST_F(LotteryTest, StatesGiveAttemptsCooldownAndLocks) {
    ASSERT_EQ(instant->GetLotteries().size(), 3u);
    EXPECT_EQ(instant->GetLotteryAttemptsLeft("fortune_wheel"), 2);
    EXPECT_EQ(instant->GetLotteryAttemptsLeft("unconfigured"), 0);
    EXPECT_TRUE(instant->IsOnCooldown("unconfigured"));
    EXPECT_EQ(instant->GetLotteryCooldown("unconfigured"), 60 * WallClock::TicksPerSecond);
    std::pair<int32_t, int32_t> progress;
    EXPECT_TRUE(instant->IsLocked("test", progress));
    EXPECT_EQ(progress, std::pair(1, 2));
    // Reported by the back end, absent from the settings: open.
    EXPECT_FALSE(instant->IsLocked("unconfigured", progress));
    EXPECT_EQ(progress, std::pair(1, 1));
}

TEST_F(LotteryTest, AnEnrolmentTakesTheBackEndsStatesAndWallet) {
    script.Answer("EnrollInstantLottery", R"({"code":200,"error":"","reward":7,
        "state":{"attemptsMade":2,"unlockTimestamp":0,"id":"fortune_wheel","conditionCounter":0},
        "affectedLotteries":[{"attemptsMade":0,"unlockTimestamp":0,"id":"test","conditionCounter":2},
                             {"attemptsMade":0,"unlockTimestamp":0,"id":"never_listed","conditionCounter":9}],
        "wallet":{"rubyCredits":57}})");
    std::vector<std::string> changed;
    auto token = InstantLotteryHandler::OnInstantLotteryChanged().Subscribe(
        [&](const InstantLotteryState& s) { changed.push_back(s.id); });
    LotteryResult result;
    instant->Enroll("fortune_wheel")->Done([&](const LotteryResult& r) { result = r; });
    script.Flush();
    InstantLotteryHandler::OnInstantLotteryChanged().Unsubscribe(token);
    EXPECT_EQ(result.type, LotteryResultType::Success);
    EXPECT_EQ(result.rewardAmount, 7);
    EXPECT_EQ(wallet.credits.Value(), 57);
    EXPECT_EQ(changed, (std::vector<std::string>{"test", "fortune_wheel"}));
    EXPECT_EQ(instant->GetLotteries().size(), 3u);
    EXPECT_EQ(script.LastArgs("EnrollInstantLottery").AsString(), "fortune_wheel");
}

TEST_F(LotteryTest, EnrolmentFailuresRetryOnlyWhereTheyMayHelp) {
    struct Case {
        std::string json;
        CloudScriptResponseCode code;
        LotteryResultType type;
        int sent;
    } cases[] = {
        {"", CloudScriptResponseCode::NoInternet, LotteryResultType::ConnectionError, 1},
        {R"({"code":400,"error":"The lottery is locked"})", CloudScriptResponseCode::OK,
         LotteryResultType::InvalidRequest, 1},
        {"", CloudScriptResponseCode::ScriptException, LotteryResultType::UnknownError, 3},
    };
    for (auto& c : cases) {
        script.Answer("EnrollInstantLottery", c.json, c.code);
        int before = script.Count("EnrollInstantLottery");
        LotteryResult result;
        instant->Enroll("test")->Done([&](const LotteryResult& r) { result = r; });
        script.Flush();
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(script.Count("EnrollInstantLottery") - before, c.sent);
    }
}

TEST_F(LotteryTest, TheSlotMachineSendsOnlyBetsTheWalletCovers) {
    SlotMachineHandler slots(script, &wallet, config);
    wallet.credits.SetValue(20);
    SlotMachineResult result{true, 1, 1};
    slots.Spin(21)->Done([&](const SlotMachineResult& r) { result = r; });
    EXPECT_FALSE(result.success);
    EXPECT_EQ(script.Count("RollSlotMachine"), 0);
    script.Answer("RollSlotMachine", R"({"code":200,"reward":20,"multiplier":2.0,"wallet":{"rubyCredits":30}})");
    slots.Spin(10)->Done([&](const SlotMachineResult& r) { result = r; });
    script.Flush();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.reward, 20);
    EXPECT_EQ(wallet.credits.Value(), 30);
}

} // namespace
