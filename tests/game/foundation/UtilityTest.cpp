/*
 * Covers the user interface helpers that hide or move a widget and hand back its earlier state,
 * the tween that switches an object off when it ends, and the one-time set-up of a screen.
 */
#include "foundation/kit/Utility.h"
#include "FoundationFixture.h"
#include "engine/scene/Input.h"

namespace bm::test {
namespace {

class UtilityTest : public FoundationFixture {};

// The base call comes before the flag is set: the first Show finds it false and stays quiet, a
// later one finds it true and logs the warning.
struct Screen : BaseUserInterface {
    void Initialize() override {
        BaseUserInterface::Initialize();
        if (initialized) return;
        initialized = true;
    }
};

TEST_F(UtilityTest, CaptureHelpersAnswerTheAuthoredStateAndHideTheWidget) {
    Input::SetScreenSize({1080, 1920});
    Object& o = Object::Create("Bar");
    o.GetTransform().SetLocalPosition({0, 100, 0});
    EXPECT_EQ(Utility::SetToTopLocal(o.GetTransform()), Vec3(0, 100, 0));
    // The answer above is the old position; the object itself has moved up by 5760, three times
    // the screen height of 1920.
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(0, 5860, 0));

    Image* img = Object::Create("Back").Add<Image>();
    Color was = Utility::SetToTransparent(*img);
    EXPECT_EQ(was.a, 1.0f);
    EXPECT_EQ(img->color.a, 0.0f);
    EXPECT_FALSE(img->GetObject().ActiveSelf());
}

TEST_F(UtilityTest, HideSwitchesOffOnlyWhenItsTweenCompletes) {
    Object& a = Object::Create("A");
    Object& b = Object::Create("B");
    Utility::Hide(a, Tweens::Scale(a, 0.0f, 0.1f));
    auto& killed = Utility::Hide(b, Tweens::Scale(b, 0.0f, 0.1f));
    // Killed before a frame has run, so its completion never comes and b stays on.
    killed.Kill();
    Frames(20);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf()) << "a killed tween leaves it on";
}

TEST_F(UtilityTest, AScreenInitialisesOnceAndWarnsAfterwards) {
    Screen s;
    EXPECT_EQ(s.Show(), 0.0f);
    EXPECT_EQ(Logged("This panel has been initialized"), 0);
    EXPECT_EQ(s.Show(), 0.0f);
    EXPECT_EQ(Logged("This panel has been initialized"), 1);
}

} // namespace
} // namespace bm::test
