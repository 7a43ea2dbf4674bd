// A leaderboard board against the back end in memory.
#include "../framework/FrameworkFixture.h"
#include "FakePlayfab.h"

#include "services/ServicesTypes.h"
#include "services/leaderboards/PlayfabLeaderboardManager.h"
#include "services/playfab/PlayfabAuthManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

class Leaderboards : public FrameworkFixture {
protected:
    // The session flag is set by hand because boards call the back end directly here; without it
    // Call would throw before anything was queued.
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        config.id = "best_crowd";
        api.loggedIn = true;
    }
    // Builds a row as the back end sends it, with Position counted from zero; the board shows it
    // one higher, so 0 here reads as 1 in GetPlayers.
    static Node Row(const char* name, int position, int value) {
        Node row = Node::MakeMap();
        row.Set("DisplayName", name);
        row.Set("Position", position);
        row.Set("StatValue", value);
        return row;
    }
    // Stands in for the real API from construction until the fixture goes, so boards made inside a
    // test reach this queue.
    FakePlayfab api;
    PlayfabLeaderboardConfig config;
};

// Fetches two rows and checks the conversion: position 0 becomes 1, and the small stat value 900
// decodes to the number 900 unchanged. FetchEntries settles inside Answer, so no frame has to
// pass.
TEST_F(Leaderboards, RowsCountFromOneAndScoresDecode) {
    auto board = std::make_shared<PlayfabLeaderboard>(config, nullptr, [] { return BigNumber(42); });
    auto fetched = board->FetchEntries(false);
    EXPECT_EQ(api.sent.front().call, "GetLeaderboard");
    EXPECT_EQ(api.sent.front().request["Version"].AsInt(), 0);
    Node data = Node::MakeMap(), rows = Node::MakeList();
    rows.Push(Row("Ann", 0, 900));
    rows.Push(Row("Bob", 1, 12));
    data.Set("Leaderboard", rows);
    api.Answer(data);
    ASSERT_EQ(fetched->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(board->GetPlayers().size(), 2u);
    EXPECT_EQ(board->GetPlayers()[0]->Position, 1);
    EXPECT_EQ(board->GetPlayers()[0]->Score.ToString(), BigNumber(900).ToString());
    EXPECT_TRUE(board->EntriesInSync());

    // An own-row fetch that finds an empty list rejects instead of resolving with nothing, so
    // callers need a Catch for a player who has no entry yet.
    auto own = board->FetchPlayerEntry();
    Node none = Node::MakeMap();
    none.Set("Leaderboard", Node::MakeList());
    api.Answer(none);
    EXPECT_EQ(own->CurrentState(), PromiseState::Rejected);
}

// The value sent is the score packed into an int by ToCompressedInt with 3 as its second argument,
// not the plain 123456. The test calls the same function instead of fixing a number, so it checks
// that the board uses that packing.
TEST_F(Leaderboards, ForcedPostSendsTheCompressedScoreAndRejectsWithTheErrorName) {
    auto board = std::make_shared<PlayfabLeaderboard>(config, nullptr, [] { return BigNumber(123456); });
    auto post = board->PostScore();
    // Read the request while the call is still queued, since Fail takes the entry out.
    const Node& stat = api.sent.front().request["Statistics"][0];
    EXPECT_EQ(stat["StatisticName"].AsString(), "best_crowd");
    EXPECT_EQ(stat["Value"].AsInt(), BigNumberExtentions::ToCompressedInt(BigInteger(123456), 3));
    api.Fail(1000, "InvalidParams");
    ASSERT_EQ(post->CurrentState(), PromiseState::Rejected);
    // Catch on a promise that is already rejected runs its handler at once, so the expectation
    // inside is reached before the test ends.
    post->Catch([](const Exception& e) { EXPECT_EQ(ExceptionMessage(e), "InvalidParams"); });
}

// Follows two boards through both rounds. Every answer removes the oldest call and may append one,
// so the queue goes from two posts, to one post and one own-row fetch, to two fetches, then one.
// The last of these resolves the whole and sends a fresh own-row fetch per board, in the order of
// the configuration.
TEST_F(Leaderboards, PostingAllScoresFetchesEachOwnRowAgainOnceEveryPostSettled) {
    WriteAsset("Configs/PlayfabConfig.yaml", "asset: Brindle.Services.PlayfabConfig\ntitleId: BM1\n"
                                             "useAdvertisementdIdForAuth: false\n");
    WriteAsset("Configs/Boards/Crowd.yaml", "asset: Brindle.Services.PlayfabLeaderboardConfig\nid: best_crowd\n");
    WriteAsset("Configs/Boards/Wins.yaml", "asset: Brindle.Services.PlayfabLeaderboardConfig\nid: wins\n");
    WriteAsset("Configs/Leaderboards.yaml",
               "asset: Brindle.Services.LeaderboardsConfig\n"
               "leaderboards: [{Path: Configs/Boards/Crowd}, {Path: Configs/Boards/Wins}]\n");
    // Undoes the fixture's flag so the session comes from a real login through the auth manager,
    // which the boards manager is then given.
    api.loggedIn = false;
    PlayfabAuthManager auth;
    auth.SetConfig(ModuleConfigLink("Configs/PlayfabConfig"));
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    // Lets work waiting for the main thread run before the login state is read.
    Frames(1);
    ASSERT_TRUE(auth.LoggedIn());
    auto& boards = *Object::Create("Leaderboards").Add<PlayfabLeaderboardManager>();
    boards.SetConfig(ModuleConfigLink("Configs/Leaderboards"));
    boards.SetAuthentication(&auth);
    ASSERT_EQ(boards.GetLeaderboards().size(), 2u);
    // Drops whatever set-up has queued, so the counts and places below cover the posts alone.
    api.sent.clear();

    auto all = boards.ForcePostAllScores();
    auto ownRow = [](const char* name, int position) {
        Node data = Node::MakeMap(), rows = Node::MakeList();
        rows.Push(Row(name, position, 7));
        data.Set("Leaderboard", rows);
        return data;
    };
    // Each post settles only with its own row; the second round starts
    // once both have.
    EXPECT_EQ(api.Answer(Node::MakeMap()).call, "UpdatePlayerStatistics");
    EXPECT_EQ(api.Answer(Node::MakeMap()).call, "UpdatePlayerStatistics");
    EXPECT_EQ(api.Answer(ownRow("Pip", 4)).call, "GetLeaderboardAroundPlayer");
    // One board has its row and the other has not, so the whole must still wait.
    EXPECT_EQ(all->CurrentState(), PromiseState::Pending);
    ASSERT_EQ(api.sent.size(), 1u);
    EXPECT_EQ(api.Answer(ownRow("Pip", 9)).call, "GetLeaderboardAroundPlayer");
    EXPECT_EQ(all->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(api.sent.size(), 2u);
    EXPECT_EQ(api.sent[0].call, "GetLeaderboardAroundPlayer");
    EXPECT_EQ(api.sent[0].request["StatisticName"].AsString(), "best_crowd");
    EXPECT_EQ(api.sent[1].request["StatisticName"].AsString(), "wins");
    api.Answer(ownRow("Pip", 3));
    api.Answer(ownRow("Pip", 8));
    // The second round wins: the first board was given position 4, then 3, and 3 counted from one
    // is 4.
    EXPECT_EQ(boards.GetLeaderboards()[0]->GetPlayerEntry()->Position, 4);
    EXPECT_TRUE(api.sent.empty());

    // A failed post rejects with its error name, and no second round follows.
    auto failed = boards.ForcePostAllScores();
    // Fails the first board's post. The second board's post and row are still answered, because
    // the whole rejects only after both have settled.
    api.Fail(1000, "InvalidParams");
    api.Answer(Node::MakeMap());
    api.Answer(ownRow("Pip", 3));
    ASSERT_EQ(failed->CurrentState(), PromiseState::Rejected);
    failed->Catch([](const Exception& e) { EXPECT_EQ(ExceptionMessage(e), "InvalidParams"); });
    EXPECT_TRUE(api.sent.empty());
}

} // namespace
} // namespace bm::test
