/*
 * Loads the widget demo scene as a whole and checks that it draws, lays out and answers touches at
 * two window sizes. LoadDemo brings the scene into the fixture, and Shot sets a size, runs frames
 * and rasterises the overlay so the test can read pixels. The last checks use the layout left by
 * the second size.
 */
#include "SoftRaster.h"
#include "WidgetFixture.h"

#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"

#include <cstdlib>
#include <sstream>

using namespace bm;

namespace {
class Demo : public test::WidgetFixture {
protected:
    // Copies the scene file from the real assets root into the fixture's assets and loads it from
    // there. The fixture's own canvas is destroyed first, so the demo draws and takes touches
    // alone; canvasObject must not be used afterwards.
    Scene* LoadDemo() {
        std::ifstream in(Resources::FindRoot(nullptr) / "Scenes/WidgetDemo.yaml");
        std::stringstream text;
        text << in.rdbuf();
        WriteAsset("Scenes/WidgetDemo.yaml", text.str());
        Object::DestroyImmediate(*canvasObject);
        return SceneManager::LoadNow("WidgetDemo", LoadMode::Additive);
    }
    /// Draws a frame at a window size; with BRINDLE_SHOTS set, also writes it there.
    test::Picture Shot(Vec2 size, const std::string& name) {
        Input::SetScreenSize(size);
        // The draw list is rebuilt by running frames, so they have to come between the resize and
        // the rasterising.
        Frames(2);
        auto pic = test::Rasterise(UiOverlay::Current(), static_cast<int>(size.x), static_cast<int>(size.y));
        if (const char* dir = std::getenv("BRINDLE_SHOTS")) pic.WritePng(std::string(dir) + "/" + name + ".png");
        return pic;
    }
};
} // namespace

TEST_F(Demo, EveryWidgetLoadsDrawsAndAnswers) {
    Scene* s = LoadDemo();
    ASSERT_NE(s, nullptr);
    Object& root = *s->Roots()[0];
    EXPECT_TRUE(root.GetInChildren<Button>());
    EXPECT_TRUE(root.GetInChildren<Toggle>());
    EXPECT_TRUE(root.GetInChildren<Slider>());
    EXPECT_TRUE(root.GetInChildren<InputField>());
    EXPECT_TRUE(root.GetInChildren<ScrollRect>());
    EXPECT_TRUE(root.GetInChildren<RawImage>());
    EXPECT_TRUE(root.GetInChildren<HitArea>());

    for (Vec2 size : {Vec2(540, 960), Vec2(432, 960)}) {
        auto pic = Shot(size, "widget-demo-" + std::to_string(static_cast<int>(size.x)));
        // Batched: texture and clip changes only, far fewer runs than graphics.
        EXPECT_LT(UiOverlay::Current().runs.size(), 12u);
        // The play button's green shows where its centre is.
        auto* play = root.FindChild("Panel/Play")->Get<Button>();
        Vec2 c = play->Get<RectTransform>()->ScreenRect().Center();
        Color at = pic.At(static_cast<int>(c.x) - 60, static_cast<int>(c.y));
        // 0xCB is 203 of 255, about 0.796; the tolerance allows roughly five colour steps.
        EXPECT_NEAR(at.g, 0xCB / 255.f, 0.02f);
        EXPECT_TRUE(EventSystem::WouldReceiveTouch(*play));
        EXPECT_FALSE(EventSystem::WouldReceiveTouch(*root.FindChild("Panel/Locked")->Get<Button>()));
        // Every label is drawn whole inside the screen, tags removed.
        bool sawRich = false;
        for (auto& l : EventSystem::VisibleLabels()) {
            EXPECT_EQ(l.text.find('<'), std::string::npos) << l.text;
            // Half a pixel of slack for rounding; only the left and right edges are checked.
            EXPECT_GE(l.screenRect.x, -0.5f) << l.text;
            EXPECT_LE(l.screenRect.x + l.screenRect.width, size.x + 0.5f) << l.text;
            if (auto* t = l.object->Get<Text>(); t && !t->bestFit) { EXPECT_TRUE(t->Layout().fits) << l.text; }
            if (l.text.rfind("Bold, coral", 0) == 0) sawRich = true;
        }
        EXPECT_TRUE(sawRich);
    }
    // The list's layout skipped nothing and its fitter sized the content.
    auto* content = root.FindChild("Panel/List/Content")->Get<RectTransform>();
    // Eight rows of 110, seven gaps of 10 and 20 of padding at both ends make 990.
    EXPECT_NEAR(content->Size().y, 20 + 8 * 110 + 7 * 10 + 20, 0.01f);
    // The chip row leaves out the inactive chip.
    Rect chip1 = root.FindChild("Panel/Chips/Chip1")->Get<RectTransform>()->ScreenRect();
    Rect chip3 = root.FindChild("Panel/Chips/Chip3")->Get<RectTransform>()->ScreenRect();
    float scale = root.Get<Canvas>()->ScaleFactor();
    // Only one gap of 30 canvas units, scaled to screen pixels, separates the two; a chip laid out
    // between them would add its width and a second gap.
    EXPECT_NEAR(chip3.x - (chip1.x + chip1.width), 30 * scale, 0.01f);
    // Pressing Play runs its bindings.
    auto* toggle = root.FindChild("Panel/Sound")->Get<Toggle>();
    bool was = toggle->isOn;
    Tap(root.FindChild("Panel/Play")->Get<RectTransform>()->ScreenRect().Center());
    EXPECT_NE(toggle->isOn, was);
    // The same press flipped the toggle and set the slider, so both bindings ran.
    EXPECT_EQ(root.FindChild("Panel/Volume")->Get<Slider>()->Value(), 1);
}
