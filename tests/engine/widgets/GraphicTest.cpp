/*
 * Drives images, canvas groups, nested canvases, pointer events and widget tweens through whole
 * frames, then checks what reached the drawing list or the event system. The drawing tests change
 * a widget, run Frames so that the list reflects it, and read UiOverlay::Current(). Raycasts are
 * asked directly, in places with no frame in between. The sliced image test has to see colours, so
 * it rasterises the list as well.
 */
#include "SoftRaster.h"
#include "WidgetFixture.h"

#include "engine/tween/TweenTypes.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/WidgetTweens.h"

using namespace bm;

namespace {
class Graphics : public test::WidgetFixture {
protected:
    /// The screen area an image covers after one frame, from the drawing list.
    float CoveredArea() {
        // Half the cross product of two edges is a triangle's area, and abs makes the winding
        // irrelevant. Overlapping triangles count twice and clipping is not applied, so the sum
        // equals the covered area for a single unclipped image.
        float area = 0;
        auto& l = UiOverlay::Current();
        // Adding 2 to i, instead of taking 2 from size(), keeps the unsigned arithmetic from
        // wrapping when the list is empty.
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
            Vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
                 c = l.vertices[l.indices[i + 2]].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }
};
} // namespace

TEST_F(Graphics, FillAmountIsHeldInRange) {
    Object& o = Panel("Bar", {0, 0}, {200, 100});
    auto* img = o.Get<Image>();
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        float amount, area;
    };
    // The bar is 200 x 100, so a full one covers 20000 and a horizontal quarter 50 x 100 = 5000.
    // Amounts above 1 count as 1, negative ones and NaN as 0. An eighth of a radial turn must
    // cover an eighth of the area, 2500. A true 45 degree wedge starting on an axis would cover
    // 1250 or 3750, so the sweep has to follow the rectangle's proportions.
    Case cases[] = {
        {FillMethod::Horizontal, 0.25f, 5000},
        {FillMethod::Horizontal, 2, 20000},
        {FillMethod::Horizontal, std::nanf(""), 0},
        {FillMethod::Vertical, 0.5f, 10000},
        {FillMethod::Vertical, -1, 0},
        {FillMethod::Radial360, 0.5f, 10000},
        {FillMethod::Radial360, 1, 20000},
        {FillMethod::Radial360, 0.125f, 2500},
    };
    for (auto& c : cases) {
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        Frames(1);
        EXPECT_NEAR(CoveredArea(), c.area, 1) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST_F(Graphics, GroupsFadeEverythingBelowAndHiddenCanvasesDrawNothing) {
    Object& group = Element("Group", {0, 0}, {400, 400});
    auto* g = group.Add<CanvasGroup>();
    Object& img = Panel("Img", {0, 0}, {100, 100}, &group);
    img.Get<Image>()->color = Color(1, 0, 0, 0.8f);
    g->SetAlpha(0.5f);
    Frames(1);
    ASSERT_FALSE(UiOverlay::Current().vertices.empty());
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(UiOverlay::Current().vertices[0].color.a, 0.4f);
    g->SetAlpha(std::nanf(""));
    EXPECT_EQ(g->Alpha(), 0);
    // This also leaves the group opaque, so the empty drawing list below is the canvas's doing and
    // not that of a zero alpha.
    g->SetAlpha(3);
    EXPECT_EQ(g->Alpha(), 1);
    // A nested canvas switched off hides its part while its object stays active.
    auto* nested = group.Add<Canvas>();
    nested->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(UiOverlay::Current().vertices.empty());
    EXPECT_TRUE(img.ActiveInHierarchy());
    EXPECT_TRUE(EventSystem::RaycastAll(Screen({0, 0})).empty());
    // With its own sort order it draws after a later sibling.
    nested->SetEnabled(true);
    nested->overrideSorting = true;
    nested->sortOrder = 1;
    Object& later = Panel("Later", {0, 0}, {300, 300});
    // No frame has run since the sort order changed, so the raycast must see the new order by
    // itself.
    EXPECT_EQ(EventSystem::RaycastAll(Screen({0, 0})).front().object, &img);
    nested->overrideSorting = false;
    EXPECT_EQ(EventSystem::RaycastAll(Screen({0, 0})).front().object, &later);
}

TEST_F(Graphics, SlicedImageKeepsItsCornersAndSamplesItsSprite) {
    Texture tex;
    tex.Resize(30, 30);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++) {
            // A red frame 10 texels thick around a blue middle. The pattern is symmetric, so the
            // direction of the texture's rows does not matter.
            bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
            uint8_t* p = &tex.pixels[(static_cast<size_t>(y) * 30 + x) * 4];
            p[0] = border ? 255 : 0, p[1] = 0, p[2] = border ? 0 : 255, p[3] = 255;
        }
    Sprite sprite;
    sprite.texture = Ref<Texture>(&tex);
    sprite.border = {10, 10, 10, 10};
    Object& o = Panel("Box", {0, 0}, {400, 200});
    auto* img = o.Get<Image>();
    img->sprite = Ref<Sprite>(&sprite);
    img->type = ImageType::Sliced;
    Frames(1);
    auto pic = test::Rasterise(UiOverlay::Current(), 1242, 2208);
    // The box reaches 200 pixels left and 100 up from its centre, so the samples lie 5 and 15
    // pixels inside an edge. Plain stretching would make the frame about 133 wide and 67 high, and
    // all four samples would be red.
    Vec2 c = Screen({0, 0});
    // Borders stay 10 units thick however large the box.
    EXPECT_EQ(pic.At(static_cast<int>(c.x) - 195, static_cast<int>(c.y)).r, 1);
    EXPECT_EQ(pic.At(static_cast<int>(c.x) - 185, static_cast<int>(c.y)).b, 1);
    EXPECT_EQ(pic.At(static_cast<int>(c.x), static_cast<int>(c.y) + 95).r, 1);
    EXPECT_EQ(pic.At(static_cast<int>(c.x), static_cast<int>(c.y) + 85).b, 1);
    // The box has to go while the sprite and texture on the stack still exist, because its image
    // refers to both.
    Object::DestroyImmediate(o);
}

TEST_F(Graphics, TextAndPlainImagesShareOneRun) {
    for (int i = 0; i < 5; i++) {
        Object& p = Panel("P" + std::to_string(i), {0, i * 150.f}, {300, 120});
        Object& l = Element("L", {0, 0}, {300, 120}, &p);
        l.Add<Text>()->text = "Item " + std::to_string(i);
    }
    Frames(1);
    // A run has one texture and one clip, so a single run means that glyphs and untextured images
    // draw from the same texture.
    EXPECT_EQ(UiOverlay::Current().runs.size(), 1u);
}

TEST_F(Graphics, EnterExitAndTheBackKey) {
    Object& o = Panel("Hover", {0, 0}, {200, 200});
    auto* ev = o.Add<PointerEvents>();
    std::vector<std::string> log;
    ev->onEnter.Subscribe([&](PointerEventData&) { log.push_back("enter"); });
    ev->onExit.Subscribe([&](PointerEventData&) { log.push_back("exit"); });
    int back = 0;
    EventSystem::BackPressed().Subscribe(&o, [&] { back++; });
    Input::MovePointer(Screen({0, 0}));
    Frames(2);
    // The panel ends 100 units from the centre, so 500 is well outside it.
    Input::MovePointer(Screen({500, 0}));
    Input::PressKey(Key::Back);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(back, 1);
}

TEST_F(Graphics, WidgetTweensGoThroughTheSettersAndStopWithTheWidget) {
    RegisterTweenTypes();
    Object& o = Panel("Moving", {0, 0}, {100, 100});
    auto* r = o.Get<RectTransform>();
    auto* group = o.Add<CanvasGroup>();
    WidgetTweens::AnchorPos(*r, {200, -100}, 0.5f).SetEase(Ease::Linear);
    WidgetTweens::Fade(*group, 3, 0.5f); // beyond 1: the group holds it in range
    Frames(15);
    // 15 frames are half of the 0.5 seconds, so x is about 100. One frame moves it by 200 / 30,
    // about 6.7, and the tolerance of 8 allows for one step more or less.
    EXPECT_NEAR(r->anchoredPosition.x, 100, 8);
    Frames(30);
    EXPECT_EQ(r->anchoredPosition, Vec2(200, -100));
    EXPECT_NEAR(o.GetTransform().Position().x, 621 + 200, 1e-3f);
    EXPECT_EQ(group->alpha, 1);
    // A tween whose widget is destroyed falls silent.
    Object& bar = Panel("Bar", {0, 0}, {100, 100});
    WidgetTweens::Fill(*bar.Get<Image>(), 0, 1);
    std::string logged;
    int sink = Log::AddSink([&](LogLevel level, std::string_view t) {
        if (level >= LogLevel::Error) logged = std::string(t);
    });
    // The bar goes early in its one second tween, and the 60 frames that follow run past the
    // tween's planned end.
    Frames(5);
    Object::Destroy(bar);
    Frames(60);
    // The sink writes to a local string, so it must be removed before that string goes out of
    // scope.
    Log::RemoveSink(sink);
    EXPECT_EQ(logged, "");
    EXPECT_EQ(Tweens::Count(), 0u);
}
