#include "app/DriverAutoplay.h"

#include "arena/input/Steering.h"
#include "engine/scene/Input.h"
#include "engine/widgets/EventSystem.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {
AutoplayCrowd Crowd(float x, float z, int level, int followers = 10, float radius = 2) {
    AutoplayCrowd c;
    c.at = {x, 0, z};
    c.level = level;
    c.followers = followers;
    c.radius = radius;
    return c;
}

/// The human at the origin, level 2.
AutoplayView Field() {
    AutoplayView v;
    v.me = Crowd(0, 0, 2);
    return v;
}

void Add(AutoplayView& v, float x, float z, int leader = AutoplayFollower::Free) {
    v.followers.push_back({{x, 0, z}, leader});
}

float GroundDot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }
} // namespace

TEST(Autoplay, GoesForTheFollowersItCanTake) {
    struct Case {
        const char* what;
        int ownerLevel; // -1: free
        bool stay;
        bool taken;
    };
    const Case cases[] = {
        {"a free follower", -1, false, true},
        {"a weaker crowd's follower", 1, false, true},
        {"an equal crowd's follower", 2, false, false},
        {"a stronger crowd's follower, far from it", 5, false, false},
        {"in Stay, a stronger crowd's follower", 5, true, true},
    };
    for (const Case& c : cases) {
        AutoplayView v = Field();
        v.anyoneSteals = c.stay;
        v.rivals.push_back(Crowd(60, 60, c.ownerLevel < 0 ? 0 : c.ownerLevel));
        Add(v, 10, 0, c.ownerLevel < 0 ? AutoplayFollower::Free : 0);
        Add(v, 1, 1, AutoplayFollower::Mine); // its own never count
        AutoplayGoal g = ChooseGoal(v);
        EXPECT_FALSE(g.fleeing) << c.what;
        ASSERT_EQ(g.point.has_value(), c.taken) << c.what;
        if (c.taken) { EXPECT_FLOAT_EQ(g.point->x, 10) << c.what; }
    }
}

TEST(Autoplay, PrefersARichPatchAndSkipsGuardedFollowers) {
    AutoplayView v = Field();
    Add(v, 5, 0);                                                             // a lone follower near by
    for (int i = 0; i < 6; i++) Add(v, 0.5f * static_cast<float>(i) - 1, 14); // a crowd of free ones farther off
    AutoplayGoal g = ChooseGoal(v);
    ASSERT_TRUE(g.point);
    EXPECT_GT(g.point->z, 13);

    // A stronger crowd standing on the patch guards it; the lone one is left.
    v.rivals.push_back(Crowd(0, 14, 4, 50, 3));
    g = ChooseGoal(v);
    ASSERT_TRUE(g.point);
    EXPECT_FLOAT_EQ(g.point->x, 5);
    EXPECT_FLOAT_EQ(g.point->z, 0);
}

TEST(Autoplay, RunsFromAStrongerCrowdCloseBy) {
    AutoplayView v = Field();
    v.me.at = {20, 0, 0};
    Add(v, 26, 0); // bait on the far side of the threat
    v.rivals.push_back(Crowd(24, 0, 3, 40, 2));
    AutoplayGoal g = ChooseGoal(v);
    ASSERT_TRUE(g.point);
    EXPECT_TRUE(g.fleeing);
    EXPECT_LT(GroundDot(*g.point - v.me.at, v.rivals[0].at - v.me.at), 0);

    // A stronger crowd without followers, or one that is gone, takes nothing.
    v.rivals[0].followers = 0;
    EXPECT_FALSE(ChooseGoal(v).fleeing);
    v.rivals[0].followers = 40;
    v.rivals[0].alive = false;
    EXPECT_FALSE(ChooseGoal(v).fleeing);
}

TEST(Autoplay, DragSteersAlongTheHeadingUnderEveryView) {
    for (float yaw : {0.f, 90.f, 180.f, 270.f}) {
        Quat pov = EulerDegrees({0, yaw, 0});
        for (Vec3 heading : {Vec3(1, 0, 0), Vec3(0, 0, 1), SafeNormalize(Vec3(-1, 0, 2))}) {
            Vec3 steered = SteerDirection(DragForHeading(heading, pov, 160), 160, pov);
            EXPECT_NEAR(steered.x, heading.x * AutoplayPace, 1e-4) << yaw;
            EXPECT_NEAR(steered.z, heading.z * AutoplayPace, 1e-4) << yaw;
        }
    }
}

TEST(Autoplay, HandAnchorsTheDragWhereTheThresholdIsCrossed) {
    Input::Reset();
    DragHand hand;
    const Vec2 anchor(270, 480), offset(0, 40);
    hand.Feed(anchor, offset);
    EXPECT_TRUE(Input::PointerHeld());
    // Pressed short of the anchor by just over the threshold...
    EXPECT_GT(glm::length(Input::PointerPosition() - anchor), EventSystem::dragThreshold);
    hand.Feed(anchor, offset);
    EXPECT_EQ(Input::PointerPosition(), anchor); // ...so the drag begins on the anchor
    hand.Feed(anchor, offset);
    EXPECT_EQ(Input::PointerPosition(), anchor + offset);
    EXPECT_EQ(hand.Current(), DragHand::State::Holding);
    hand.Release();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(hand.Down());
}

TEST(Autoplay, StepsAsideWhenStuck) {
    AutoplayView v = Field();
    Add(v, 0, 15);
    Autoplay pilot;
    Vec3 h = pilot.Steer(v, 0, {});
    EXPECT_NEAR(h.z, 1, 1e-5);
    // It does not move for a while: a wall is in the way.
    for (double t = 1.0 / 60; t < 1.2; t += 1.0 / 60) h = pilot.Steer(v, t, {});
    EXPECT_NEAR(std::abs(h.x), 1, 1e-5);
    // Once the side step is over it heads for the goal again.
    for (double t = 1.2; t < 2.0; t += 1.0 / 60) {
        v.me.at.x += 0.1f;
        h = pilot.Steer(v, t, {});
    }
    EXPECT_GT(h.z, 0.5f);
}

TEST(Autoplay, TakesOnlyWhatItSeesAndRoamsTheMapOtherwise) {
    AutoplayView v = Field();
    Add(v, 40, 0); // far beyond what the camera shows
    EXPECT_FALSE(ChooseGoal(v).point);
    Autoplay pilot;
    Vec3 h = pilot.Steer(v, 0, {});
    EXPECT_GT(glm::length(h), 0.99f); // it roams rather than stands
    // A follower in sight is gone for at once.
    Add(v, 10, 0);
    h = Autoplay().Steer(v, 0, {});
    EXPECT_NEAR(h.x, 1, 1e-5);
}

TEST(Autoplay, PrefersFreeFollowersToAsManyOfAWeakerCrowd) {
    AutoplayView v = Field();
    v.rivals.push_back(Crowd(0, -30, 1));
    for (int i = 0; i < 4; i++) {
        Add(v, 0.5f * static_cast<float>(i), 10);
        Add(v, 0.5f * static_cast<float>(i), -10, 0);
    }
    AutoplayGoal g = ChooseGoal(v);
    ASSERT_TRUE(g.point);
    EXPECT_GT(g.point->z, 0);
}

TEST(Autoplay, SweepsRoundToANewHeadingAtAFingersPace) {
    AutoplayView v = Field();
    Add(v, 10, 0);
    Autoplay pilot;
    EXPECT_NEAR(pilot.Steer(v, 0, {}).x, 1, 1e-5); // from standing it heads straight there
    v.followers.clear();
    Add(v, 0, 10); // the goal now lies a quarter turn to the left
    Vec3 h = pilot.Steer(v, 0.3, {});
    float turned = glm::degrees(std::atan2(h.z, h.x));
    EXPECT_NEAR(turned, TurnDegreesPerSecond * 0.3f, 1);
    h = pilot.Steer(v, 0.45, {});
    EXPECT_NEAR(h.z, 1, 1e-4);
}
