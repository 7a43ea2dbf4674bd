/*
 * Checks how anchors, pivot, offsets and size turn into a rectangle on screen, and that the result
 * survives scaling, reparenting, activation and direct moves of the transform. Expected values are
 * worked out by hand from a canvas of 1242 x 2208 units whose centre is at (621, 1104). Some tests
 * read a rectangle straight after setting it, others run a frame first so that the canvas or the
 * layout can catch up.
 */
#include "WidgetFixture.h"

#include "engine/scene/Scene.h"

using namespace bm;

namespace {
class Rects : public test::WidgetFixture {};
} // namespace

TEST_F(Rects, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // Parent 400 x 200 centred on the canvas; screen pixels equal canvas units here.
    Object& parent = Element("Parent", {0, 0}, {400, 200});
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect local;  // expected rect relative to the pivot
        Vec2 centre; // expected screen position of the rect's centre
    };
    Vec2 mid{621, 1104};
    // The size is the parent's size times the anchor span, plus sizeDelta. In the last case that
    // is 400 * 0.5 + 0 = 200 wide and 200 * 1 + 0 = 200 high. The position counts from the point
    // between the anchors that the pivot picks, there x = -200 + 0.25 * 400 = -100. Adding 5 for
    // the position and 100 for half the width puts the centre 5 right of the parent's.
    Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, mid},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, mid + Vec2(-200 + 10 + 50, -100 + 20 + 25)},
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {-100, -50, 100, 50}, mid + Vec2(200 - 50, 100 - 25)},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, mid},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {-180, -90, 360, 180}, mid},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {-200, -60, 400, 60}, mid + Vec2(0, 100 - 10 - 30)},
        {{0.25f, 0}, {0.75f, 1}, {0, 0}, {5, 0}, {0, 0}, {0, 0, 200, 200}, mid + Vec2(-100 + 5 + 100, 0)},
    };
    for (auto& c : cases) {
        Object& o = Object::Create("Child", &parent);
        auto* r = o.Add<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->sizeDelta = c.sizeDelta;
        r->SetAnchoredPosition(c.position);
        EXPECT_EQ(r->LocalRect(), c.local);
        Rect s = r->ScreenRect();
        EXPECT_NEAR(s.Center().x, c.centre.x, 1e-3f);
        EXPECT_NEAR(s.Center().y, c.centre.y, 1e-3f);
        // Offsets are the same rectangle seen from its anchors' corners.
        Vec2 lo = r->OffsetMin(), hi = r->OffsetMax();
        r->SetOffsetMin(lo);
        r->SetOffsetMax(hi);
        EXPECT_EQ(r->LocalRect(), c.local);
        Object::DestroyImmediate(o);
    }
}

TEST_F(Rects, RootCanvasKeepsTheReferenceAreaOnEveryShape) {
    Object& corner = Element("Corner", {0, 0}, {100, 100});
    auto* r = corner.Get<RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {1, 1};
    r->SetAnchoredPosition({0, 0});
    // The first screen has the reference shape, the next two are narrower and the last is wider.
    // To keep 1242 x 2208 units in view the scale may not exceed the smaller of the two ratios. On
    // 432 x 960 that is 432 / 1242, about 0.348, which makes the canvas 1242 x 2760.
    for (Vec2 screen : {Vec2(540, 960), Vec2(432, 960), Vec2(900, 2100), Vec2(720, 960)}) {
        Input::SetScreenSize(screen);
        Frames(1);
        Rect area = canvasObject->Get<RectTransform>()->LocalRect();
        EXPECT_GE(area.width, 1242 - 0.5f) << screen.x;
        EXPECT_GE(area.height, 2208 - 0.5f) << screen.x;
        // An element anchored to the top right corner sits in the screen's corner.
        Rect s = r->ScreenRect();
        EXPECT_NEAR(s.x + s.width, screen.x, 0.01f);
        EXPECT_NEAR(s.y + s.height, screen.y, 0.01f);
        // World position equals screen pixels.
        Vec3 p = corner.GetTransform().Position();
        EXPECT_NEAR(p.x, screen.x, 0.01f);
        EXPECT_NEAR(p.y, screen.y, 0.01f);
    }
}

TEST_F(Rects, OffsetsMoveOneEdge) {
    Object& o = Element("Bar", {0, 0}, {0, 0});
    auto* r = o.Get<RectTransform>();
    // The anchors span the canvas's bottom edge: x offsets are insets from both sides, while both
    // y offsets count from the bottom and so give the height, 100 - 0.
    r->SetAnchors({0, 0}, {1, 0});
    r->SetOffsetMin({20, 0});
    r->SetOffsetMax({-20, 100});
    EXPECT_EQ(r->Size(), Vec2(1242 - 40, 100));
    Rect s = r->ScreenRect();
    EXPECT_NEAR(s.x, 20, 1e-3f);
    EXPECT_NEAR(s.y, 0, 1e-3f);
}

TEST_F(Rects, SizesAreRightOnActivationAndIgnoreScale) {
    Object& window = Element("Window", {0, 0}, {0, 0});
    window.Get<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    window.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The window must be inactive before Peek is added. OnEnable then waits for the activation
    // below, by which time its out pointer has been set.
    window.SetActive(false);
    Object& inner = Element("Inner", {0, 0}, {-100, -100}, &window);
    inner.Get<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    Vec2 seen{0};
    struct Peek : Component {
        Vec2* out = nullptr;
        void OnEnable() override { *out = Get<RectTransform>()->Size(); }
    };
    inner.Add<Peek>()->out = &seen;
    window.SetActive(true);
    // The full canvas less 100 each way. The window's half scale must not enter, and the size must
    // be known inside OnEnable, before any frame has run.
    EXPECT_EQ(seen, Vec2(1142, 2108));
}

TEST_F(Rects, ZeroScaleParentGivesNoNaNAndNoHits) {
    Object& parent = Panel("Parent", {0, 0}, {300, 300});
    Object& child = Panel("Child", {10, 10}, {100, 100}, &parent);
    parent.GetTransform().SetLocalScale({0, 0, 1});
    Frames(1);
    auto* r = child.Get<RectTransform>();
    // Size is in the rectangle's own units, so a parent scaled to nothing leaves it alone.
    EXPECT_EQ(r->Size(), Vec2(100, 100));
    Vec2 p = r->ScreenPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    Vec2 local;
    // A zero scale has no inverse, so the conversion must report failure instead of dividing by
    // zero.
    EXPECT_FALSE(r->ScreenToLocal(Screen({0, 0}), local));
    EXPECT_TRUE(EventSystem::RaycastAll(Screen({0, 0})).empty());
    parent.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(EventSystem::RaycastAll(Screen({10, 10})).front().object, &child);
}

TEST_F(Rects, MovingTheTransformMovesTheAnchoredPosition) {
    Object& o = Element("Moved", {0, 0}, {100, 100});
    auto* r = o.Get<RectTransform>();
    o.GetTransform().SetPosition({700, 1200, 0});
    Frames(1);
    // The canvas centre is (621, 1104), so 700 - 621 = 79 and 1200 - 1104 = 96.
    EXPECT_NEAR(r->anchoredPosition.x, 79, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition.y, 96, 1e-3f);
    // The frame must adopt the new place, not pull the object back to its old anchored position.
    EXPECT_NEAR(o.GetTransform().Position().x, 700, 1e-3f);
}

TEST_F(Rects, ReparentingKeepsTheScreenPosition) {
    Object& a = Element("A", {-300, 0}, {400, 400});
    Object& b = Element("B", {300, 500}, {200, 200});
    // The new parent differs from the old one in anchors, size and place, so a merely copied
    // offset would move the item.
    b.Get<RectTransform>()->SetAnchors({0, 0}, {0, 0});
    Object& item = Element("Item", {50, 50}, {100, 100}, &a);
    Vec2 before = item.Get<RectTransform>()->ScreenPosition();
    item.SetParent(&b);
    Frames(1);
    Vec2 after = item.Get<RectTransform>()->ScreenPosition();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    // Its offset now counts from the new parent's anchors.
    auto* r = item.Get<RectTransform>();
    r->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(r->ScreenPosition().x, b.Get<RectTransform>()->ScreenPosition().x, 1e-3f);
}
