// The map layout's arithmetic: quotas, shares, the border and the flee step.
#include "arena/map/LevelLayout.h"
#include "arena/flow/GameFlowController.h"

#include <gtest/gtest.h>

using namespace bm;

TEST(LevelLayout, QuotasRoundUpAndSortingKeepsEqualShares) {
    std::vector<FollowersSpawnerPosition> areas(3);
    areas[0].percentage = 50, areas[1].percentage = 30, areas[2].percentage = 20;
    areas[1].currentFollowersCount = 9;
    AssignFollowerQuotas(areas, 1000);
    EXPECT_EQ(areas[0].maxFollowersCount, 500);
    EXPECT_EQ(areas[1].maxFollowersCount, 300);
    EXPECT_EQ(areas[2].maxFollowersCount, 200);
    // Handing out quotas also restarts the running count, so the 9 set above is gone.
    EXPECT_EQ(areas[1].currentFollowersCount, 0);
    // Quotas are shares of the summed percentages: 1 of 3 is 333.33, rounded up to 334, so
    // together they come to 1002, above the 1000 passed in.
    for (auto& a : areas) a.percentage = 1;
    AssignFollowerQuotas(areas, 1000);
    for (auto& a : areas) EXPECT_EQ(a.maxFollowersCount, 334);
    // The x values only tag the areas, to show that the two with equal shares keep their order
    // behind the largest.
    areas[0].center.x = 1, areas[1].center.x = 2, areas[2].center.x = 3;
    areas[2].percentage = 5;
    auto sorted = SortedByPercentage(areas);
    EXPECT_EQ(sorted[0].center.x, 3);
    EXPECT_EQ(sorted[1].center.x, 1);
    EXPECT_EQ(sorted[2].center.x, 2);
}

TEST(LevelLayout, FleeStepStaysInsideOrSlidesAlongAnAxis) {
    MapBounds b{{-5, 0, 10}, {5, 0, 10}, {5, 0, -10}};
    // The signs differ by axis: x is 1 below the minimum and -1 above the maximum, while z is 1
    // above and -1 below.
    EXPECT_EQ(PositionRelativeToBoundaries(b, {-6, 0, 11}), Vec3(1, 0, 1));
    EXPECT_EQ(PositionRelativeToBoundaries(b, {6, 0, -11}), Vec3(-1, 0, -1));
    EXPECT_EQ(AvailablePath(b, {1, 0, 1}, {0, 0, 0}), Vec3(1, 0, 1));
    // The sidestep is the squared length of the blocked step: 6 * 6 + 1 * 1 = 37, taken off z
    // while x stays at its start.
    EXPECT_EQ(AvailablePath(b, {6, 0, 1}, {0, 0, 0}), Vec3(0, 0, -37));
    // Beyond the top, mostly along z: slide along x, the other way when there is no room.
    EXPECT_EQ(AvailablePath(b, {1, 0, 12}, {0, 0, 9}), Vec3(-10, 0, 9));
    // A corner, mostly along x: step back in z.
    EXPECT_EQ(AvailablePath(b, {8, 0, 11}, {0, 0, 9}), Vec3(0, 0, 9 - 68));
}

TEST(LevelLayout, GiftBoxesTakeHalfTheCirclesUpToFive) {
    // Half is rounded up, so 3 circles give 2 boxes; 11 would give 6 but for the cap.
    int expected[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5};
    for (int n = 0; n < 12; n++) EXPECT_EQ(GiftBoxCount(n), expected[n]) << n;
}

TEST(FlowContract, ClockTexts) {
    struct Case {
        // Hours appear only from 3600 seconds on.
        int64_t s;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {120, "02:00"}, {3599, "59:59"}, {3600, "01:00:00"}, {36000, "10:00:00"}};
    for (auto c : cases) EXPECT_EQ(GameFlowController::ToTimer(c.s), c.text);
}

#include "arena/props/WallRules.h"

TEST(Walls, TiltIsTakenTheShortWayRoundBothWays) {
    EXPECT_FLOAT_EQ(WallTilt(350, 0), -10);
    EXPECT_FLOAT_EQ(WallTilt(300, 0), -60);
    EXPECT_FLOAT_EQ(WallTilt(10, 350), 20); // leaning 20 from 350 is standing, not toppled
    EXPECT_FLOAT_EQ(WallTilt(330, 350), -20);
}

TEST(Walls, ToppledForMoreThanTwoSecondsWithoutABreak) {
    bool enabled = true;
    // Both variables are passed by reference and carry the wall's state from one step to the next.
    float counter = 0;
    WallStep s = StepWall(46, 1.9f, enabled, counter);
    EXPECT_TRUE(s.disableCollision);
    EXPECT_FALSE(s.annihilate);
    s = StepWall(10, 0.016f, enabled, counter); // upright for one frame
    EXPECT_TRUE(s.enableCollision);
    EXPECT_FLOAT_EQ(counter, 0);
    s = StepWall(-50, 1.9f, enabled, counter);
    // Had the upright frame not cleared the counter, it would hold 3.8 seconds here and the wall
    // would go. Now 1.9 is too short, and the next 0.2 makes 2.1.
    EXPECT_FALSE(s.annihilate);
    s = StepWall(-50, 0.2f, enabled, counter);
    EXPECT_TRUE(s.annihilate);
    EXPECT_FALSE(s.disableCollision); // only the first toppled frame switches it
}
