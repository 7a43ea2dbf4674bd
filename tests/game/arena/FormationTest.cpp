// Ring slots and the pull towards them.
#include "arena/crowd/Formation.h"

#include <gtest/gtest.h>

using namespace bm;

TEST(Formation, RingsHoldElevenThenEightMoreEachAtGrowingRadii) {
    std::vector<Vec2> slots;
    AssignRingSlots({10, -5}, 11 + 19 + 27 + 1, nullptr, slots);
    EXPECT_NEAR(slots[0].x, 10, 1e-5);
    EXPECT_NEAR(slots[0].y, -5 + 0.7f, 1e-5); // slot 0 straight ahead along +z
    EXPECT_GT(slots[1].x, 10);                // then towards +x
    auto radius = [&](size_t i) { return glm::length(slots[i] - Vec2(10, -5)); };
    for (size_t i = 0; i < 11; i++) EXPECT_NEAR(radius(i), 0.7f, 1e-4) << i;
    for (size_t i = 11; i < 30; i++) EXPECT_NEAR(radius(i), 1.1f, 1e-4) << i;
    for (size_t i = 30; i < 57; i++) EXPECT_NEAR(radius(i), 1.5f, 1e-4) << i;
    EXPECT_NEAR(radius(57), 1.9f, 1e-4);
    EXPECT_NEAR(glm::distance(slots[0], slots[1]), 2 * 0.7f * std::sin(glm::pi<float>() / 11), 1e-4);
    EXPECT_NEAR(glm::distance(slots[11], slots[12]), 2 * 1.1f * std::sin(glm::pi<float>() / 19), 1e-3);
    EXPECT_NEAR(slots[11].x, 10, 1e-3); // each ring starts where the last closed its turn

    Random rng(3);
    std::vector<Vec2> shaken;
    AssignRingSlots({10, -5}, 1, &rng, shaken);
    EXPECT_LE(std::abs(shaken[0].x - 10), 0.1f);
    EXPECT_LE(std::abs(shaken[0].y - (-5 + 0.7f)), 0.1f);
}

TEST(Formation, PullGrowsWithDistanceSwitchesCollidersAndDampsInTheDeadZone) {
    FormationArrays a;
    a.Resize(3);
    a.followersSeed = {1, 0.5f, 1};
    a.targetsPosition = {{4, 0}, {0, 0}, {0, 0}};
    a.followersPosition = {{0, 0}, {6, 0}, {0.05f, 0}};
    a.followersVelocity = {{0, 0}, {0, 0}, {1, 0}};
    RunFormationJob(a, 2.5f, 3);
    EXPECT_NEAR(a.followersVelocity[0].x, 2.5f * 2 * 0.8f, 1e-5); // h = 2
    EXPECT_EQ(a.isColliderEnabled[0], 1);
    EXPECT_EQ(a.isColliderEnabled[1], 0); // h = 3 reaches the limit
    EXPECT_NEAR(a.followersVelocity[1].x, -0.5f * 2.5f * 3 * 0.8f, 1e-5);
    EXPECT_NEAR(a.followersVelocity[2].x, 0.8f, 1e-6); // dead zone: only damping
}

TEST(Formation, TheParallelJobMatchesTheSerialArithmetic) {
    FormationArrays a, b;
    const size_t n = 1000;
    a.Resize(n);
    Random rng(5);
    for (size_t i = 0; i < n; i++) {
        a.followersPosition[i] = {rng.Range(-20.f, 20.f), rng.Range(-20.f, 20.f)};
        a.followersVelocity[i] = {rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)};
        a.followersSeed[i] = rng.Range(0.5f, 1.f);
    }
    AssignRingSlots({0, 0}, n, &rng, a.targetsPosition);
    b = a;
    RunFormationJob(a, 2.5f, 3);
    for (size_t i = 0; i < n; i++) PullTowardsSlot(b, i, 2.5f, 3);
    EXPECT_EQ(a.followersVelocity, b.followersVelocity);
    EXPECT_EQ(a.isColliderEnabled, b.isColliderEnabled);
}

TEST(Formation, AFollowerLeaningOnAPropIsPulledOnlyAlongItsSide) {
    // The prop's side faces -x (lean points out of it, towards -x); each
    // follower stands at the origin with its slot somewhere around it.
    struct Case {
        Vec2 slot, lean, velocity;
        int collider;
    };
    const Case cases[] = {
        {{0.4f, 0.f}, {-1, 0}, {0, 0}, 1},                    // slot straight behind the prop: no pull
        {{0.4f, 0.3f}, {-1, 0}, {0, 2.5f * 0.15f * 0.8f}, 1}, // behind and aside: along the side only
        {{-0.4f, 0.f}, {-1, 0}, {-2.5f * 0.2f * 0.8f, 0}, 1}, // away from the prop: the whole pull
        {{0.4f, 0.f}, {0, 0}, {2.5f * 0.2f * 0.8f, 0}, 1},    // leaning on nothing: the whole pull
        {{7.f, 0.f}, {-1, 0}, {0, 0}, 0},                     // far behind it: the collider still goes off
    };
    for (const Case& c : cases) {
        FormationArrays a;
        a.Resize(1);
        a.followersSeed = {1};
        a.targetsPosition = {c.slot};
        a.followersLean = {c.lean};
        RunFormationJob(a, 2.5f, 3);
        EXPECT_NEAR(a.followersVelocity[0].x, c.velocity.x, 1e-5) << c.slot.x << "," << c.slot.y;
        EXPECT_NEAR(a.followersVelocity[0].y, c.velocity.y, 1e-5) << c.slot.x << "," << c.slot.y;
        EXPECT_EQ(a.isColliderEnabled[0], c.collider) << c.slot.x;
    }
}
