#include "support/SceneFixture.h"

#include "engine/physics/CrowdBenchmark.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Time.h"

#include <set>

using namespace bm;

namespace {
std::vector<std::string> notices;

struct Listener : Component {
    void OnTriggerEnter(Component& other) override { notices.push_back(Name() + " trigger " + other.Name()); }
    void OnCollisionEnter(Component& other) override { notices.push_back(Name() + " hit " + other.Name()); }
};

class PhysicsTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics::Install();
        Physics::Apply(PhysicsSettings{});
        Time::SetFixedDelta(1.f / 60);
        notices.clear();
    }
    void TearDown() override {
        Physics::Apply(PhysicsSettings{});
        SceneFixture::TearDown();
    }
    Object& Box(std::string name, Vec3 at, Vec3 size, bool body = false) {
        Object& o = Object::Create(std::move(name));
        o.GetTransform().SetPosition(at);
        o.Add<BoxCollider>()->size = size;
        if (body) o.Add<Rigidbody>();
        return o;
    }
    Object& Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
    /// A small body locked upright on the ground: solved on the crowd grid.
    Rigidbody& Walker(std::string name, Vec3 at, float radius = 0.3f, bool trigger = false) {
        Object& o = Object::Create(std::move(name));
        o.GetTransform().SetPosition(at);
        auto* c = o.Add<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        auto* rb = o.Add<Rigidbody>();
        rb->constraints = FreezePositionY | FreezeRotation;
        rb->useGravity = false;
        return *rb;
    }
};
} // namespace

TEST_F(PhysicsTest, OverlapFindsTriggersAndKinematicsButNotSwitchedOffColliders) {
    Box("zone", {1, 0, 0}, Vec3(1)).Get<BoxCollider>()->isTrigger = true;
    Box("kinematic", {-1, 0, 0}, Vec3(1), true).Get<Rigidbody>()->isKinematic = true;
    Box("off", {0, 0, 1}, Vec3(1)).Get<BoxCollider>()->SetEnabled(false);
    Walker("walker", {0, 0, -1}).GetObject().Get<SphereCollider>()->SetEnabled(false);
    Box("far", {9, 0, 0}, Vec3(1));
    std::array<Ref<Collider>, 8> out;
    size_t n = Physics::OverlapSphere({0, 0, 0}, 1, out);
    std::set<std::string> names;
    for (size_t i = 0; i < n; i++) names.insert(out[i]->GetObject().name);
    EXPECT_EQ(names, (std::set<std::string>{"zone", "kinematic"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, out, AllLayers, QueryTriggers::Ignore), 1u);
}

TEST_F(PhysicsTest, OverlapOnTheCrowdGridFindsExactlyTheBodiesWithinReach) {
    // A lattice of small bodies; every query must answer what a plain distance
    // test over all of them answers, at the rim, at the lattice's edges and
    // from outside it.
    std::vector<Vec3> at;
    for (int z = 0; z < 21; z++)
        for (int x = 0; x < 21; x++) {
            at.push_back({-5 + 0.5f * static_cast<float>(x), 0, -5 + 0.5f * static_cast<float>(z)});
            Walker(std::to_string(at.size() - 1), at.back(), 0.2f);
        }
    Frames(1);
    struct Query {
        Vec3 centre;
        float radius;
    };
    for (Query q : {Query{{0, 0, 0}, 3.1f}, Query{{0.25f, 0, -0.1f}, 4.6f}, Query{{-5, 0, 5}, 2.35f},
                    Query{{7, 0, 0}, 2.5f}, Query{{0, 0, -9}, 4.35f}, Query{{8, 0, 8}, 5.f}, Query{{0, 0, 0}, 0.1f}}) {
        std::vector<Ref<Collider>> out(at.size());
        size_t n = Physics::OverlapSphere(q.centre, q.radius, out);
        std::set<std::string> got, want;
        for (size_t i = 0; i < n; i++) got.insert(out[i]->GetObject().name);
        for (size_t i = 0; i < at.size(); i++)
            if (glm::length(at[i] - q.centre) - 0.2f <= q.radius) want.insert(std::to_string(i));
        EXPECT_EQ(got, want) << "at " << q.centre.x << ", " << q.centre.z << " within " << q.radius;
    }
}

TEST_F(PhysicsTest, RaycastTakesTheFirstHitAndSkipsIgnoreRaycast) {
    Box("skipped", {0, 0, 3}, Vec3(1)).SetLayer(Layers::NameToLayer("Ignore Raycast"));
    Box("off", {0, 0, 4}, Vec3(1)).Get<BoxCollider>()->SetEnabled(false);
    Box("wall", {0, 0, 10}, {4, 4, 1});
    Walker("walker", {0, 0, 6}, 0.5f, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name, "walker");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1000, AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.object->name, "wall");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(PhysicsTest, TriggerAndCollisionEnterAreReportedOncePerContact) {
    Ground();
    // A free crowd body (kinematic trigger) and an avatar that walks into it.
    Rigidbody& free = Walker("free", {3, 0.3f, 0}, 0.3f, true);
    free.isKinematic = true;
    free.GetObject().Add<Listener>();
    Object& avatar = Object::Create("avatar");
    avatar.GetTransform().SetPosition({0, 1, 0});
    avatar.Add<CapsuleCollider>()->radius = 0.4f;
    auto* rb = avatar.Add<Rigidbody>();
    rb->constraints = FreezeRotation;
    avatar.Add<Listener>();
    for (int i = 0; i < 120; i++) {
        rb->SetVelocity({2, rb->Velocity().y, 0});
        Frames(1);
    }
    // Resting on the ground while sliding is one contact, not one per step.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "avatar hit ground"), 1);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "free trigger avatar"), 1);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "avatar trigger free"), 1);
    EXPECT_GT(avatar.GetTransform().Position().x, 3.5f); // a trigger does not stop it
}

TEST_F(PhysicsTest, PushedTallBoxTopplesAndUnpushedOneStands) {
    Ground();
    Object& pushed = Box("pushed", {0, 1, 0}, {0.4f, 2, 0.4f}, true);
    Object& still = Box("still", {3, 1, 0}, {0.4f, 2, 0.4f}, true);
    pushed.Get<Rigidbody>()->SetAngularVelocity({0, 0, -3});
    Frames(240);
    EXPECT_GT(AngleBetween(pushed.GetTransform().Up(), {0, 1, 0}), 60);
    EXPECT_LT(pushed.GetTransform().Position().y, 0.5f);
    EXPECT_LT(AngleBetween(still.GetTransform().Up(), {0, 1, 0}), 1);
    EXPECT_NEAR(still.GetTransform().Position().y, 1, 0.05f);
}

TEST_F(PhysicsTest, LayerMatrixLetsChosenLayersPassThrough) {
    Layers::SetName(10, "Ghost");
    PhysicsSettings settings;
    settings.ignore.push_back({"Ghost", "Default"});
    Physics::Apply(settings);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 0));
    Ground();
    Object& solid = Box("solid", {0, 2, 0}, Vec3(1), true);
    Object& ghost = Box("ghost", {3, 2, 0}, Vec3(1), true);
    ghost.SetLayer(10);
    // On the crowd grid too: two overlapping walkers separate only if their layers touch.
    Rigidbody& a = Walker("a", {10, 0, 0});
    Rigidbody& b = Walker("b", {10.2f, 0, 0});
    Rigidbody& c = Walker("c", {10, 0, 5});
    Rigidbody& d = Walker("d", {10.2f, 0, 5});
    d.GetObject().SetLayer(10);
    c.GetObject().SetLayer(10);
    c.GetObject().SetLayer(0);
    Frames(90);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.GetTransform().Position().y, -3);
    EXPECT_GE(glm::distance(a.Position(), b.Position()), 0.599f);
    EXPECT_NEAR(glm::distance(c.Position(), d.Position()), 0.2f, 1e-4f);
    Layers::SetName(10, "");
}

TEST_F(PhysicsTest, DrawnPoseIsSmoothBetweenFixedSteps) {
    Object& o = Object::Create("mover");
    o.Add<SphereCollider>();
    auto* rb = o.Add<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({6, 0, 0});
    std::vector<float> xs;
    for (int i = 0; i < 60; i++) {
        Engine::Frame(1.0 / 144);
        xs.push_back(o.GetTransform().Position().x);
    }
    float lo = 1e9f, hi = 0;
    for (size_t i = 20; i < xs.size(); i++) {
        float step = xs[i] - xs[i - 1];
        lo = std::min(lo, step);
        hi = std::max(hi, step);
    }
    EXPECT_NEAR(lo, 6.f / 144, 0.01f); // every frame moves, none jumps a whole step
    EXPECT_NEAR(hi, 6.f / 144, 0.01f);
}

TEST_F(PhysicsTest, BodyStateSurvivesKinematicSwitchSleepAndTeleport) {
    Object& o = Object::Create("body");
    o.Add<SphereCollider>();
    auto* rb = o.Add<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = true;
    Frames(2);
    rb->SetVelocity({0, 0, 3}); // set just before it leaves kinematic mode
    rb->isKinematic = false;
    Frames(60);
    EXPECT_NEAR(rb->Velocity().z, 3, 1e-3f);
    EXPECT_NEAR(rb->Position().z, 3, 0.1f);

    rb->Teleport({5, 0, 0});
    EXPECT_EQ(o.GetTransform().Position(), Vec3(5, 0, 0));
    rb->Sleep();
    Frames(30);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->Position().z, 0, 1e-4f);
    rb->SetVelocity({1, 0, 0});
    Frames(30);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->Position().x, 5.4f);

    // An authored body asked to sleep before its first step stays asleep.
    Object& p = Object::Create("prop");
    p.Add<BoxCollider>();
    auto* prop = p.Add<Rigidbody>();
    prop->Sleep();
    Frames(30);
    EXPECT_TRUE(prop->IsSleeping());
    EXPECT_EQ(p.GetTransform().Position(), Vec3(0));
}

TEST_F(PhysicsTest, CrowdBenchmarkRunsEveryBodyOnTheGrid) {
    auto r = RunCrowdBenchmark(1000, 8, 30);
    EXPECT_EQ(r.bodiesOnGrid, 1000);
    EXPECT_GT(r.gridMsPerStep, 0);
    EXPECT_GT(r.bulletMsPerStep, 0);
    std::printf("crowd step: grid %.3f ms, general solver %.3f ms\n", r.gridMsPerStep, r.bulletMsPerStep);
    EXPECT_EQ(World::FindFirst<Rigidbody>(), nullptr); // it leaves nothing behind
}

TEST_F(PhysicsTest, CollidersChangeHandsWhenBodiesComeAndGo) {
    Object& crate = Box("crate", {0, 5, 0}, Vec3(1));
    Frames(10);
    EXPECT_EQ(crate.GetTransform().Position().y, 5); // static: stays in the air
    auto* rb = crate.Add<Rigidbody>();
    Frames(30);
    float fallen = crate.GetTransform().Position().y;
    EXPECT_LT(fallen, 4);
    rb->detectCollisions = false; // contacts off, still found by rays and overlaps
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, fallen, -5}, {0, 0, 1}, hit));
    Object::Destroy(*rb);
    Frames(1);
    float held = crate.GetTransform().Position().y;
    Frames(30);
    EXPECT_EQ(crate.GetTransform().Position().y, held); // static again where it was left
    EXPECT_TRUE(Physics::Raycast({0, held, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name, "crate");
}

TEST_F(PhysicsTest, ColliderFollowsAGrowingScaleWithoutLosingMotion) {
    Ground();
    Object& ball = Object::Create("ball");
    ball.GetTransform().SetPosition({0, 0.5f, 0});
    ball.Add<SphereCollider>();
    auto* rb = ball.Add<Rigidbody>();
    rb->constraints = FreezeRotation;
    for (int i = 1; i <= 60; i++) {
        rb->SetVelocity({3, rb->Velocity().y, 0});
        ball.GetTransform().SetLocalScale(Vec3(1 + i / 60.f));
        Frames(1);
    }
    EXPECT_NEAR(rb->Position().x, 3, 0.15f); // a rebuilt shape goes on from where the body was
    Frames(30);
    EXPECT_NEAR(rb->Position().y, 1, 0.05f); // resting on its grown radius
}

TEST_F(PhysicsTest, ABodyPlacedByCodeMovesOnFromThere) {
    // Placed after its first step, by its transform rather than Teleport, a
    // body on either solver goes on from its new place, not from the old one.
    Rigidbody& walker = Walker("walker", {0, 0, 0});
    Object& ball = Object::Create("ball");
    ball.Add<SphereCollider>();
    Rigidbody& free = *ball.Add<Rigidbody>();
    free.useGravity = false;
    Frames(2);
    walker.GetTransform().SetPosition({5, 0, 0});
    ball.GetTransform().SetPosition({-5, 3, 0});
    for (int i = 0; i < 60; i++) {
        walker.SetVelocity({0, 0, 3});
        free.SetVelocity({0, 0, -3});
        Frames(1);
    }
    Vec3 w = walker.GetTransform().Position(), b = ball.GetTransform().Position();
    EXPECT_NEAR(w.x, 5, 1e-3f);
    EXPECT_NEAR(w.z, 3, 0.1f);
    EXPECT_NEAR(b.x, -5, 1e-3f);
    EXPECT_NEAR(b.z, -3, 0.1f);
}

TEST_F(PhysicsTest, AGridBodyShovesALightBoxAndTipsATallHeavyOne) {
    Ground();
    // Struck at its middle, a light low box slides along; a heavy slab
    // struck below its top tips over its far lower edge.
    Object& crate = Box("crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, true);
    crate.Get<Rigidbody>()->mass = 0.5f;
    Object& slab = Box("slab", {0, 0.6f, 10}, {4, 1.2f, 0.3f}, true);
    slab.Get<Rigidbody>()->mass = 6;
    Rigidbody& a = Walker("a", {-1.5f, 0, 0}, 0.45f);
    Rigidbody& b = Walker("b", {0, 0, 8.5f}, 0.45f);
    for (Rigidbody* w : {&a, &b})
        w->GetObject().Get<SphereCollider>()->center = {0, 0.45f, 0}; // standing on the ground
    for (int i = 0; i < 120; i++) {
        a.SetVelocity({5, 0, 0});
        b.SetVelocity({0, 0, 5});
        Frames(1);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 4) << "the crate is carried along";
    EXPECT_GT(a.GetTransform().Position().x, 4.5f);
    EXPECT_GT(AngleBetween(slab.GetTransform().Up(), {0, 1, 0}), 60) << "the slab lies on its face";
    EXPECT_GT(slab.GetTransform().Position().z, 10);
}

TEST_F(PhysicsTest, AGridBodyLeansOnTheSideOfAShapeItPressesOrNearlyTouchesAndOnNothingElse) {
    Ground();
    Box("post", {0, 0.5f, 0}, {1, 1, 1});
    Object& crate = Box("crate", {0, 0.25f, 6}, {0.5f, 0.5f, 0.5f}, true);
    crate.Get<Rigidbody>()->mass = 0.5f;
    Rigidbody& pressing = Walker("pressing", {-0.9f, 0, 0});
    Rigidbody& resting = Walker("resting", {0, 0, 0.5f + 0.3f + 0.01f}); // clear of the post's side by a hair
    Rigidbody& clear = Walker("clear", {0, 0, -0.5f - 0.3f - 0.05f});
    Rigidbody& shoving = Walker("shoving", {-0.6f, 0, 6});
    Rigidbody& trigger = Walker("trigger", {0.75f, 0, 0}, 0.3f, true);
    Rigidbody& standing = Walker("standing", {5, 0, 0}); // on the ground alone
    for (Rigidbody* w : {&pressing, &resting, &clear, &shoving, &trigger, &standing})
        w->GetObject().Get<SphereCollider>()->center = {0, 0.3f, 0};
    pressing.SetVelocity({3, 0, 0});
    shoving.SetVelocity({3, 0, 0});
    Frames(10);
    auto lean = [](const Rigidbody& body) {
        std::vector<CrowdMember> members;
        Physics::CrowdMembers(members);
        for (const CrowdMember& m : members)
            if (m.body == &body) return m.lean;
        return Vec2(99);
    };
    EXPECT_NEAR(lean(pressing).x, -1, 1e-4);
    EXPECT_NEAR(lean(pressing).y, 0, 1e-4);
    EXPECT_NEAR(pressing.Position().x, -0.8f, 1e-3) << "held at the side, not through it";
    EXPECT_NEAR(lean(resting).y, 1, 1e-4);
    EXPECT_NEAR(lean(shoving).x, -1, 1e-3) << "a body it shoves is leaned on too";
    for (const Rigidbody* w : {&clear, &trigger, &standing}) EXPECT_EQ(lean(*w), Vec2(0)) << w->GetObject().name;
}

TEST_F(PhysicsTest, AWorldOfItsOwnMovesItsBodiesAndForgetsThemWhenDropped) {
    Object& earlier = Box("earlier", {9, 3, 0}, Vec3(1), true); // the fixture's
    Frames(1);
    auto own = std::make_unique<PhysicsWorld>();
    ASSERT_EQ(PhysicsWorld::Current(), own.get());
    // A body of the world before is still that world's to move and to drop.
    earlier.Get<Rigidbody>()->Teleport({9, 5, 0});
    Object::Destroy(earlier);
    Object& box = Box("box", {0, 3, 0}, Vec3(1), true);
    Rigidbody& walker = Walker("walker", {5, 0, 0});
    walker.SetVelocity({1, 0, 0});
    Frames(30);
    EXPECT_TRUE(walker.OnGrid());
    EXPECT_GT(walker.Position().x, 5.3f);
    EXPECT_LT(box.GetTransform().Position().y, 3);

    // Dropped, it lets go of both: the bodies read their transforms again, the
    // fixture's world (current once more) never heard of them, and nothing moves.
    own.reset();
    ASSERT_EQ(PhysicsWorld::Current(), &physics);
    EXPECT_FALSE(walker.OnGrid());
    const Vec3 walkerAt = walker.GetTransform().Position(), boxAt = box.GetTransform().Position();
    EXPECT_EQ(walker.Position(), walkerAt);
    Frames(30);
    EXPECT_EQ(walker.GetTransform().Position(), walkerAt);
    EXPECT_EQ(box.GetTransform().Position(), boxAt);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    walker.Teleport({0, 0, 0}); // safe without a record
    Object::Destroy(box);
    Frames(1);
}

TEST_F(PhysicsTest, ABodyLeavingTheGridKeepsItsMotionAndItsPlaceGoesToTheNextWithoutMixingThem) {
    Rigidbody& leaver = Walker("leaver", {0, 0, 0});
    Rigidbody& stayer = Walker("stayer", {0, 0, 10});
    stayer.SetVelocity({0, 0, 2});
    ASSERT_TRUE(leaver.OnGrid());
    leaver.SetVelocity({1, 0, 0}); // set while on the grid
    Frames(30);

    // A box is no grid shape: the body goes to the general solver with its pose and velocity.
    leaver.Get<SphereCollider>()->SetEnabled(false);
    leaver.Add<BoxCollider>()->size = Vec3(0.5f);
    EXPECT_FALSE(leaver.OnGrid());
    const Vec3 left = leaver.Position();
    EXPECT_NEAR(left.x, 0.5f, 0.05f);
    EXPECT_NEAR(leaver.Velocity().x, 1, 1e-4f);

    // The next to join takes the place it left; each keeps its own values.
    Rigidbody& joiner = Walker("joiner", {-10, 0, 0});
    joiner.SetVelocity({0, 0, -3});
    Frames(30);
    ASSERT_TRUE(joiner.OnGrid());
    EXPECT_NEAR(leaver.Position().x, left.x + 0.5f, 0.05f);
    EXPECT_NEAR(leaver.Velocity().x, 1, 1e-3f);
    EXPECT_NEAR(stayer.Velocity().z, 2, 1e-4f);
    EXPECT_NEAR(stayer.Position().z, 12, 0.05f);
    EXPECT_NEAR(joiner.Velocity().z, -3, 1e-4f);
    EXPECT_NEAR(joiner.Position().z, -1.5f, 0.05f);
    EXPECT_EQ(joiner.Position().x, -10);

    // Back on the grid, it goes on as it went.
    leaver.Get<BoxCollider>()->SetEnabled(false);
    leaver.Get<SphereCollider>()->SetEnabled(true);
    Frames(30);
    EXPECT_TRUE(leaver.OnGrid());
    EXPECT_NEAR(leaver.Velocity().x, 1, 1e-3f);
    EXPECT_NEAR(leaver.Position().x, left.x + 1, 0.05f);
}

TEST_F(PhysicsTest, AGridBodysTagStaysItsOwnOnAndOffTheGridAndTheMembersComeInJoiningOrder) {
    Rigidbody& first = Walker("first", {0, 0, 0});
    first.SetTag({7, 3, 2}); // set before the body has joined
    Rigidbody& second = Walker("second", {0, 0, 10});
    ASSERT_TRUE(first.OnGrid());
    second.SetTag({8, 0, 1});
    EXPECT_EQ(first.Tag(), (CrowdTag{7, 3, 2}));

    std::vector<CrowdMember> members;
    Physics::CrowdMembers(members);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].body, &first);
    EXPECT_EQ(members[1].tag, (CrowdTag{8, 0, 1}));

    // Switched off, it leaves the grid with its tag; the next to join takes
    // its place in the arrays and starts with a tag of its own.
    first.SetEnabled(false);
    Rigidbody& third = Walker("third", {-10, 0, 0});
    ASSERT_TRUE(third.OnGrid());
    EXPECT_EQ(third.Tag(), CrowdTag{});
    first.SetTag({7, 4, 2});
    first.SetEnabled(true);
    Frames(1);
    Physics::CrowdMembers(members);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].body, &second);
    EXPECT_EQ(members[1].body, &third);
    EXPECT_EQ(members[2].body, &first);
    EXPECT_EQ(members[2].tag, (CrowdTag{7, 4, 2}));
    EXPECT_EQ(third.Tag(), CrowdTag{});
}

TEST_F(PhysicsTest, AShapeTakenOnceAnswersClosestPointsExactlyAsItsCollider) {
    // Each shape is turned and scaled under a turned, scaled parent, so that
    // every part of its pose is in the answer; the answers must be the
    // collider's own to the last bit, as the crowd's pass moves bodies by them.
    Object& parent = Object::Create("parent");
    parent.GetTransform().SetPosition({2, 1, -3});
    parent.GetTransform().SetLocalRotation(EulerDegrees({0, 35, 10}));
    parent.GetTransform().SetLocalScale({1.5f, 0.8f, 1.2f});
    auto placed = [&](const char* name) -> Object& {
        Object& o = Object::Create(name, &parent);
        o.GetTransform().SetLocalPosition({0.4f, 0.2f, -0.7f});
        o.GetTransform().SetLocalRotation(EulerDegrees({20, -50, 5}));
        o.GetTransform().SetLocalScale({1.1f, 2, 0.9f});
        return o;
    };
    auto* box = placed("box").Add<BoxCollider>();
    box->size = {1, 0.5f, 2};
    box->center = {0.1f, 0, 0.3f};
    auto* sphere = placed("sphere").Add<SphereCollider>();
    sphere->radius = 0.6f;
    auto* capsule = placed("capsule").Add<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 2.5f;
    capsule->direction = 2;

    struct Case {
        const Collider* shape;
        const char* where;
        Vec3 point;
    };
    const Vec3 centre = parent.GetTransform().TransformPoint({0.4f, 0.2f, -0.7f});
    const Case cases[] = {
        {box, "inside, at the centre", centre},
        {box, "just beside", centre + Vec3(1.6f, 0.3f, 0.4f)},
        {box, "far off", {5, -2, 7}},
        {box, "at the origin", {0, 0, 0}},
        {sphere, "inside, at the centre", centre},
        {sphere, "just beside", centre + Vec3(1.6f, 0.3f, 0.4f)},
        {sphere, "far off", {5, -2, 7}},
        {sphere, "inside", centre + Vec3(0.1f, -0.1f, 0.1f)},
        {capsule, "inside, at the centre", centre},
        {capsule, "just beside", centre + Vec3(0.9f, 0.1f, 0.2f)},
        {capsule, "far off", {5, -2, 7}},
        {capsule, "past an end", centre + Vec3(0, 0, 4)},
    };
    for (const Case& c : cases) {
        const Vec3 want = c.shape->ClosestPoint(c.point), got = c.shape->Now().ClosestPoint(c.point);
        EXPECT_TRUE(want.x == got.x && want.y == got.y && want.z == got.z)
            << c.shape->GetObject().name << " " << c.where << ": want (" << want.x << ", " << want.y << ", " << want.z
            << "), got (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
}

TEST_F(PhysicsTest, OverlappingWalkersPartWhicheverWayTheyLieAcrossTheGridsCellsWhenTheirLayersTouch) {
    // Pairs far apart from one another, each two walkers overlapping along
    // another heading and at another place within the cells, so that between
    // them the pairs lie in one cell and across every side and corner.
    // Layer 12 touches layer 0 but not itself.
    Layers::SetName(12, "Huddle");
    PhysicsSettings settings;
    settings.ignore.push_back({"Huddle", "Huddle"});
    Physics::Apply(settings);
    struct Pair {
        Rigidbody *a, *b;
        bool part;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 48; i++) {
        const float heading = glm::radians(7.5f * static_cast<float>(i));
        const Vec3 at(static_cast<float>(i % 8) * 5 + 0.13f * static_cast<float>(i % 5), 0,
                      static_cast<float>(i / 8) * 5 + 0.11f * static_cast<float>(i % 7));
        const Vec3 apart = 0.4f * Vec3(std::cos(heading), 0, std::sin(heading));
        Rigidbody& a = Walker("a" + std::to_string(i), at);
        Rigidbody& b = Walker("b" + std::to_string(i), at + apart);
        // Every third pair is two huddlers, every third after it one.
        if (i % 3 != 0) a.GetObject().SetLayer(12);
        if (i % 3 == 1) b.GetObject().SetLayer(12);
        pairs.push_back({&a, &b, i % 3 != 1});
    }
    Frames(60);
    for (size_t i = 0; i < pairs.size(); i++) {
        const float gap = glm::distance(pairs[i].a->Position(), pairs[i].b->Position());
        if (pairs[i].part)
            EXPECT_GE(gap, 0.599f) << "pair " << i;
        else
            EXPECT_NEAR(gap, 0.4f, 1e-4f) << "pair " << i;
    }
    Layers::SetName(12, "");
}

TEST_F(PhysicsTest, AGridBodyTouchesAShapeItDipsIntoFromAboveOrBelowAndNoOtherThatHoversClear) {
    // Two slabs 0.4 thick: walkers of radius 0.3 over the low one and under
    // the high one, some reaching into them by 2 cm, some clear by 5 cm.
    Box("low", {0, 0, 0}, {4, 0.4f, 4});
    Box("high", {10, 2, 0}, {4, 0.4f, 4});
    const struct {
        const char* name;
        Vec3 at;
        bool touches;
    } walkers[] = {
        {"dips", {0, 0.48f, 0}, true},
        {"hovers", {1, 0.55f, 0}, false},
        {"reaches", {10, 1.52f, 0}, true},
        {"hangs", {11, 1.45f, 0}, false},
    };
    for (const auto& w : walkers) Walker(w.name, w.at).GetObject().Add<Listener>();
    Frames(3);
    for (const auto& w : walkers) {
        const std::string slab = w.at.x < 5 ? "low" : "high";
        EXPECT_EQ(std::count(notices.begin(), notices.end(), std::string(w.name) + " hit " + slab), w.touches ? 1 : 0)
            << w.name;
    }
}
