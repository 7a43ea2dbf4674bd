/*
 * Checks that a bot measures distance along the navigation path, not in a straight line. The
 * fixture clears the shared mesh before and after each test, so the bot first has no mesh and must
 * answer 0. The test then adds colliders, builds the mesh from them and compares the bot's
 * distance with the summed path segments.
 */
#include "../../support/SceneFixture.h"
#include "arena/avatar/Player.h"
#include "arena/bots/NPC.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {

class BotPath : public test::SceneFixture {
protected:
    // The bot reads remote settings that this test does not load.
    void SetUp() override {
        SceneFixture::SetUp();
        Log::SetConsoleLevel(LogLevel::Exception);
        NavMesh::Clear(); // a map loaded by an earlier test leaves its mesh behind
    }
    void TearDown() override {
        Log::SetConsoleLevel(LogLevel::Info);
        NavMesh::Clear();
        SceneFixture::TearDown();
    }
    void Box(Vec3 at, Vec3 size) {
        Object& o = Object::Create("box");
        o.GetTransform().SetPosition(at);
        o.Add<BoxCollider>()->size = size;
    }
    NPC& Bot(Vec3 at) {
        Object& o = Object::Create("Bot");
        o.GetTransform().SetPosition(at);
        o.Add<Player>()->SetBot(true);
        return *o.Add<NPC>();
    }
};

TEST_F(BotPath, DistanceFollowsThePathAroundAWallAndIsZeroWithoutOne) {
    NPC& bot = Bot({0, 0, -5});
    EXPECT_FLOAT_EQ(bot.GetDistance({0, 0, 5}), 0) << "no navigation mesh yet";

    Box({0, -0.5f, 0}, {30, 1, 30});
    // The colliders must exist before Build, which makes the mesh from them.
    Box({0, 1, 0}, {10, 2, 2}); // across the straight line
    ASSERT_TRUE(NavMesh::Build());
    NavPath path;
    NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path);
    ASSERT_GE(path.corners.size(), 3u) << "the path bends round the wall";
    float expected = 0;
    for (size_t i = 1; i < path.corners.size(); i++) expected += glm::distance(path.corners[i - 1], path.corners[i]);
    EXPECT_NEAR(bot.GetDistance({0, 0, 5}), expected, 1e-3f);
    // The straight line is 10 units long, so this rules out a path that ignores the wall.
    EXPECT_GT(expected, 10.5f);
}

} // namespace
