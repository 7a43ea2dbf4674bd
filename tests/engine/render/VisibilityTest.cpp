#include "engine/render/Camera.h"
#include "engine/render/CullGroup.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "support/SceneFixture.h"

#include <functional>

namespace bm::test {
namespace {

/// Counts the notices its object receives.
struct Watcher : Component {
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { shown++; }
    void OnBecameInvisible() override { hidden++; }
};

// No window here: visibility comes from the cameras' frusta alone.
class Visible : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterRenderTypes();
        cube.parts.push_back({});
        Object& cam = Object::Create("Camera");
        cam.GetTransform().SetPosition({0, 0, -10});
        camera = cam.Add<Camera>();
    }
    Watcher& Thing(Vec3 at, int layer = 0) {
        Object& o = Object::Create("Thing");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        o.Add<MeshRenderer>()->model = &cube;
        return *o.Add<Watcher>();
    }
    Model cube;
    Camera* camera = nullptr;
};

TEST_F(Visible, StartingInViewGivesOneFirstNoticeThenFollowsTheFrustum) {
    Watcher& inView = Thing({0, 0, 0});
    Watcher& behind = Thing({0, 0, -20});
    Frames(3);
    EXPECT_EQ(inView.shown, 1);
    EXPECT_EQ(inView.hidden, 0);
    EXPECT_EQ(behind.shown, 0);

    inView.GetTransform().SetPosition({0, 0, -20});
    behind.GetTransform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_EQ(inView.hidden, 1);
    EXPECT_EQ(behind.shown, 1);
    EXPECT_FALSE(inView.Get<MeshRenderer>()->IsVisible());

    // Just outside the side of the view, and partly inside it.
    Watcher& edge = Thing({0, 0, 0});
    float halfWidth = 10 * std::tan(30 * Deg2Rad) * camera->Aspect();
    edge.GetTransform().SetPosition({halfWidth + 0.95f, 0, 0});
    Frames(1);
    EXPECT_EQ(edge.shown, 0);
    edge.GetTransform().SetPosition({halfWidth + 0.3f, 0, 0});
    Frames(1);
    EXPECT_EQ(edge.shown, 1);
}

TEST_F(Visible, AnyCameraCountsAndMasksAndSwitchingOffHide) {
    Watcher& masked = Thing({0, 0, 0}, 5);
    camera->cullingMask = ~(1u << 5);
    Frames(1);
    EXPECT_EQ(masked.shown, 0);

    // A second camera that sees layer 5, looking at it from the other side.
    Object& other = Object::Create("Other");
    other.GetTransform().SetPosition({0, 0, 10});
    other.GetTransform().SetEulerAngles({0, 180, 0});
    other.Add<Camera>()->cullingMask = 1u << 5;
    Frames(1);
    EXPECT_EQ(masked.shown, 1);

    masked.Get<MeshRenderer>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(masked.hidden, 1);
    masked.Get<MeshRenderer>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(masked.shown, 2);
    other.SetActive(false);
    Frames(1);
    EXPECT_EQ(masked.hidden, 2);
}

// A group passes over its renderers while its bound is out of view, and the
// renderers it holds follow the subtree as parts come, go and move away.
TEST_F(Visible, AGroupHidesItsSubtreeOnlyWhileItsBoundIsOutOfView) {
    Object& root = Object::Create("Group");
    root.GetTransform().SetPosition({0, 0, -20}); // behind the camera
    CullGroup* group = root.Add<CullGroup>();
    group->extents = Vec3(2);
    auto part = [&](Object& parent, Vec3 local) -> Watcher& {
        Object& o = Object::Create("Part", &parent);
        o.GetTransform().SetLocalPosition(local);
        o.Add<MeshRenderer>()->model = &cube;
        return *o.Add<Watcher>();
    };
    Watcher& body = part(root, {0, 0, 0});
    Watcher& head = part(body.GetObject(), {0, 1, 0});
    Frames(2);
    EXPECT_EQ(body.shown + head.shown, 0);

    // Into view: both parts are tested as if there were no group.
    root.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(body.shown, 1);
    EXPECT_EQ(head.shown, 1);

    // A part added while out of view stays hidden, and shows with the rest.
    root.GetTransform().SetPosition({0, 0, -20});
    Frames(1);
    EXPECT_EQ(body.hidden, 1);
    Watcher& hat = part(head.GetObject(), {0, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(hat.shown, 0);
    root.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(hat.shown, 1);

    // A part that leaves the group answers for itself: in view while the group is not.
    root.GetTransform().SetPosition({0, 0, -20});
    Frames(1);
    hat.GetObject().SetParent(nullptr);
    hat.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(hat.shown, 2);
    EXPECT_EQ(head.shown, 2); // still hidden with the group

    // Without its group the subtree is tested part by part.
    Object::Destroy(*group);
    Frames(1);
    root.GetTransform().SetPosition({0, 0, -20});
    body.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(body.shown, 3);
}

// Wholly inside the view, a group's parts need no bounds of their own, yet a
// part on a layer the camera does not see, or with nothing to draw, stays hidden.
TEST_F(Visible, AGroupWhollyInViewStillHonoursMasksAndEmptyParts) {
    Object& root = Object::Create("Group");
    root.Add<CullGroup>()->extents = Vec3(3);
    camera->cullingMask = ~(1u << 5);
    auto part = [&](int layer, Mesh* mesh) -> Watcher& {
        Object& o = Object::Create("Part", &root);
        o.SetLayer(layer);
        auto* r = o.Add<MeshRenderer>();
        if (mesh)
            r->mesh = mesh;
        else
            r->model = &cube;
        return *o.Add<Watcher>();
    };
    Mesh empty;
    Watcher& shown = part(0, nullptr);
    Watcher& masked = part(5, nullptr);
    Watcher& blank = part(0, &empty);
    // Past the first pass and a full test of every part, so the short way is taken.
    Frames(static_cast<int>(CullGroup::AuditEvery) + 2);
    EXPECT_EQ(shown.shown, 1);
    EXPECT_EQ(masked.shown, 0);
    EXPECT_EQ(blank.shown, 0);
    masked.GetObject().SetLayer(0);
    Frames(1);
    EXPECT_EQ(masked.shown, 1);
}

// Across the edge of the view the box answers for every part: one just
// outside counts as seen with the rest, and goes when the whole box does.
TEST_F(Visible, AGroupAcrossTheEdgeAnswersForAllItsParts) {
    Object& root = Object::Create("Group");
    root.Add<CullGroup>()->extents = Vec3(2, 1, 1);
    auto part = [&](float x) -> Watcher& {
        Object& o = Object::Create("Part", &root);
        o.GetTransform().SetLocalPosition({x, 0, 0});
        o.Add<MeshRenderer>()->model = &cube;
        return *o.Add<Watcher>();
    };
    Watcher& inner = part(1.2f);
    Watcher& outer = part(-1.2f);
    const float halfWidth = 10 * std::tan(30 * Deg2Rad) * camera->Aspect();
    root.GetTransform().SetPosition({-halfWidth - 0.5f, 0, 0}); // the outer part wholly beyond the left edge
    Frames(3);
    EXPECT_EQ(inner.shown, 1);
    EXPECT_EQ(outer.shown, 1);
    EXPECT_EQ(outer.hidden, 0);
    root.GetTransform().SetPosition({-halfWidth - 4, 0, 0});
    Frames(1);
    EXPECT_EQ(inner.hidden, 1);
    EXPECT_EQ(outer.hidden, 1);
}

// An authored bound too small for a part sticking out grows to hold it once
// seen, so the part is not hidden while the group's centre is out of view.
TEST_F(Visible, AGroupGrowsToHoldAPartThatSticksOut) {
    Object& root = Object::Create("Group");
    CullGroup* group = root.Add<CullGroup>();
    group->extents = Vec3(0.5f);
    Object& arm = Object::Create("Arm", &root);
    arm.GetTransform().SetLocalPosition({4, 0, 0});
    arm.Add<MeshRenderer>()->model = &cube;
    Watcher& watch = *arm.Add<Watcher>();
    Frames(1);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_GE(group->extents.x, 4.0f);
    EXPECT_LT(group->extents.y, 2.0f) << "it grows only where the part sticks out";

    // The centre just out at the left edge, the arm still well inside the view.
    float halfWidth = 10 * std::tan(30 * Deg2Rad) * camera->Aspect();
    root.GetTransform().SetPosition({-halfWidth - 2, 0, 0});
    Frames(1);
    EXPECT_EQ(watch.hidden, 0);
    EXPECT_TRUE(arm.Get<MeshRenderer>()->IsVisible());
}

// A group that stays wholly in view keeps its parts' answers without looking
// at them, until something in its subtree or the cameras changes: each change
// below, made after the group has settled, must still be seen at the next pass.
TEST_F(Visible, AGroupThatKeepsItsAnswerStillSeesEveryChange) {
    struct Case {
        const char* what;
        std::function<void(Object& root, Object& part, CullGroup& group)> change;
        int hidden; // notices of leaving for the part afterwards
    };
    const std::vector<Case> cases = {
        {"nothing", [](Object&, Object&, CullGroup&) {}, 0},
        {"to a layer no camera sees", [](Object&, Object& part, CullGroup&) { part.SetLayer(5); }, 1},
        {"the group's tree to that layer", [](Object& root, Object&, CullGroup&) { root.SetLayerRecursively(5); }, 1},
        {"renderer disabled", [](Object&, Object& part, CullGroup&) { part.Get<MeshRenderer>()->SetEnabled(false); },
         1},
        {"part switched off", [](Object&, Object& part, CullGroup&) { part.SetActive(false); }, 1},
        {"group's object switched off", [](Object& root, Object&, CullGroup&) { root.SetActive(false); }, 1},
        {"group disabled, part still in view", [](Object&, Object&, CullGroup& g) { g.SetEnabled(false); }, 0},
        {"group destroyed, part still in view", [](Object&, Object&, CullGroup& g) { Object::Destroy(g); }, 0},
        {"part taken out and behind the camera",
         [](Object&, Object& part, CullGroup&) {
             part.SetParent(nullptr);
             part.GetTransform().SetPosition({0, 0, -20});
         },
         1},
        {"camera stops seeing its layer", [this](Object&, Object&, CullGroup&) { camera->cullingMask = ~1u; }, 1},
        {"camera switched off", [this](Object&, Object&, CullGroup&) { camera->GetObject().SetActive(false); }, 1},
    };
    camera->cullingMask = ~(1u << 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& root = Object::Create("Group");
        CullGroup& group = *root.Add<CullGroup>();
        group.extents = Vec3(2);
        Object& part = Object::Create("Part", &root);
        part.Add<MeshRenderer>()->model = &cube;
        Watcher& watch = *part.Add<Watcher>();
        Frames(static_cast<int>(CullGroup::AuditEvery) + 2);
        ASSERT_EQ(watch.shown, 1);
        c.change(root, part, group);
        Frames(1);
        EXPECT_EQ(watch.hidden, c.hidden);
        EXPECT_EQ(watch.shown, 1) << "no second notice";
        Object::Destroy(root);
        if (part.Parent() == nullptr) Object::Destroy(part);
        camera->cullingMask = ~(1u << 5);
        camera->GetObject().SetActive(true);
        Frames(1);
    }
}

TEST_F(Visible, AGroupMovedBetweenTwoCamerasLayersIsSeenByTheOneThatSeesItNow) {
    // The main camera sees every layer but 5 and 6; a second one, in the
    // same place, sees 5 alone.
    camera->cullingMask = ~((1u << 5) | (1u << 6));
    Object& other = Object::Create("Other");
    other.GetTransform().SetPosition({0, 0, -10});
    other.Add<Camera>()->cullingMask = 1u << 5;
    Object& root = Object::Create("Group");
    root.Add<CullGroup>()->extents = Vec3(2);
    Object& part = Object::Create("Part", &root);
    part.Add<MeshRenderer>()->model = &cube;
    Watcher& watch = *part.Add<Watcher>();
    Frames(static_cast<int>(CullGroup::AuditEvery) + 2);
    ASSERT_EQ(watch.shown, 1);
    struct Step {
        int layer, shown, hidden;
    };
    for (const Step& step : {Step{5, 1, 0}, Step{6, 1, 1}, Step{5, 2, 1}, Step{0, 2, 1}}) {
        SCOPED_TRACE(step.layer);
        part.SetLayer(step.layer);
        Frames(1);
        EXPECT_EQ(watch.shown, step.shown);
        EXPECT_EQ(watch.hidden, step.hidden);
    }
}

} // namespace
} // namespace bm::test
