/*
 * Checks the server's reward functions at two levels. Fixture tests call a function by name inside
 * a database transaction, for one player holding 50 credits, while the last test sends the same
 * calls as HTTP requests from many threads. Both work on a temporary copy of the title data, and
 * the fixture also has its own clock. A claim answers with an updated record, which several tests
 * send back as the next claim. Credits, stored progress and the clock therefore carry over from
 * one step to the next within a test, and the order of its calls matters.
 */
#include "HttpProbe.h"
#include "standin/BackendContent.h"
#include "standin/BackendDb.h"
#include "standin/LocalBackend.h"
#include "standin/ServerFunctions.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <thread>

using namespace bm;
namespace fs = std::filesystem;

namespace {

// Replaces whatever the file held before. The stream is a temporary that closes at the end of its
// statement, so the text is written out before a following call reads the file.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

Node ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Node::ParseJson(text.str(), file.string());
}

// The game's title data, with the sample program's quest, achievement and
// lotteries added to its own: the game offers no quest that pays only once,
// nor an achievement with a last step to finish, nor a locked lottery.
void CopyTitleData(const fs::path& to) {
    // ASSERT_TRUE returns from the function it stands in, which is why this helper has to stay
    // void.
    fs::path real = BackendContent::FindDefault();
    ASSERT_TRUE(fs::is_directory(real / "TitleData"));
    fs::create_directories(to);
    // Takes the files directly in TitleData and does not descend into subfolders. copy_file
    // without options fails on an existing target, so the destination must be a fresh folder.
    for (const auto& entry : fs::directory_iterator(real / "TitleData"))
        fs::copy_file(entry.path(), to / entry.path().filename());
    // Read from the copy and written back to the copy, so the real title data stays unchanged. The
    // sample's items go at the end of the game's own lists, and both lists must already exist in
    // the game's file because Find's result is used directly.
    Node tracker = ReadJson(to / "ProgressTrackerConfig.json");
    Node sample = ReadJson(real / "ExampleTitleData/ProgressTrackerConfig.json");
    for (const char* list : {"quests", "achievements"})
        for (const Node& item : sample[list].Items()) tracker.Find(list)->Push(item);
    Write(to / "ProgressTrackerConfig.json", tracker.ToJson());
    // The sample's lotteries come as a whole entry of their own, the wheel's among them.
    fs::copy_file(real / "ExampleTitleData/LotteryConfig.json", to / "LotteryConfig.json",
                  fs::copy_options::overwrite_existing);
}

// The server functions called directly, on a real database, with the game's
// own title data (and the sample's quests) and a clock the test sets.
class RewardsFunctionsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so each gets its own random folder
    // and tests running side by side don't share files.
    fs::path root = fs::temp_directory_path() / ("rewards-test-" + std::to_string(std::random_device{}()));
    std::unique_ptr<BackendDb> db;
    std::unique_ptr<BackendContent> content;
    // In seconds. Call hands over the current value, so a change takes effect from the next call.
    // The "cooling" case in RefusedClaimsPayNothing is written as exactly one second after this
    // start; change the two together.
    int64_t now = 1'800'000'000;

    // The copy comes first: it creates the root folder, in which the database file is then opened.
    // The 50 credits given to P1 are the base of the balances expected in the fixture's tests.
    void SetUp() override {
        CopyTitleData(root / "content/TitleData");
        content = std::make_unique<BackendContent>(root / "content");
        db = std::make_unique<BackendDb>((root / "backend.sqlite").string());
        db->Query("INSERT INTO players (id, credits, created, last_login) VALUES ('P1', ?1, 0, 0)")
            .Bind(int64_t{50})
            .Run();
    }
    void TearDown() override {
        // The database is closed before its folder goes, since some platforms refuse to delete a
        // file that is still open.
        db.reset();
        fs::remove_all(root);
    }
    // Replaces one title-data entry, as an operator would.
    void TitleData(const std::string& key, const std::string& json) {
        // The whole entry is replaced, not merged: after a new LotteryConfig, sections left out of
        // the JSON are gone for the rest of the test. Tests call this after SetUp and expect the
        // next Call to see the new text through the same BackendContent.
        Write(root / "content/TitleData" / (key + ".json"), json);
    }
    // Runs the function as one transaction with a new context each time. The lambda stores its
    // answer in an outer variable because the answer is needed after the transaction has ended.
    Node Call(const std::string& name, const Node& parameter = Node()) {
        Node result;
        db->InTransaction([&] {
            CallContext c{*db, *content, "P1", now};
            result = ServerFunctions().at(name)(c, parameter);
        });
        return result;
    }
    static Node Json(const std::string& text) { return Node::ParseJson(text, "test"); }
    // Reads the table itself, so a test can compare what was really stored with the wallet that an
    // answer reports.
    int64_t Balance() {
        auto q = db->Query("SELECT credits FROM players WHERE id = 'P1'");
        EXPECT_TRUE(q.Step());
        return q.Int(0);
    }
    // Wraps a record in the request form a claim expects. The claim reads the record from "data";
    // a request with "data" alone is accepted too, as the repeatable quest test shows.
    static Node ClaimOf(const std::string& json) {
        Node request = Node::MakeMap();
        request.Set("data", Json(json));
        request.Set("version", 14);
        request.Set("bundle", "com.brindlemoor.game");
        return request;
    }
};

// The quest needs 3 progress and pays 25, so the balance goes 50, 75, 100. The upload pays nothing
// by itself, even though it reports a completed quest.
TEST_F(RewardsFunctionsTest, ARepeatableQuestPaysOncePerCompletionAndCoolsDown) {
    Node upload = Json(R"({"achievements":[],"quests":[{"unlockTimestamp":0,"id":"watch_reward","rewardClaimed":false,
        "progress":3,"completedTimesAmount":0}],"totalProgress":13,"md5":"x","bundle":"b","version":14})");
    EXPECT_EQ(Call("UploadProgress", upload)["code"].AsInt(), 200);
    EXPECT_EQ(Call("GetProgressSummary")["totalProgress"].AsInt(), 13);

    std::string done = R"({"unlockTimestamp":0,"id":"watch_reward","rewardClaimed":false,"progress":3,
        "completedTimesAmount":0})";
    // One short of the 3 needed, so this is refused before anything has been paid.
    EXPECT_EQ(Call("ClaimQuestReward", ClaimOf(R"({"id":"watch_reward","progress":2})"))["code"].AsInt(), 400);
    Node paid = Call("ClaimQuestReward", ClaimOf(done));
    ASSERT_EQ(paid["code"].AsInt(), 200) << paid.ToJson();
    EXPECT_EQ(paid["wallet"]["rubyCredits"].AsInt(), 75);
    EXPECT_EQ(paid["quest"]["progress"].AsInt(), 0);
    EXPECT_EQ(paid["quest"]["completedTimesAmount"].AsInt(), 1);
    EXPECT_FALSE(paid["quest"]["rewardClaimed"].AsBool());
    // The cooldown runs from the moment of the claim, four hours here.
    EXPECT_EQ(paid["quest"]["unlockTimestamp"].AsInt(), now + 4 * 3600);

    // The old record sent again, now and after the cooldown: never paid twice.
    EXPECT_EQ(Call("ClaimQuestReward", ClaimOf(done))["code"].AsInt(), 400);
    // Five hours on, the four-hour cooldown is over, so this refusal must come from the record
    // being older than the one already paid.
    now += 5 * 3600;
    EXPECT_EQ(Call("ClaimQuestReward", ClaimOf(done))["code"].AsInt(), 400);
    // The new record, completed again while still cooling and after it.
    Node again = paid["quest"];
    again.Set("progress", 3);
    // Goes back to three hours after the first claim, one hour before the unlock. The same request
    // is then sent at five hours, so the clock alone decides between 400 and 200.
    now -= 2 * 3600;
    Node early = Node::MakeMap();
    early.Set("data", again);
    EXPECT_EQ(Call("ClaimQuestReward", early)["code"].AsInt(), 400);
    now += 2 * 3600;
    EXPECT_EQ(Call("ClaimQuestReward", early)["code"].AsInt(), 200);
    EXPECT_EQ(Balance(), 100);

    // The stored copy follows the claims, with a total and checksum of its own.
    Node stored = Call("GetProgress");
    EXPECT_EQ(stored["quests"][0]["completedTimesAmount"].AsInt(), 2);
    // Progress 0, plus two completions of 3, plus 10 gives 16. The upload said 13, so the total
    // must have been worked out again after the claims.
    EXPECT_EQ(stored["totalProgress"].AsInt(), 0 + 2 * 3 + 10);
    // Sixteen bytes in Base64 take 24 characters, where hex would take 32. The uploaded "x" would
    // fail here, so the checksum has to be a new one.
    EXPECT_EQ(stored["md5"].AsString().size(), 24u);
    EXPECT_EQ(Call("GetProgressSummary")["md5"].AsString(), stored["md5"].AsString());
}

TEST_F(RewardsFunctionsTest, RefusedClaimsPayNothing) {
    // Every record is refused for a reason of its own, and nothing has been paid yet, so "claimed
    // already" rests on the flag in the record itself. The last one puts a plain string where a
    // map belongs.
    struct Case {
        const char* name;
        const char* record;
    } cases[] = {
        {"unknown quest", R"({"id":"nope","progress":99})"},
        {"not complete", R"({"id":"test_quest","progress":1})"},
        {"claimed already", R"({"id":"test_quest","progress":2,"rewardClaimed":true})"},
        {"cooling", R"({"id":"watch_reward","progress":3,"unlockTimestamp":1800000001})"},
        {"not a record", R"("test_quest")"},
    };
    for (const Case& c : cases) {
        Node answer = Call("ClaimQuestReward", ClaimOf(c.record));
        EXPECT_EQ(answer["code"].AsInt(), 400) << c.name;
        // A refusal still carries the wallet, with the balance unchanged.
        EXPECT_EQ(answer["wallet"]["rubyCredits"].AsInt(), 50) << c.name;
    }
    // A quest that is not repeatable pays once, whatever record comes next.
    EXPECT_EQ(
        Call("ClaimQuestReward", ClaimOf(R"({"id":"test_quest","progress":2})"))["quest"]["rewardClaimed"].AsBool(),
        true);
    // This record doesn't say that it was claimed, so the refusal has to come from what the server
    // stored at the payment before. The quest pays 5, hence 55.
    EXPECT_EQ(Call("ClaimQuestReward", ClaimOf(R"({"id":"test_quest","progress":2})"))["code"].AsInt(), 400);
    EXPECT_EQ(Balance(), 55);
}

TEST_F(RewardsFunctionsTest, AnAchievementClaimPaysTheEarliestWaitingStepAndOpensTheNext) {
    // Progress carried past step 0 unclaimed into step 1, which is done too:
    // each claim pays one step, the earliest first.
    std::string record = R"({"steps":[{"rewardClaimed":false,"progress":3},{"rewardClaimed":false,"progress":10}],
        "currentStep":1,"id":"complete_level"})";
    Node first = Call("ClaimAchievementReward", ClaimOf(record));
    ASSERT_EQ(first["code"].AsInt(), 200) << first.ToJson();
    EXPECT_EQ(first["wallet"]["rubyCredits"].AsInt(), 50 + 20);
    // Stays at 1: the record had already moved on, and paying the step behind it opens nothing
    // new.
    EXPECT_EQ(first["achievement"]["currentStep"].AsInt(), 1);
    EXPECT_TRUE(first["achievement"]["steps"][0]["rewardClaimed"].AsBool());
    EXPECT_FALSE(first["achievement"]["steps"][1]["rewardClaimed"].AsBool());

    // The server's own answer goes back as the next claim. With step 0 now marked as claimed, the
    // earliest waiting step is step 1, which pays 40.
    Node second = Call("ClaimAchievementReward", ClaimOf(first["achievement"].ToJson()));
    ASSERT_EQ(second["code"].AsInt(), 200) << second.ToJson();
    EXPECT_EQ(second["wallet"]["rubyCredits"].AsInt(), 50 + 20 + 40);
    const Node& a = second["achievement"];
    // Paying the current step moves the record on and appends a third step to the two it had.
    EXPECT_EQ(a["currentStep"].AsInt(), 2);
    ASSERT_EQ(a["steps"].Size(), 3u);
    EXPECT_TRUE(a["steps"][1]["rewardClaimed"].AsBool());
    EXPECT_EQ(a["steps"][2]["progress"].AsInt(), 10); // the next step's start amount
    // The first record again, and step 0 alone sent late, are behind what was paid.
    EXPECT_EQ(Call("ClaimAchievementReward", ClaimOf(record))["code"].AsInt(), 400);
    EXPECT_EQ(
        Call("ClaimAchievementReward",
             ClaimOf(
                 R"({"steps":[{"rewardClaimed":false,"progress":3}],"currentStep":0,"id":"complete_level"})"))["code"]
            .AsInt(),
        400);
    // The last step leaves no step open.
    Node before = Call("ClaimAchievementReward",
                       ClaimOf(R"({"steps":[{"progress":5},{"progress":5}],"currentStep":1,"id":"test_achievement"})"));
    // These steps carry no rewardClaimed flag and count as unclaimed. The first claim pays step 0,
    // the second pays step 1.
    ASSERT_EQ(before["code"].AsInt(), 200) << before.ToJson();
    Node last = Call("ClaimAchievementReward", ClaimOf(before["achievement"].ToJson()));
    EXPECT_EQ(last["code"].AsInt(), 200);
    // With two steps in all, currentStep 2 equals the number of steps, and no third one is
    // appended.
    EXPECT_EQ(last["achievement"]["currentStep"].AsInt(), 2);
    EXPECT_EQ(last["achievement"]["steps"].Size(), 2u);
    EXPECT_EQ(Balance(), 110 + 30);
    // Nothing was uploaded in this test, so both stored achievements come from the claims alone.
    EXPECT_EQ(Call("GetProgress")["achievements"].Size(), 2u);
}

TEST_F(RewardsFunctionsTest, AStepPassedUnclaimedIsPaidWhileTheNextIsUnderWay) {
    // Four matches with three to reach: the record moved on to 4 of 10.
    std::string record = R"({"steps":[{"rewardClaimed":false,"progress":3},{"rewardClaimed":false,"progress":4}],
        "currentStep":1,"id":"complete_level"})";
    Node paid = Call("ClaimAchievementReward", ClaimOf(record));
    ASSERT_EQ(paid["code"].AsInt(), 200) << paid.ToJson();
    EXPECT_EQ(Balance(), 50 + 20);
    EXPECT_EQ(paid["achievement"]["currentStep"].AsInt(), 1);
    EXPECT_EQ(paid["achievement"]["steps"][1]["progress"].AsInt(), 4);
    // Step 0 is now claimed, which leaves step 1 at 4 of 10. The error text is checked as well, so
    // that a refusal for another reason doesn't pass.
    Node again = Call("ClaimAchievementReward", ClaimOf(paid["achievement"].ToJson()));
    EXPECT_EQ(again["code"].AsInt(), 400);
    EXPECT_EQ(again["error"].AsString(), "The step is not complete");
    EXPECT_EQ(Call("ClaimAchievementReward", ClaimOf(record))["code"].AsInt(), 400); // paid already
    EXPECT_EQ(Balance(), 50 + 20);
}

TEST_F(RewardsFunctionsTest, SpendingNeverTakesTheBalanceBelowZero) {
    // The parameter is JSON text inside a string node, not a parsed map. Zero, a negative amount,
    // a number sent as text, one credit more than the balance and no amount at all are refused
    // alike.
    for (const char* amount : {R"({"amount":0})", R"({"amount":-5})", R"({"amount":"5"})", R"({"amount":51})", "{}"})
        EXPECT_EQ(Call("SpendGlimmets", Node(std::string(amount)))["code"].AsInt(), 400) << amount;
    // Spending the exact balance is allowed and leaves 0.
    Node spent = Call("SpendGlimmets", Node(std::string(R"({"amount":50})")));
    EXPECT_EQ(spent["code"].AsInt(), 200);
    EXPECT_EQ(spent["wallet"]["rubyCredits"].AsInt(), 0);
}

TEST_F(RewardsFunctionsTest, InstantLotteriesKeepAttemptsCooldownAndCondition) {
    Node states = Call("GetInstantLotteries")["instantLotteries"];
    ASSERT_EQ(states.Size(), 3u);
    EXPECT_EQ(states[0]["id"].AsString(), "fortune_wheel");
    EXPECT_EQ(Call("EnrollInstantLottery", Node("nope"))["code"].AsInt(), 404);
    EXPECT_EQ(Call("EnrollInstantLottery", Node("test"))["code"].AsInt(), 400); // locked

    // The wheel pays its prize or one of the first seven consolation amounts.
    std::set<int64_t> allowed{100, 5, 6, 7, 8, 9, 10, 11};
    // The draw is random, so the expected balance is built up from the rewards reported.
    int64_t balance = Balance();
    for (int i = 1; i <= 3; i++) {
        Node won = Call("EnrollInstantLottery", Node("fortune_wheel"));
        ASSERT_EQ(won["code"].AsInt(), 200) << won.ToJson();
        EXPECT_TRUE(allowed.count(won["reward"].AsInt())) << won["reward"].AsInt();
        balance += won["reward"].AsInt();
        EXPECT_EQ(won["wallet"]["rubyCredits"].AsInt(), balance);
        EXPECT_EQ(won["state"]["attemptsMade"].AsInt(), i);
        // The unlock time stays 0 for the first two attempts; the third uses up the attempts and
        // sets it 240 minutes ahead.
        EXPECT_EQ(won["state"]["unlockTimestamp"].AsInt(), i == 3 ? now + 240 * 60 : 0);
        EXPECT_EQ(won["affectedLotteries"].Size(), 1u);
    }
    EXPECT_EQ(Call("EnrollInstantLottery", Node("fortune_wheel"))["code"].AsInt(), 400);
    EXPECT_EQ(Balance(), balance);
    // Three enrolments elsewhere opened "test"; the wheel's cooldown runs out.
    EXPECT_EQ(Call("EnrollInstantLottery", Node("test"))["code"].AsInt(), 200);
    // The clock now equals the unlock time exactly, which already counts as over. Reading the list
    // is enough to show the attempts back at 0.
    now += 240 * 60;
    Node after = Call("GetInstantLotteries")["instantLotteries"];
    EXPECT_EQ(after[0]["attemptsMade"].AsInt(), 0);
    EXPECT_EQ(after[0]["unlockTimestamp"].AsInt(), 0);
}

TEST_F(RewardsFunctionsTest, TheDailyRaffleIsHeldOnTimeAndPaidOnce) {
    // Every possible number of matches pays 3, so the result doesn't depend on the numbers drawn:
    // two tickets give 6, and the balance ends at 56.
    TitleData("LotteryConfig", R"({"dailyLottery":{"rewardsPerGuessedNumber":[{"numbersGuessed":0,"reward":3},
        {"numbersGuessed":1,"reward":3},{"numbersGuessed":2,"reward":3},{"numbersGuessed":3,"reward":3},
        {"numbersGuessed":4,"reward":3}],"maximumTicketsPerRaffle":2,"numbersToPickAmount":4,
        "totalNumbersAmount":10,"cooldownHours":24}})");
    // The first read sets the schedule, with the first raffle one full cooldown away.
    Node first = Call("GetDailyLotteryData");
    EXPECT_EQ(first["now"].AsInt(), now);
    EXPECT_EQ(first["nextRaffleTimestamp"].AsInt(), now + 24 * 3600);
    EXPECT_FALSE(first.Has("unclaimed"));

    // Too few numbers, a repeated number, one above the total of 10, and no numbers at all.
    for (const char* bad : {R"({"id":0,"numbers":[1,2,3]})", R"({"id":0,"numbers":[1,1,2,3]})",
                            R"({"id":0,"numbers":[1,2,3,11]})", R"({"id":0})"})
        EXPECT_EQ(Call("RegisterDailyLottery", Json(bad))["code"].AsInt(), 400) << bad;
    Node ticket = Json(R"({"id":0,"numbers":[4,3,2,1]})");
    EXPECT_EQ(Call("RegisterDailyLottery", ticket)["code"].AsInt(), 200);
    Node second = Call("RegisterDailyLottery", ticket);
    EXPECT_EQ(second["data"]["tickets"].Size(), 2u);
    // Both tickets were sent with id 0, so the ids come from the server.
    EXPECT_EQ(second["data"]["tickets"][1]["id"].AsInt(), 2);
    EXPECT_EQ(Call("RegisterDailyLottery", ticket)["code"].AsInt(), 400); // two per raffle
    EXPECT_EQ(Call("ClaimDailyLotteryReward")["code"].AsInt(), 400);

    now += 3 * 24 * 3600; // one raffle for the whole absence
    // Reading the data after the due time holds the raffle. The tickets leave the open list for
    // the result, and the next raffle is set later than the current time even though several
    // periods have gone by.
    Node held = Call("GetDailyLotteryData");
    EXPECT_TRUE(held["rewardIsReady"].AsBool());
    ASSERT_EQ(held["raffleHistory"].Size(), 1u);
    EXPECT_EQ(held["raffleHistory"][0]["raffle"]["numbers"].Size(), 4u);
    EXPECT_EQ(held["tickets"].Size(), 0u);
    EXPECT_GT(held["nextRaffleTimestamp"].AsInt(), now);
    Node claim = Call("ClaimDailyLotteryReward");
    EXPECT_EQ(claim["code"].AsInt(), 200);
    EXPECT_EQ(claim["totalReward"].AsInt(), 6);
    EXPECT_EQ(claim["ticketResults"].Size(), 2u);
    EXPECT_FALSE(claim["data"]["rewardIsReady"].AsBool());
    EXPECT_EQ(Call("ClaimDailyLotteryReward")["code"].AsInt(), 400);
    EXPECT_EQ(Balance(), 56);
}

TEST_F(RewardsFunctionsTest, TheSlotMachineTakesTheBetAndPaysTheDraw) {
    EXPECT_EQ(Call("RollSlotMachine", Json(R"({"bet":51})"))["code"].AsInt(), 400);
    EXPECT_EQ(Call("RollSlotMachine", Json(R"({"bet":0})"))["code"].AsInt(), 400);
    // A single outcome makes the draw certain: a bet of 10 at 2.5 pays 25, and 50 - 10 + 25 = 65.
    // The refused bets before it took nothing.
    TitleData("LotteryConfig", R"({"slotMachine":{"slots":[{"chance":1,"multiplier":2.5}]}})");
    Node roll = Call("RollSlotMachine", Json(R"({"bet":10})"));
    EXPECT_EQ(roll["code"].AsInt(), 200);
    EXPECT_EQ(roll["reward"].AsInt(), 25);
    EXPECT_EQ(roll["wallet"]["rubyCredits"].AsInt(), 65);
}

TEST_F(RewardsFunctionsTest, AnOfferIsAcceptedCompletedAndClaimedOnce) {
    Node offers = Call("GetOfferWalls")["offers"];
    ASSERT_EQ(offers.Size(), 2u);
    EXPECT_EQ(offers[0]["data"]["id"].AsString(), offers[0]["config"]["id"].AsString());
    EXPECT_EQ(offers[0]["data"]["titleId"].AsString(), "BRINDLE");
    Node key = Json(R"({"offerId":"offer_moorland_match","titleId":"BRINDLE"})");
    EXPECT_EQ(Call("ClaimOfferReward", key)["code"].AsInt(), 400);
    // This call names no offer; it works on the one in progress, so it finds none until
    // AcceptOffer has run.
    EXPECT_EQ(Call("CompleteOfferWallAction")["code"].AsInt(), 404); // none in progress
    EXPECT_EQ(Call("AcceptOffer", key)["offer"]["startTimestamp"].AsInt(), now);
    EXPECT_EQ(Call("CompleteOfferWallAction")["code"].AsInt(), 200);
    Node claim = Call("ClaimOfferReward", key);
    EXPECT_EQ(claim["code"].AsInt(), 200);
    EXPECT_TRUE(claim["offer"]["claimed"].AsBool());
    EXPECT_EQ(claim["wallet"]["rubyCredits"].AsInt(), 170);
    EXPECT_EQ(Call("ClaimOfferReward", key)["code"].AsInt(), 400);
    // The title is part of the key: a known offer id under another title is not found.
    EXPECT_EQ(Call("AcceptOffer", Json(R"({"offerId":"offer_moorland_match","titleId":"OTHER"})"))["code"].AsInt(),
              404);

    // The other one completes by itself after a while, inside its time limit.
    Node other = Json(R"({"offerId":"offer_heather_run","titleId":"BRINDLE"})");
    Call("AcceptOffer", other);
    // Checked on both sides of the limit: still open at 119 seconds, completed at 120, with no
    // CompleteOfferWallAction in between.
    now += 119;
    EXPECT_FALSE(Call("GetOfferWalls")["offers"][1]["data"]["completed"].AsBool());
    now += 1;
    EXPECT_TRUE(Call("GetOfferWalls")["offers"][1]["data"]["completed"].AsBool());
    // Deleting takes the offer off the list, while the claimed one stays on it. The deleted offer
    // had been completed, yet it can no longer be claimed, so the balance stays at 50 + 120.
    EXPECT_TRUE(Call("DeleteOffer", other)["offer"]["deleted"].AsBool());
    EXPECT_EQ(Call("GetOfferWalls")["offers"].Size(), 1u);
    EXPECT_EQ(Call("ClaimOfferReward", other)["code"].AsInt(), 400);
    EXPECT_EQ(Balance(), 170);
}

// Many clients at once against the real loopback server: one claim pays, and
// spends in parallel never overdraw.
TEST(RewardsLoopbackTest, ParallelClaimsAndSpendsAreJudgedOneByOne) {
    fs::path root = fs::temp_directory_path() / ("rewards-loop-" + std::to_string(std::random_device{}()));
    Write(root / "content/Server.json", R"({"startingCredits": 30})");
    CopyTitleData(root / "content/TitleData");
    {
        // The backend lives in this inner block so that it is destroyed before the folder with its
        // data is removed.
        LocalBackendOptions options;
        options.dataDir = root / "data";
        options.contentDir = root / "content";
        LocalBackend backend(options);
        backend.Start();
        auto post = [&](const std::string& call, const std::string& body, const std::string& ticket) {
            return test::Request(backend.Port(), "POST", "/Client/" + call, body, ticket);
        };
        std::string ticket = post("LoginWithCustomID", R"({"CustomId":"par","TitleId":"B1","CreateAccount":true})", "")
                                 .Json()["data"]["SessionTicket"]
                                 .AsString();
        // The parameter goes into the body as raw JSON. A string parameter must therefore bring
        // its own quotes and escapes, as the SpendGlimmets call below does.
        auto run = [&](const std::string& name, const std::string& parameter) {
            return post("ExecuteCloudScript",
                        R"({"FunctionName":")" + name + R"(","FunctionParameter":)" + parameter + "}", ticket)
                .Json()["data"]["FunctionResult"];
        };

        std::atomic<int> paid{0}, spent{0};
        std::vector<std::thread> threads;
        // Twelve claims compete for one payment of 5, and twelve spends of 10 for at most 35
        // credits. The starting 30 alone covers three spends and 35 covers no fourth, so the
        // expected counts hold in whatever order the requests arrive.
        for (int i = 0; i < 12; i++) {
            threads.emplace_back([&] {
                Node claim = run("ClaimQuestReward", R"({"data":{"id":"test_quest","progress":2}})");
                if (claim["code"].AsInt() == 200) paid++;
                Node spend = run("SpendGlimmets", R"("{\"amount\":10}")");
                if (spend["code"].AsInt() == 200) spent++;
                EXPECT_GE(spend["wallet"]["rubyCredits"].AsInt(), 0);
            });
        }
        // The threads use the counters, run and the ticket by reference, so they must end before
        // the counts are read and before this block is left.
        for (auto& t : threads) t.join();
        EXPECT_EQ(paid.load(), 1);
        EXPECT_EQ(spent.load(), 3); // 30 + 5 allows three spends of 10
        // 30 + 5 - 3 * 10 leaves 5.
        EXPECT_EQ(run("GetWallet", "{}")["rubyCredits"].AsInt(), 5);
    }
    fs::remove_all(root);
}

} // namespace
