/*
 * Tries the arena's props one at a time on bare objects, without a map or a match. Trigger
 * handlers are called directly with an avatar, so no physics contact is needed, while frames are
 * run wherever a component does its work over time.
 */
#include "../../support/SceneFixture.h"
#include "arena/ArenaLayers.h"
#include "arena/avatar/Player.h"
#include "arena/props/PropSystems.h"
#include "meta/missions/MissionManager.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {

class Props : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The layers have to be known by name before the wall test looks them up.
        ArenaLayers::Install();
    }
    Player& Avatar(const char* name, bool bot) {
        Player* p = Object::Create(name).Add<Player>();
        p->SetBot(bot);
        return *p;
    }
    // The collider is added before the MapCorner, and one frame is run so that the corner is set
    // up before it is handed out.
    MapCorner& Corner(const char* name) {
        Object& o = Object::Create(name);
        o.Add<SphereCollider>()->isTrigger = true;
        MapCorner* c = o.Add<MapCorner>();
        Frames(1);
        return *c;
    }
};

TEST_F(Props, AMapCornerIsReachedOnceAndOnlyByTheHuman) {
    MapCorner& corner = Corner("Corner");
    ASSERT_TRUE(corner.col);
    corner.OnTriggerEnter(Avatar("Bot", true));
    EXPECT_FALSE(corner.hitByPlayer);
    EXPECT_TRUE(corner.enabledItem);
    EXPECT_TRUE(corner.col->Enabled());

    Player& human = Avatar("Human", false);
    corner.OnTriggerEnter(human);
    EXPECT_TRUE(corner.hitByPlayer);
    EXPECT_FALSE(corner.enabledItem);
    EXPECT_EQ(corner.player.Get(), &human);
    EXPECT_FALSE(corner.col->Enabled());
    // a bot arriving later does not undo it
    corner.OnTriggerEnter(Avatar("Late bot", true));
    EXPECT_TRUE(corner.hitByPlayer);
}

// The manager looks again as frames pass, so the mission manager may turn up after the last corner
// was reached. The report is made then, and the manager switches itself off.
TEST_F(Props, TheCornerManagerReportsOnceEveryCornerIsReachedAndAMissionManagerExists) {
    MapCorner& a = Corner("A");
    MapCorner& b = Corner("B");
    MapCornerManager& manager = *Object::Create("Corners").Add<MapCornerManager>();
    manager.mapCorners = {Ref<MapCorner>(&a), Ref<MapCorner>(&b)};
    Frames(2);
    EXPECT_TRUE(manager.enabledManager);

    Player& human = Avatar("Human", false);
    // The corners are reached one by one to show that a part of the list is not enough.
    a.OnTriggerEnter(human);
    Frames(2);
    EXPECT_TRUE(manager.enabledManager) << "one corner is still open";
    b.OnTriggerEnter(human);
    Frames(2);
    EXPECT_TRUE(manager.enabledManager) << "without missions it keeps checking";
    Object::Create("Missions").Add<MissionManager>();
    Frames(2);
    EXPECT_FALSE(manager.enabledManager);
}

TEST_F(Props, SleepStartRestsItsOwnBodyButLeavesAnAuthoredOneAwake) {
    Object& own = Object::Create("Crate");
    Rigidbody* body = own.Add<Rigidbody>();
    own.Add<SleepStart>();
    // No frame is run between adding SleepStart and this check, so the body is already at rest
    // when Add returns.
    EXPECT_TRUE(body->IsSleeping());

    Object& other = Object::Create("Other");
    Rigidbody* authored = other.Add<Rigidbody>();
    Object& holder = Object::Create("Holder");
    holder.SetActive(false); // so that the authored body is set before it wakes
    SleepStart* s = holder.Add<SleepStart>();
    s->rb = Ref<Rigidbody>(authored);
    // Waking the holder starts SleepStart with rb already filled in, which is the case where the
    // body is left alone.
    holder.SetActive(true);
    EXPECT_FALSE(authored->IsSleeping());
}

// Letting avatars through is a change of the object's layer, so both the flag and the layer are
// checked on the way down and back.
TEST_F(Props, AToppledWallLetsAvatarsThroughUntilItStandsAgain) {
    Object& o = Object::Create("Wall");
    Wall* wall = o.Add<Wall>();
    Frames(1);
    wall->DisablePlayerCollision();
    EXPECT_FALSE(wall->enabledItem);
    EXPECT_EQ(o.Layer(), Layers::NameToLayer("IgnorePlayerCollision"));
    wall->EnablePlayerCollision();
    EXPECT_TRUE(wall->enabledItem);
    EXPECT_EQ(o.Layer(), Layers::NameToLayer("Default"));
}

} // namespace
