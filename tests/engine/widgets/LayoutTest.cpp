/*
 * Checks where layout groups put their children and how content fitters size a rectangle to a
 * group or a text. Each check builds the hierarchy, runs a frame so that layout takes place, and
 * only then reads rectangles back. One group setup serves all three directions.
 */
#include "WidgetFixture.h"

#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/Text.h"

using namespace bm;

namespace {
class Layouts : public test::WidgetFixture {
protected:
    /// A 600 x 600 group with five 100 x 50 children; the third is inactive, the fourth ignores layout.
    LayoutGroup& Group(LayoutDirection d) {
        Object& g = Element("Group", {0, 0}, {600, 600});
        auto* group = g.Add<LayoutGroup>();
        group->direction = d;
        group->padding = {10, 10, 20, 20};
        group->spacing = 5;
        group->gridSpacing = {5, 5};
        group->cellSize = {120, 80};
        group->constraintCount = 2;
        for (int i = 0; i < 5; i++) {
            Object& c = Element("C" + std::to_string(i), {0, 0}, {100, 50}, &g);
            if (i == 2) c.SetActive(false);
            if (i == 3) c.Add<LayoutElement>()->ignoreLayout = true;
        }
        return *group;
    }
    /// Top left corner of a child, from the group's top left, y down.
    Vec2 TopLeft(LayoutGroup& g, int i) {
        Rect gr = g.Get<RectTransform>()->ScreenRect();
        Rect r = g.GetObject().Child(i).Get<RectTransform>()->ScreenRect();
        // Screen y grows upwards, so the distance down is the group's top edge minus the child's
        // top edge.
        return {r.x - gr.x, (gr.y + gr.height) - (r.y + r.height)};
    }
};
} // namespace

TEST_F(Layouts, GroupsPlaceActiveChildrenFromTheTopLeft) {
    struct Case {
        LayoutDirection direction;
        Vec2 first, second, fifth, preferred;
    };
    // Children 0, 1 and 4 take part. Vertical: the second starts at 20 + 50 + 5 = 75, and the
    // preferred height is 3 * 50 + 2 * 5 + 40 = 200. Horizontal: the second starts at 10 + 100 + 5
    // = 115. Grid uses the 120 x 80 cells in two columns, so the fifth child opens row two at 20 +
    // 80 + 5 = 105.
    Case cases[] = {
        {LayoutDirection::Vertical, {10, 20}, {10, 75}, {10, 130}, {120, 200}},
        {LayoutDirection::Horizontal, {10, 20}, {115, 20}, {220, 20}, {330, 90}},
        {LayoutDirection::Grid, {10, 20}, {135, 20}, {10, 105}, {265, 205}},
    };
    for (auto& c : cases) {
        LayoutGroup& g = Group(c.direction);
        Frames(1);
        EXPECT_EQ(TopLeft(g, 0), c.first) << static_cast<int>(c.direction);
        EXPECT_EQ(TopLeft(g, 1), c.second) << static_cast<int>(c.direction);
        EXPECT_EQ(TopLeft(g, 4), c.fifth) << static_cast<int>(c.direction);
        EXPECT_EQ(g.PreferredSize(), c.preferred) << static_cast<int>(c.direction);
        Object::DestroyImmediate(g.GetObject());
    }
}

TEST_F(Layouts, FitterSizesToTheGroupAndToText) {
    LayoutGroup& g = Group(LayoutDirection::Vertical);
    auto* fit = g.Add<ContentSizeFitter>();
    fit->verticalFit = FitMode::Preferred;
    Frames(1);
    // Only the height is fitted, so the width keeps its 600.
    EXPECT_EQ(g.Get<RectTransform>()->Size(), Vec2(600, 200));
    // Turning a child on grows the group in the same frame's layout.
    g.GetObject().Child(2).SetActive(true);
    Frames(1);
    // One more child adds its 50 and a gap of 5 to the 200.
    EXPECT_EQ(g.Get<RectTransform>()->Size().y, 255);

    Object& label = Element("Label", {0, 0}, {10, 10});
    auto* t = label.Add<Text>();
    t->text = "Hello there";
    // Without wrapping, the preferred width does not depend on the label's first width of 10.
    t->wrap = false;
    auto* lf = label.Add<ContentSizeFitter>();
    lf->horizontalFit = lf->verticalFit = FitMode::Preferred;
    Frames(1);
    Vec2 size = label.Get<RectTransform>()->Size();
    EXPECT_GT(size.x, 100);
    EXPECT_TRUE(t->Layout().fits);
    EXPECT_NEAR(size.x, t->Layout().preferred.x, 0.01f);
}
