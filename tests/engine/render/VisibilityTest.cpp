#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "support/SceneFixture.h"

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

} // namespace
} // namespace bm::test
