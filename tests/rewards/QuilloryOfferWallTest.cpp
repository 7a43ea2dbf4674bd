/*
 * Checks the offer wall against doubles for the back end, the server clock, the wallet and the
 * opening of links. SetUp has already made one successful fetch, so a test begins with offer "a"
 * listed and the request spacing running. A call is queued in script, and its promise settles on
 * Flush. Offers are shared entries: accepting or claiming one changes the object a test already
 * holds, and its status follows from that record together with the clock.
 */
#include "rewards/QuilloryOfferWall.h"

#include "RewardsDoubles.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace bm;
using namespace bm::test;

namespace {

class OfferWallTest : public ::testing::Test {
protected:
    FakeCloudScript script;
    FakeClock clock;
    FakeWallet wallet;
    std::vector<std::string> opened;
    // Declared last, so it is destroyed first, while the doubles it was given pointers to still
    // exist.
    QuilloryOfferWall wall;

    void SetUp() override {
        // The last service stands in for the browser: links are collected in opened, where a test
        // can compare them.
        wall.Use({&script, &clock, &wallet, [this](const std::string& url) { opened.push_back(url); }});
        // Offer "a" runs for 2 hours once accepted. Offer "b" is marked deleted in its data part
        // and so tests the filter on the list.
        script.Answer("GetOfferWalls", R"({"offers":[
            {"config":{"title":"A","id":"a","titleId":"T","hoursLimit":2,"reward":120,"storeUrl":"https://s/a"},
             "data":{"id":"a","titleId":"T"}},
            {"config":{"title":"B","id":"b","titleId":"T","hoursLimit":0,"reward":5},
             "data":{"id":"b","titleId":"T","deleted":true}}]})");
        wall.FetchOffersData();
        script.Flush();
    }
    std::shared_ptr<OfferData> First() { return wall.GetOffers().at(0); }
};

TEST_F(OfferWallTest, FetchListsLiveOffersAndSpacesRequests) {
    ASSERT_EQ(wall.GetOffers().size(), 1u); // the deleted one is not listed
    EXPECT_EQ(wall.GetStatus(*First()), OfferStatus::Available);
    wall.FetchOffersData();
    EXPECT_EQ(script.Count("GetOfferWalls"), 1); // within 10 s
    // Exactly 10 s after the fetch in SetUp is late enough for a new request; a second fetch
    // before that sends nothing.
    clock.now.SetValue(clock.now.Value() + 10);
    script.Answer("GetOfferWalls", "", CloudScriptResponseCode::NoInternet);
    std::string error;
    wall.FetchOffersData()->Catch([&](const Exception& e) { error = ExceptionMessage(e); });
    script.Flush();
    EXPECT_EQ(error, "NoInternet");
    // A failed fetch leaves the previous list in place.
    EXPECT_EQ(wall.GetOffers().size(), 1u);
}

TEST_F(OfferWallTest, AcceptClaimAndExpiryMoveTheSharedEntry) {
    auto entry = First();
    script.Answer("AcceptOffer",
                  R"({"error":"","code":200,"offer":{"id":"a","titleId":"T","startTimestamp":1800000000}})");
    std::shared_ptr<OfferData> accepted;
    wall.AcceptOffer(entry->config)->Done([&](const std::shared_ptr<OfferData>& o) { accepted = o; });
    script.Flush();
    EXPECT_EQ(accepted, entry);
    EXPECT_EQ(wall.GetStatus(*entry), OfferStatus::InProgress);
    // The start time in the answer equals the clock's current second, so the full limit remains: 2
    // hours, or 7200 s, expressed in ticks.
    EXPECT_EQ(wall.GetTimeLeft(*entry), 2 * 3600 * WallClock::TicksPerSecond);
    EXPECT_EQ(opened, std::vector<std::string>{"https://s/a"});
    clock.now.SetValue(clock.now.Value() + 2 * 3600);
    // The limit is exclusive: with exactly 7200 s gone, nothing is left and the offer counts as
    // expired.
    EXPECT_EQ(wall.GetStatus(*entry), OfferStatus::Expired);

    script.Answer("ClaimOfferReward", R"({"error":"","code":200,"wallet":{"rubyCredits":170},
        "offer":{"id":"a","titleId":"T","completed":true,"claimed":true,"startTimestamp":1800000000}})");
    wall.ClaimOfferReward(entry->config);
    script.Flush();
    // The balance is the 170 from the answer, not 0 plus the reward of 120. The claimed record
    // also outranks the clock, so an entry that had expired now reads as completed.
    EXPECT_EQ(wallet.credits.Value(), 170);
    EXPECT_EQ(wall.GetStatus(*entry), OfferStatus::Completed);
}

// The text is chosen in steps: no body gives "No response", a body with an error gives that error,
// and a body without one gives the transport code's name, even when that is "OK".
TEST_F(OfferWallTest, FailedAnswersRejectWithTheBackEndsTextOrTheTransportName) {
    struct Case {
        std::string json;
        CloudScriptResponseCode code;
        std::string error;
    } cases[] = {
        {"", CloudScriptResponseCode::NoInternet, "No response"},
        {R"({"code":400,"error":"The offer is not completed"})", CloudScriptResponseCode::OK,
         "The offer is not completed"},
        {R"({"code":500})", CloudScriptResponseCode::OK, "OK"},
    };
    for (auto& c : cases) {
        script.Answer("ClaimOfferReward", c.json, c.code);
        std::string error;
        wall.ClaimOfferReward(First()->config)->Catch([&](const Exception& e) { error = ExceptionMessage(e); });
        script.Flush();
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(wallet.credits.Value(), 0);
}

TEST_F(OfferWallTest, NumbersBeyondTheirFieldsAreRefusedWithALineNamingTheRecord) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed before the test ends.
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Steps over the 10 s spacing left by the fetch in SetUp; without this the next fetch would
    // not be sent.
    clock.now.SetValue(clock.now.Value() + 10);
    // 2^62 and 10^15 once came out as 0 and -1530494976.
    script.Answer("GetOfferWalls", R"({"offers":[
        {"config":{"title":"A","id":"a","titleId":"T","reward":120},"data":{"id":"a","titleId":"T"}},
        {"config":{"title":"Huge","id":"huge","titleId":"T","reward":4611686018427387904},"data":{"id":"huge"}},
        {"config":{"title":"C","id":"c","titleId":"T","hoursLimit":1000000000000000,"reward":7},"data":{"id":"c"}}]})");
    wall.FetchOffersData();
    script.Flush();
    // Refusal is per offer: one bad number drops its own entry and leaves its neighbours. Cut to
    // 32 bits, 10^15 leaves 2764472320, which reads as -1530494976 when signed.
    ASSERT_EQ(wall.GetOffers().size(), 1u) << "only the offer the game can hold is listed";
    EXPECT_EQ(First()->config.reward, 120);

    // 2^32 + 200: its low bits read as the success code.
    script.Answer("ClaimOfferReward", R"({"error":"","code":4294967496,"wallet":{"rubyCredits":1},
        "offer":{"id":"a","titleId":"T","claimed":true}})");
    std::string error;
    wall.ClaimOfferReward(First()->config)->Catch([&](const Exception& e) { error = ExceptionMessage(e); });
    script.Flush();
    Log::RemoveSink(sink);
    EXPECT_FALSE(error.empty()) << "a claim answer the game cannot read is no success";
    EXPECT_EQ(wallet.credits.Value(), 0);

    auto logged = [&](const std::string& start) {
        // rfind with position 0 can match at the start alone, which makes this a prefix test. The
        // counts are exact, so a refusal logged twice fails too.
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(logged("Offer huge refused: answer: field 'reward': 4611686018427387904 does not fit in Int32"), 1);
    EXPECT_EQ(logged("Offer c refused: answer: field 'hoursLimit'"), 1);
    EXPECT_EQ(logged("The answer to ClaimOfferReward refused"), 1);
}

} // namespace
