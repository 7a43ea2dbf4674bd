/*
 * Runs the instant lottery, slot machine and daily lottery handlers against a scripted back end, a
 * fake wallet and clocks set by hand. Answer sets what a named call will return, the handler's
 * method sends the call, and Flush delivers the answer and runs the promise's callbacks, so
 * results are read after Flush. The handlers take states, tickets and balances from the answers,
 * and a refused answer leaves what they held before.
 */
#include "rewards/Lottery.h"

#include "RewardsDoubles.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace bm;
using namespace bm::test;

namespace {

// Starts with three lotteries in different standing: fortune_wheel has no condition to meet, test
// has 1 of the 2 enrolments it needs, and unconfigured is known to the back end alone and locked
// for another 60 seconds.
class LotteryTest : public ::testing::Test {
protected:
    FakeCloudScript script;
    FakeWallet wallet;
    LotteryConfig config;
    int64_t now = 1'800'000'000;
    // Comes after script, wallet and config because it keeps using them and must be destroyed
    // first.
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

TEST_F(LotteryTest, TitleDataAndAnswersWithNumbersBeyondTheirFieldsAreRefused) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // 10^15 once showed on the wheel as -1530494976.
    FakeCloudConfig titleData;
    // The valid 9 stands before the amount that doesn't fit. A load that wrote straight into
    // config would leave the 9 behind; the 3 checked below shows that nothing is taken before
    // everything has been read.
    titleData.json = R"({"instantLotteries":[{"id":"fortune_wheel","maximumAttempts":9,
        "possibleRewards":[{"amount":1000000000000000,"chance":1}]}]})";
    titleData.LoadConfig(config);
    ASSERT_EQ(config.instantLotteries.size(), 2u);
    EXPECT_EQ(config.instantLotteries[0].maximumAttempts, 3) << "refused whole: nothing of it was taken";
    EXPECT_TRUE(config.instantLotteries[0].possibleRewards.empty());

    // 4294967296 is 2^32, whose low 32 bits are all zero. Cut down to an int32 it would pass for 0
    // attempts made and give 3 left, so the 2 expected below tells a refusal from a silent cut.
    script.Answer("GetInstantLotteries", R"({"instantLotteries":[
        {"attemptsMade":4294967296,"unlockTimestamp":0,"id":"fortune_wheel","conditionCounter":0}]})");
    instant->FetchLotteries();
    script.Flush();
    Log::RemoveSink(sink);
    EXPECT_EQ(instant->GetLotteryAttemptsLeft("fortune_wheel"), 2) << "the last good answer stays";

    // Counts the lines that begin with one text and contain the other anywhere after that, which
    // leaves open what stands between them.
    auto logged = [&](const std::string& start, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(start, 0) == 0 && l.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(logged("Title data ", "refused: json: field 'amount': 1000000000000000 does not fit in Int32"), 1);
    EXPECT_EQ(logged("The answer to GetInstantLotteries refused: ", "field 'attemptsMade'"), 1);
}

TEST_F(LotteryTest, StatesGiveAttemptsCooldownAndLocks) {
    ASSERT_EQ(instant->GetLotteries().size(), 3u);
    EXPECT_EQ(instant->GetLotteryAttemptsLeft("fortune_wheel"), 2);
    // With no settings there is no maximum to subtract from, and the answer is 0 attempts.
    EXPECT_EQ(instant->GetLotteryAttemptsLeft("unconfigured"), 0);
    EXPECT_TRUE(instant->IsOnCooldown("unconfigured"));
    EXPECT_EQ(instant->GetLotteryCooldown("unconfigured"), 60 * WallClock::TicksPerSecond);
    // Filled by IsLocked with the count reached and the count needed. It is reused on purpose: the
    // second call must overwrite the 1 of 2 with 1 of 1, even though it reports no lock.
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
    // The event is static and outlives the test, while the callback writes to a local vector, so
    // the token is needed to unsubscribe before the test ends.
    auto token = InstantLotteryHandler::OnInstantLotteryChanged().Subscribe(
        [&](const InstantLotteryState& s) { changed.push_back(s.id); });
    LotteryResult result;
    instant->Enroll("fortune_wheel")->Done([&](const LotteryResult& r) { result = r; });
    script.Flush();
    InstantLotteryHandler::OnInstantLotteryChanged().Unsubscribe(token);
    EXPECT_EQ(result.type, LotteryResultType::Success);
    EXPECT_EQ(result.rewardAmount, 7);
    EXPECT_EQ(wallet.credits.Value(), 57);
    // The affected lotteries are announced first and the enrolled one last. never_listed was in no
    // earlier fetch, so it is neither announced nor added, and the list stays at three.
    EXPECT_EQ(changed, (std::vector<std::string>{"test", "fortune_wheel"}));
    EXPECT_EQ(instant->GetLotteries().size(), 3u);
    EXPECT_EQ(script.LastArgs("EnrollInstantLottery").AsString(), "fortune_wheel");
}

TEST_F(LotteryTest, EnrolmentFailuresRetryOnlyWhereTheyMayHelp) {
    // The last field counts the requests sent. A lost connection and a refusal by the back end end
    // the enrolment after one; a script exception is tried three times in all.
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
        // One prepared answer serves all the tries of a case, and a single Flush carries the
        // retries through to the end.
        script.Answer("EnrollInstantLottery", c.json, c.code);
        // The script counts calls over the whole test, so each case looks at the difference.
        int before = script.Count("EnrollInstantLottery");
        LotteryResult result;
        // SetUp left this lottery locked at 1 of 2, yet the request goes out: Enroll doesn't check
        // the lock itself but leaves the refusal to the back end.
        instant->Enroll("test")->Done([&](const LotteryResult& r) { result = r; });
        script.Flush();
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(script.Count("EnrollInstantLottery") - before, c.sent);
    }
}

TEST_F(LotteryTest, TheSlotMachineSendsOnlyBetsTheWalletCovers) {
    SlotMachineHandler slots(script, &wallet, config);
    wallet.credits.SetValue(20);
    // Starts as a success, so that the false below can come only from the callback.
    SlotMachineResult result{true, 1, 1};
    // 21 is more than the 20 in the wallet. The promise is settled without a request, which is why
    // no Flush is needed before the check.
    slots.Spin(21)->Done([&](const SlotMachineResult& r) { result = r; });
    EXPECT_FALSE(result.success);
    EXPECT_EQ(script.Count("RollSlotMachine"), 0);
    // The numbers fit a bet of 10 doubled: 20 - 10 + 20 = 30. The wallet takes the 30 from the
    // answer.
    script.Answer("RollSlotMachine", R"({"code":200,"reward":20,"multiplier":2.0,"wallet":{"rubyCredits":30}})");
    slots.Spin(10)->Done([&](const SlotMachineResult& r) { result = r; });
    script.Flush();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.reward, 20);
    EXPECT_EQ(wallet.credits.Value(), 30);
}

} // namespace

namespace {

// Covers the daily raffle, where the handler works out the back end's time itself. Serve sets the
// data, Fetch asks for it and delivers it; with two tickets allowed per raffle, a single ticket
// still leaves room for another.
class DailyLotteryTest : public ::testing::Test {
protected:
    FakeCloudScript script;
    FakeWallet wallet;
    LotteryConfig config;
    // Seconds on a local clock unrelated to the back end's. The handler uses only the difference
    // since the last answer, so the starting value doesn't matter.
    double realTime = 100;
    std::unique_ptr<DailyLotteryHandler> daily;

    void SetUp() override {
        config.dailyLottery.maximumTicketsPerRaffle = 2;
        daily = std::make_unique<DailyLotteryHandler>(script, &wallet, config, [this] { return realTime; });
    }
    /// The back end's data with its clock at 1'800'000'000 and the raffle `hoursAhead` away.
    void Serve(int hoursAhead, const std::string& tickets = "[]", bool ready = false) {
        // A negative hoursAhead puts the raffle in the past as seen from the answer's own clock.
        script.Answer("GetDailyLotteryData", fmt::format(R"({{"nextRaffleId":3,"tickets":{},"raffleHistory":[],
            "nextRaffleTimestamp":{},"rewardIsReady":{},"now":1800000000}})",
                                                         tickets, 1'800'000'000 + hoursAhead * 3600, ready));
    }
    // Also resolves when the handler still has current data and sends nothing, so a test that
    // needs a request has to check the script's count.
    PromiseState Fetch() {
        auto fetched = daily->FetchLotteryData();
        script.Flush();
        return fetched->CurrentState();
    }
};

TEST_F(DailyLotteryTest, TheClockRunsOnFromTheLastAnswerAndDataHoldsTillTheRaffle) {
    Serve(2);
    ASSERT_EQ(Fetch(), PromiseState::Resolved);
    realTime += 90.7;
    EXPECT_EQ(daily->Now(), 1'800'000'090); // elapsed seconds truncated
    // 7200 seconds to the raffle less the 90 elapsed leave 7110, given in ticks.
    EXPECT_EQ(daily->GetTimeTillNextRaffle(), (2 * 3600 - 90) * WallClock::TicksPerSecond);
    EXPECT_EQ(Fetch(), PromiseState::Resolved);
    EXPECT_EQ(script.Count("GetDailyLotteryData"), 1); // the cached data is current until the raffle

    script.Answer("GetDailyLotteryData", "", CloudScriptResponseCode::NoInternet);
    // More than three hours have now passed since the answer and the raffle was two hours off, so
    // the cached data no longer holds and the next fetch has to ask the back end.
    realTime += 3 * 3600;
    auto failed = daily->FetchLotteryData();
    std::string message;
    failed->Catch([&](const Exception& e) { message = ExceptionMessage(e); });
    script.Flush();
    EXPECT_EQ(message, "NoInternet");
}

TEST_F(DailyLotteryTest, StateFollowsTicketsAndAnIdleDayMovesTheRaffleOn) {
    struct Case {
        const char* name;
        int hoursAhead;
        const char* tickets;
        bool ready;
        DailyLotteryState state;
    };
    const char* one = R"([{"id":1,"numbers":[1,2,3,4]}])";
    const char* two = R"([{"id":1,"numbers":[1,2,3,4]},{"id":2,"numbers":[5,6,7,8]}])";
    // Before the raffle the number of tickets decides: one of two still accepts, two of two waits.
    // After it only the ready flag counts, so a drawn raffle without it keeps waiting.
    for (const Case& c : {Case{"one ticket", 5, one, false, DailyLotteryState::AcceptingTickets},
                          Case{"full", 5, two, false, DailyLotteryState::WaitingForRaffleResults},
                          Case{"drawn", -1, one, true, DailyLotteryState::ReadyToClaimReward},
                          Case{"drawn, not ready", -1, two, false, DailyLotteryState::WaitingForRaffleResults}}) {
        // Builds a new handler for each case. The old one would find its data current while the
        // raffle is five hours ahead, and would never ask for the next case's answer.
        SetUp();
        Serve(c.hoursAhead, c.tickets, c.ready);
        Fetch();
        EXPECT_EQ(daily->State(), c.state) << c.name;
    }
    SetUp();
    Serve(-30);
    Fetch();
    // State does more than read: with no tickets and the raffle past, each call moves the raffle
    // on by one day at most. From 30 hours ago it goes to -30 + 24 = -6 hours, then to 18 hours
    // ahead, where the third call leaves it.
    EXPECT_EQ(daily->State(), DailyLotteryState::AcceptingTickets);
    EXPECT_EQ(daily->GetTimeTillNextRaffle(), -6 * 3600 * WallClock::TicksPerSecond);
    daily->State();
    EXPECT_EQ(daily->GetTimeTillNextRaffle(), 18 * 3600 * WallClock::TicksPerSecond);
    daily->State();
    EXPECT_EQ(daily->GetTimeTillNextRaffle(), 18 * 3600 * WallClock::TicksPerSecond);
}

TEST_F(DailyLotteryTest, TicketsAndClaimsTakeTheBackEndsAnswer) {
    int updates = 0;
    daily->OnDataUdpated().Subscribe([&] { updates++; });
    EXPECT_TRUE(daily->GetCurrentTickets().empty()); // no data yet: logged, nothing yielded

    // The answer brings the ticket list and both times, so registering works without a fetch
    // before it.
    script.Answer("RegisterDailyLottery", R"({"code":200,"data":{"tickets":[{"id":9,"numbers":[3,1,4,15]}],
        "nextRaffleTimestamp":1800003600,"now":1800000000}})");
    bool registered = false;
    daily->RegisterTicket({3, 1, 4, 15})->Done([&] { registered = true; });
    script.Flush();
    EXPECT_TRUE(registered);
    // The ticket goes out with id 0; the 9 it has afterwards was given by the back end.
    EXPECT_EQ(script.LastArgs("RegisterDailyLottery").ToJson(), R"({"id":0,"numbers":[3,1,4,15]})");
    ASSERT_EQ(daily->GetCurrentTickets().size(), 1u);
    EXPECT_EQ(daily->GetAvaialbleTicketAmountLeft(), 1);

    script.Answer("RegisterDailyLottery", R"({"code":400,"error":"Ticket numbers are invalid"})");
    std::string refused;
    daily->RegisterTicket({1})->Catch([&](const Exception& e) { refused = ExceptionMessage(e); });
    script.Flush();
    EXPECT_EQ(refused, "Ticket numbers are invalid");
    EXPECT_EQ(daily->GetCurrentTickets().size(), 1u);

    // The ticket 3, 1, 4, 15 agrees with the raffle 3, 9, 4, 20 in its first and third number,
    // hence 2 guessed. The next raffle is 86400 seconds, one day, after the one drawn.
    script.Answer("ClaimDailyLotteryReward", R"({"code":200,"data":{"tickets":[],"nextRaffleTimestamp":1800090000,
        "now":1800004000},"totalReward":12,"ticketResults":[{"ticket":{"id":9,"numbers":[3,1,4,15]},
        "numbersGuessed":2,"reward":12}],"raffle":{"id":3,"numbers":[3,9,4,20],"timestamp":1800003600},
        "wallet":{"rubyCredits":112}})");
    DailyRaffleResult result;
    daily->ClaimReward()->Done([&](const DailyRaffleResult& r) { result = r; });
    script.Flush();
    EXPECT_EQ(result.TotalReward, 12);
    EXPECT_EQ(result.ActualNumbers, (std::vector<int32_t>{3, 9, 4, 20}));
    EXPECT_EQ(result.UnixTimestamp, 1'800'003'600);
    ASSERT_EQ(result.PlayerTickets.size(), 1u);
    EXPECT_EQ(wallet.credits.Value(), 112);
    // Each answer resets the clock: realTime hasn't moved, so the time is exactly the claim's now
    // and no longer the registration's.
    EXPECT_EQ(daily->Now(), 1'800'004'000);
    EXPECT_EQ(updates, 2); // a registration and a claim; the refusal changed nothing
}

} // namespace
