// A leaderboard board against the back end in memory.
#include "../framework/FrameworkFixture.h"
#include "FakePlayfab.h"

#include "services/ServicesTypes.h"
#include "services/leaderboards/PlayfabLeaderboardManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

class Leaderboards : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        config.id = "best_crowd";
        api.loggedIn = true;
    }
    static Node Row(const char* name, int position, int value) {
        Node row = Node::MakeMap();
        row.Set("DisplayName", name);
        row.Set("Position", position);
        row.Set("StatValue", value);
        return row;
    }
    FakePlayfab api;
    PlayfabLeaderboardConfig config;
};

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

    auto own = board->FetchPlayerEntry();
    Node none = Node::MakeMap();
    none.Set("Leaderboard", Node::MakeList());
    api.Answer(none);
    EXPECT_EQ(own->CurrentState(), PromiseState::Rejected);
}

TEST_F(Leaderboards, ForcedPostSendsTheCompressedScoreAndRejectsWithTheErrorName) {
    auto board = std::make_shared<PlayfabLeaderboard>(config, nullptr, [] { return BigNumber(123456); });
    auto post = board->PostScore();
    const Node& stat = api.sent.front().request["Statistics"][0];
    EXPECT_EQ(stat["StatisticName"].AsString(), "best_crowd");
    EXPECT_EQ(stat["Value"].AsInt(), BigNumberExtentions::ToCompressedInt(BigInteger(123456), 3));
    api.Fail(1000, "InvalidParams");
    ASSERT_EQ(post->CurrentState(), PromiseState::Rejected);
    post->Catch([](const Exception& e) { EXPECT_EQ(ExceptionMessage(e), "InvalidParams"); });
}

} // namespace
} // namespace bm::test
