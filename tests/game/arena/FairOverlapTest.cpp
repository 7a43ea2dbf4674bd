// The crowd's detector query that takes turns, on real bodies of the crowd grid.
#include "support/SceneFixture.h"

#include "arena/crowd/FairOverlap.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"

#include <array>
#include <set>

using namespace bm;

namespace {
class FairOverlapTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics::Install();
        Time::SetFixedDelta(1.f / 60);
    }
    /// A small body locked upright on the ground: solved on the crowd grid.
    Rigidbody& Walker(std::string name, Vec3 at, float radius = 0.3f) {
        Object& o = Object::Create(std::move(name));
        o.GetTransform().SetPosition(at);
        o.Add<SphereCollider>()->radius = radius;
        auto* rb = o.Add<Rigidbody>();
        rb->constraints = FreezePositionY | FreezeRotation;
        rb->useGravity = false;
        return *rb;
    }
};
} // namespace

TEST_F(FairOverlapTest, FairOverlapGivesForeignBodiesPastALeadersOwnRing) {
    // The leader's own first ring of 11 is nearest and would fill every slot.
    for (int i = 0; i < 11; i++) {
        float a = 6.2831853f * static_cast<float>(i) / 11;
        Walker("own", {std::cos(a), 0, std::sin(a)});
    }
    for (int i = 0; i < 5; i++) {
        float a = 6.2831853f * static_cast<float>(i) / 5;
        Walker("foreign" + std::to_string(i), {2.4f * std::cos(a), 0, 2.4f * std::sin(a)});
    }
    Frames(1);
    EXPECT_TRUE(World::FindFirst<Rigidbody>()->OnGrid());

    std::array<Ref<Collider>, 10> nearest;
    FairOverlap fair(10);
    std::set<std::string> seenNearest, seenFair;
    for (int call = 0; call < 3; call++) {
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, nearest), 10u);
        EXPECT_EQ(fair.Query({0, 0, 0}, 3), 10u);
        for (auto& c : nearest) seenNearest.insert(c->GetObject().name);
        for (auto& c : fair.Results()) seenFair.insert(c->GetObject().name);
    }
    EXPECT_EQ(seenNearest, std::set<std::string>{"own"});
    EXPECT_EQ(seenFair.size(), 6u); // "own" and all five foreign ones

    // A layer change is seen by the very next query.
    Layers::SetName(9, "Elsewhere");
    for (auto* rb : World::All<Rigidbody>())
        if (rb->GetObject().name != "own") rb->GetObject().SetLayer(9);
    uint32_t defaultOnly = Layers::Mask({"Default"});
    std::set<std::string> seen;
    for (int call = 0; call < 3; call++) {
        fair.Query({0, 0, 0}, 3, defaultOnly);
        for (auto& c : fair.Results()) seen.insert(c->GetObject().name);
    }
    EXPECT_EQ(seen, std::set<std::string>{"own"});
    Layers::SetName(9, "");
}

// The detector's memory of who was given when: keys that share low bits
// (handles differ in the index, the high half), growth past many keys, and
// forgetting the old ones keeps the recent ones findable.
TEST(GivenTableTest, FindsEveryKeyThroughGrowthAndForgetsOnlyTheOldOnes) {
    GivenTable table;
    EXPECT_EQ(table.Find(42), 0u);
    auto key = [](uint64_t index) { return (index << 32) | 1u; };
    for (uint64_t i = 0; i < 5000; i++) table.Set(key(i), i + 1);
    table.Set(key(7), 9000); // given again, later
    EXPECT_EQ(table.Size(), 5000u);
    for (uint64_t i = 0; i < 5000; i++) ASSERT_EQ(table.Find(key(i)), i == 7 ? 9000u : i + 1) << i;
    EXPECT_EQ(table.Find(key(5000)), 0u);

    table.DropGivenBefore(4001);
    EXPECT_EQ(table.Size(), 1001u);
    EXPECT_EQ(table.Find(key(3999)), 0u);
    EXPECT_EQ(table.Find(key(4000)), 4001u);
    EXPECT_EQ(table.Find(key(4999)), 5000u);
    EXPECT_EQ(table.Find(key(7)), 9000u);
    table.Clear();
    EXPECT_EQ(table.Find(key(4999)), 0u);
    EXPECT_EQ(table.Size(), 0u);
}
