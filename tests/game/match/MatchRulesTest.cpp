#include "match/MatchRules.h"

#include <gtest/gtest.h>

using namespace bm;
using namespace bm::match;

TEST(MatchRules, ClockTexts) {
    struct {
        int64_t s;
        const char* text;
    } cases[] = {{0, "00:00"},       {59, "00:59"},       {120, "02:00"}, {3599, "59:59"},
                 {3600, "01:00:00"}, {36000, "10:00:00"}, {-5, "00:00"}};
    for (auto& c : cases) EXPECT_EQ(ToTimer(c.s), c.text) << c.s;
    EXPECT_EQ(ClockSeconds(119.01f), 120);
    EXPECT_EQ(ClockSeconds(-0.5f), 0);
}

TEST(MatchRules, RankingTiesKeepSpawnOrder) {
    // index 0 is the human
    auto order = RankByFollowers({5, 9, 5, 9, 1});
    EXPECT_EQ(order, (std::vector<size_t>{1, 3, 0, 2, 4}));
}

TEST(MatchRules, RewardsByPlaceAndBuff) {
    EXPECT_EQ(PlaceReward(0), (Reward{20, 20}));
    EXPECT_EQ(PlaceReward(3), (Reward{2, 3}));
    EXPECT_EQ(PlaceReward(8), (Reward{1, 2}));
    EXPECT_EQ(PlaceReward(std::nullopt), (Reward{1, 2}));
    struct {
        int v, buffed;
    } buffs[] = {{20, 25}, {10, 12}, {5, 6}, {3, 3}, {2, 2}, {1, 1}};
    for (auto& b : buffs) EXPECT_EQ(WithBuff(b.v), b.buffed);
    int64_t start = 1'000'000'000'000;
    EXPECT_TRUE(BuffRunning(start, start + 5'999'999'999));
    EXPECT_FALSE(BuffRunning(start, start + 6'000'000'000)); // exactly ten minutes: over
    EXPECT_TRUE(BuffRunning(start, start - 10));             // clock moved back: still running
    EXPECT_FALSE(BuffRunning(0, start));
}

TEST(MatchRules, SoloTiersAndThresholdText) {
    auto t = ParseSoloThresholds("100,150,200");
    struct {
        int followers, reward;
    } cases[] = {{99, 2}, {100, 5}, {149, 5}, {150, 10}, {200, 20}, {1000, 20}};
    for (auto& c : cases) EXPECT_EQ(SoloReward(c.followers, t), c.reward) << c.followers;
    EXPECT_EQ(ParseSoloThresholds("10,20"), (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(ParseSoloThresholds("10,x,30"), (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(ParseSoloThresholds("10,20,30,40"), (std::vector<int>{10, 20, 30, 40}));
}

TEST(MatchRules, MarkersSitOnTheInsetRectangle) {
    Vec2 right = MarkerViewportPoint({3.f, 0.5f, 10});
    EXPECT_NEAR(right.x, 0.9f, 1e-5);
    EXPECT_NEAR(right.y, 0.5f, 1e-5);
    Vec2 behind = MarkerViewportPoint({0.2f, 0.5f, -4}); // mirrored: (-0.2, -0.5) -> points left-down
    EXPECT_LT(behind.x, 0.5f);
    EXPECT_NEAR(std::max(std::fabs(behind.x - 0.5f), std::fabs(behind.y - 0.5f)), 0.4f, 1e-5);
}

TEST(MatchRules, MarkersShowOnlyForTargetsOutOfView) {
    struct {
        Vec3 p;
        bool inView;
    } cases[] = {{{0.5f, 0.5f, 5}, true},
                 {{1.01f, 0.5f, 5}, true},
                 {{1.05f, 0.5f, 5}, false},
                 {{0.5f, -0.2f, 5}, false},
                 {{0.5f, 0.5f, -5}, false}};
    for (auto& c : cases) EXPECT_EQ(InView(c.p, 0.02f), c.inView) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(MatchRules, MarkersStayInsideAndDoNotOverlap) {
    // A marker's arrow above its wider name, in an area 1000 x 2000 around 0.
    Rect box{-180, -130, 360, 220};
    Rect bounds{-500, -1000, 1000, 2000};
    auto overlap = [&](Vec2 a, Vec2 b) {
        return std::fabs(a.x - b.x) < box.width - 0.5f && std::fabs(a.y - b.y) < box.height - 0.5f;
    };
    auto inside = [&](Vec2 c) {
        return c.x + box.x >= bounds.x - 0.01f && c.x + box.x + box.width <= bounds.x + bounds.width + 0.01f &&
               c.y + box.y >= bounds.y - 0.01f && c.y + box.y + box.height <= bounds.y + bounds.height + 0.01f;
    };
    const std::vector<Vec2> layouts[] = {
        {{490, 0}, {490, 0}, {490, 0}},    // three the same way, at the right edge
        {{0, 995}, {20, 990}, {-10, 999}}, // crowded at the top
        {{600, 1200}, {-700, -1100}},      // asked for outside: pulled in
        {{480, 100}, {480, 120}, {480, 80}, {480, 90}},
        // all seven bots one way: a column at a side, a row at the bottom
        // that needs a second line, and a corner shared by two edges
        {{490, 0}, {490, 10}, {490, -10}, {490, 20}, {490, -20}, {490, 5}, {490, -5}},
        {{0, -995}, {10, -995}, {20, -990}, {-10, -995}, {30, -999}, {-20, -995}, {5, -995}},
        {{490, 990}, {480, 985}, {470, 995}, {460, 999}, {490, 960}, {485, 950}, {440, 999}}};
    for (const auto& wanted : layouts) {
        std::vector<Vec2> at = SpreadMarkers(wanted, box, bounds);
        ASSERT_EQ(at.size(), wanted.size());
        for (size_t i = 0; i < at.size(); i++) {
            EXPECT_TRUE(inside(at[i])) << i << ": " << at[i].x << "," << at[i].y;
            for (size_t j = i + 1; j < at.size(); j++) EXPECT_FALSE(overlap(at[i], at[j])) << i << " and " << j;
        }
    }
    // One alone keeps its place when it fits; a column stays centred where its markers point.
    EXPECT_EQ(SpreadMarkers({{100, 200}}, box, bounds)[0], Vec2(100, 200));
    std::vector<Vec2> column = SpreadMarkers({{490, 0}, {490, 0}, {490, 0}}, box, bounds);
    EXPECT_FLOAT_EQ(column[0].y + column[1].y + column[2].y, 0);
}
