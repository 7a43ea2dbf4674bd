// The capture, theft and elimination rules, on plain crowds.
#include "PlainCrowd.h"

#include <gtest/gtest.h>

using namespace bm;
using namespace bm::test;

// Outside Stay a taker needs a strictly higher level than the owner, and a null mode also lets the
// higher level steal. Stay ignores levels, but a leader still cannot take its own follower. Free
// followers need no level at all.
TEST(CaptureRules, WhoMayTakeWhat) {
    struct Row {
        bool hasOwner, ownerIsTaker;
        int ownerLevel, takerLevel;
        GameMode mode;
        CaptureCase expected;
    } rows[] = {
        {false, false, 0, 0, GameMode::Classic, CaptureCase::TakeFree},
        {true, false, 0, 1, GameMode::Classic, CaptureCase::Steal},
        {true, false, 1, 1, GameMode::Classic, CaptureCase::Ignore}, // equal levels never take
        {true, false, 2, 1, GameMode::Classic, CaptureCase::Ignore},
        {true, false, 2, 1, GameMode::Stay, CaptureCase::Steal}, // Stay: anyone from anyone
        {true, false, 1, 1, GameMode::Stay, CaptureCase::Steal},
        {true, true, 1, 1, GameMode::Stay, CaptureCase::Ignore},
        {true, true, 1, 1, GameMode::Classic, CaptureCase::Ignore},
        {true, false, 0, 1, GameMode::NULL_, CaptureCase::Steal},
    };
    for (const Row& r : rows)
        EXPECT_EQ(JudgeCapture(r.hasOwner, r.ownerIsTaker, r.ownerLevel, r.takerLevel, r.mode), r.expected)
            << r.ownerLevel << " vs " << r.takerLevel << " mode " << static_cast<int>(r.mode);
    // The human taking a follower shows a heart and the human losing one a broken heart; a theft
    // between bots shows nothing.
    EXPECT_EQ(EffectOf(true, false), CaptureEffect::Heart);
    EXPECT_EQ(EffectOf(false, true), CaptureEffect::BrokenHeart);
    EXPECT_EQ(EffectOf(false, false), CaptureEffect::None);
}

namespace {
struct TwoLeaders : ::testing::Test {
    PlainCrowd w;
    int human = 0, bot = 0;
    void SetUp() override {
        // The second number of a row is the follower count it needs, so 10 followers make level 1
        // and fewer leave a leader at level 0.
        w.table = {{2, 0}, {3, 10}, {4, 30}};
        // The human is added first, so its slots are walked before the bot's. The tests on
        // flipping followers and on elimination during a pass depend on this order.
        human = w.AddLeader("Player", true);
        bot = w.AddLeader("Zib");
    }
    void Give(int leader, int n) {
        for (int i = 0; i < n; i++) w.AddFollower(leader);
    }
};
} // namespace

TEST_F(TwoLeaders, HigherLevelTakesTheLastFollowerAndEliminates) {
    Give(human, 10); // level 1
    int last = w.AddFollower(bot);
    w.slots[human] = {last};
    RunCapturePass(w, GameMode::Classic);
    EXPECT_EQ(w.followers[last].leader, human);
    EXPECT_FALSE(w.leaders[bot].active);
    EXPECT_EQ(w.leaders[bot].killedBy, "Player");
    EXPECT_EQ(w.leaders[human].kills, 1);
    // The whole log is compared, so the order counts too: the kill is reported after the theft
    // that caused it and before the gain.
    std::vector<std::string> expected{"heart " + std::to_string(last), "theft", "kill Zib", "gain", "tap"};
    EXPECT_EQ(w.log, expected);
}

TEST_F(TwoLeaders, StayEliminatesWithoutKillReports) {
    int last = w.AddFollower(bot);
    // With one follower each, both leaders are at level 0. Classic would refuse this theft, so the
    // elimination can only come from the Stay rule.
    Give(human, 1);
    w.slots[human] = {last};
    RunCapturePass(w, GameMode::Stay);
    EXPECT_FALSE(w.leaders[bot].active);
    EXPECT_EQ(w.leaders[human].kills, 1);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "kill Zib"), 0);
}

TEST_F(TwoLeaders, BotTakingFromTheHumanBreaksAHeartAndReportsNothing) {
    Give(bot, 10);
    int f = w.AddFollower(human);
    // A second follower keeps the human in the match when the first is taken; otherwise this would
    // test an elimination.
    w.AddFollower(human);
    w.slots[bot] = {f};
    RunCapturePass(w, GameMode::Classic);
    EXPECT_EQ(w.followers[f].leader, bot);
    EXPECT_TRUE(w.leaders[human].active);
    EXPECT_EQ(w.log, std::vector<std::string>{"broken_heart " + std::to_string(f)});
}

TEST_F(TwoLeaders, EqualLevelsInClassicNeverChangeSidesButStayFlipsToTheLastVisitor) {
    int a = w.AddFollower(human), b = w.AddFollower(bot);
    w.slots[human] = {a, b};
    w.slots[bot] = {a, b};
    RunCapturePass(w, GameMode::Classic);
    EXPECT_EQ(w.followers[a].leader, human);
    EXPECT_EQ(w.followers[b].leader, bot);
    w.AddFollower(human), w.AddFollower(bot); // neither is left empty by a flip
    // The slots are still those of the Classic pass. The human first takes b, then the bot takes a
    // and b, so both end with the bot.
    RunCapturePass(w, GameMode::Stay);
    EXPECT_EQ(w.followers[a].leader, bot); // the bot's detector came last
    EXPECT_EQ(w.followers[b].leader, bot);
}

TEST_F(TwoLeaders, SwitchedOffDetectorsAndEliminatedLeadersTakeNothing) {
    int free1 = w.AddFollower(), free2 = w.AddFollower();
    w.slots[human] = {free1};
    w.detection[human] = false; // the match has ended: last results stay but are not walked
    w.slots[bot] = {free2};
    w.leaders[bot].active = false;
    RunCapturePass(w, GameMode::Stay);
    EXPECT_EQ(w.followers[free1].leader, -1);
    EXPECT_EQ(w.followers[free2].leader, -1);
    EXPECT_TRUE(w.log.empty());
}

TEST_F(TwoLeaders, ALeaderEliminatedEarlierInThePassDoesNotCaptureLater) {
    Give(human, 10);
    int last = w.AddFollower(bot);
    int free = w.AddFollower();
    w.slots[human] = {last};
    // A free follower is open to a leader of any level, so only the bot's elimination earlier in
    // this pass can keep it from being taken.
    w.slots[bot] = {free};
    RunCapturePass(w, GameMode::Classic);
    EXPECT_FALSE(w.leaders[bot].active);
    EXPECT_EQ(w.followers[free].leader, -1);
}

TEST_F(TwoLeaders, ADestroyedColliderEndsTheWalkAndOnlyTenSlotsCount) {
    int before = w.AddFollower(), after = w.AddFollower();
    // The -2 marks a destroyed collider. It ends the walk instead of being skipped, so the
    // follower after it stays free.
    w.slots[bot] = {before, -2, after};
    RunCapturePass(w, GameMode::Classic);
    EXPECT_EQ(w.followers[before].leader, bot);
    EXPECT_EQ(w.followers[after].leader, -1);
    w.slots[bot].clear();
    std::vector<int> many;
    for (int i = 0; i < 12; i++) w.slots[bot].push_back(w.AddFollower());
    RunCapturePass(w, GameMode::Classic);
    // Ten of the twelve new followers plus the one taken in the first pass.
    EXPECT_EQ(w.leaders[bot].followers.size(), 11u);
}

// Elimination comes from losing the last follower to a capture, not from having none, so a leader
// who starts empty stays in the match.
TEST_F(TwoLeaders, ALeaderThatNeverHadAFollowerCannotBeEliminated) {
    Give(human, 10);
    RunCapturePass(w, GameMode::Classic);
    EXPECT_TRUE(w.leaders[bot].active);
    EXPECT_EQ(w.eliminations, 0);
}
