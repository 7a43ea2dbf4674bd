/*
 * Builds a navigation mesh from box colliders and checks paths, point sampling and clearing. Every
 * test starts with a built mesh of a ground and one wall; a test that adds boxes calls Build again
 * before it asks for paths. The mesh is not owned by the scene, so teardown clears it separately.
 */
#include "support/SceneFixture.h"

#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"

#include <chrono>

using namespace bm;

namespace {
class NavMeshTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The box is centred at y = -0.5 and 1 high, so its top is at y = 0; it reaches 15 units
        // each way.
        Box({0, -0.5f, 0}, {30, 1, 30}); // ground
        Box({0, 1, 0}, {10, 2, 2});      // a wall across the middle
        ASSERT_TRUE(NavMesh::Build());
    }
    void TearDown() override {
        NavMesh::Clear();
        SceneFixture::TearDown();
    }
    void Box(Vec3 at, Vec3 size) {
        Object& o = Object::Create("box");
        o.GetTransform().SetPosition(at);
        o.Add<BoxCollider>()->size = size;
    }
};
} // namespace

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    NavPath path;
    ASSERT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path), PathStatus::Complete);
    // The straight line between the ends runs through the wall, so there must be at least one bend
    // between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), Vec3(0, 0, -5)), 0, 0.3f);
    EXPECT_NEAR(glm::distance(path.corners.back(), Vec3(0, 0, 5)), 0, 0.3f);
    // Every leg keeps clear of the wall: past its end (|x| > 5) while crossing z = 0.
    for (size_t i = 1; i < path.corners.size(); i++) {
        Vec3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z < 0) != (b.z < 0)) {
            // The fraction of the leg at which z is 0: from z = -2 to z = 2 it is -2 / (-2 - 2) =
            // 0.5. The signs differ, so the divisor is never 0.
            float t = a.z / (a.z - b.z);
            EXPECT_GT(std::abs(a.x + (b.x - a.x) * t), 5.2f);
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; i++) NavMesh::CalculatePath({float(i % 7) - 3, 0, -8}, {3, 0, 8}, path);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms / 100, 1.0); // a bot may plan every frame
}

TEST_F(NavMeshTest, OffMeshTargetGivesNoCornersAndUnreachableIsPartial) {
    NavPath path;
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {100, 0, 100}, path), PathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(NavMesh::CalculatePath({100, 0, 0}, {0, 0, 5}, path), PathStatus::Invalid);

    // A fenced-in pocket: reachable only in part.
    Box({10, 1, 10}, {6, 2, 0.5f});
    Box({10, 1, 14}, {6, 2, 0.5f});
    Box({7, 1, 12}, {0.5f, 2, 4.5f});
    Box({13, 1, 12}, {0.5f, 2, 4.5f});
    // The four boxes overlap at their corners and leave no gap. The ground inside is still
    // walkable, so the target lies on the mesh but cannot be reached.
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {10, 0, 12}, path), PathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_GT(glm::distance(path.corners.back(), Vec3(10, 0, 12)), 1);

    Vec3 onMesh;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0.5f, 3}, 1, onMesh));
    EXPECT_NEAR(onMesh.y, 0, 0.2f);
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 60}, 1, onMesh));
}

TEST_F(NavMeshTest, AFreshStartOfTheEngineForgetsTheMesh) {
    // Built meshes outlive their scenes; the next test or game must not find one.
    Engine::Reset();
    EXPECT_FALSE(NavMesh::IsBuilt());
    NavPath path;
    // The same two points give a complete path while the mesh stands.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path), PathStatus::Invalid);
}
