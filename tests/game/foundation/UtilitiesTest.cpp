/*
 * Exercises small stand-alone helpers of the foundation library through their public calls:
 * weighted drawing, a grid of slots, named settings, the frame time label, tabs, child ordering
 * and vector checks. Where a helper reads an asset, the case first writes one with WriteAsset and
 * then loads it through Resources, so writing has to come first. The tab cases share a fixture
 * that builds one group with three tabs and pages, runs a frame and keeps a list of the indices
 * the group announces.
 */
#include "FoundationFixture.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "foundation/core/Extensions.h"
#include "foundation/util/FPSDisplay.h"
#include "foundation/util/NamedSettings.h"
#include "foundation/util/Randomizer.h"
#include "foundation/util/TabGroup.h"

#include <limits>

namespace bm::test {
namespace {

class UtilitiesTest : public FoundationFixture {};

TEST_F(UtilitiesTest, TheRandomizerDrawsByWeightAndNothingWhenEmpty) {
    Randomizer<std::string> r;
    r.AddItem("rare", 1);
    r.AddItem("common", 3);
    // The fixed seed makes the run of draws the same each time, so the tolerance below cannot fail
    // by chance from one run to the next.
    Random random(7);
    int rare = 0;
    for (int i = 0; i < 4000; i++) rare += *r.Get(random) == "rare";
    // Weights 1 and 3 sum to 4, so "rare" is expected in 1/4 of the draws. One standard deviation
    // over 4000 draws is about 0.007, which makes 0.03 more than four of them.
    EXPECT_NEAR(rare / 4000.0, 0.25, 0.03);
    r.RemoveItem("rare");
    r.RemoveItem("common");
    // Compared exactly: taking out both weights has to bring the sum back to zero, with no
    // remainder left behind.
    EXPECT_EQ(r.TotalWeight(), 0.0f);
    EXPECT_FALSE(r.Get(random).has_value());
}

TEST_F(UtilitiesTest, BlueprintSlotsAreRetainedAtRandomAndReleasedInThatOrder) {
    Blueprint<int> b(2, 2);
    std::vector<std::pair<int, int>> order;
    for (auto* s : b.Available()) order.emplace_back(s->x, s->y);
    // x runs fastest: the whole row y = 0 comes before y = 1.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    Random random(3);
    std::vector<Blueprint<int>::Slot*> taken;
    for (int i = 0; i < 4; i++) taken.push_back(b.RetainRandomSlot(random));
    EXPECT_TRUE(b.Available().empty());
    // The 2 x 2 grid has four slots, so a fifth request gets null instead of a slot that is
    // already held.
    EXPECT_EQ(b.RetainRandomSlot(random), nullptr);
    b.ReleaseAllSlots();
    // The free list is rebuilt in the order the slots were taken, not in the grid order checked
    // above. Code that walks Available() after a release sees that random order.
    EXPECT_EQ(b.Available(), taken);
    // Valid x values are 0 and 1 here; 2 is the first one outside.
    EXPECT_THROW(b.Get(2, 0), std::out_of_range);
}

TEST_F(UtilitiesTest, NamedSettingsAnswerTheLastItemOfAName) {
    WriteAsset("Configs/Tuning.yaml", R"(asset: Vorn.Settings
strings: [{name: greeting, value: hi}, {name: greeting, value: hello}]
ints: [{name: lives, value: 3}]
floats: [{name: speed, value: 2.5}]
)");
    auto* s = Resources::Load<NamedSettings>("Configs/Tuning");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s->GetString("greeting"), "hello");
    EXPECT_EQ(s->GetString("missing"), nullptr);
    EXPECT_EQ(s->GetInt("lives"), 3);
    // A missing number reads as 0, the same as an authored 0, whereas a missing string can be told
    // apart by its null.
    EXPECT_EQ(s->GetInt("missing"), 0);
    EXPECT_FLOAT_EQ(s->GetFloat("speed"), 2.5f);
}

TEST_F(UtilitiesTest, TheFrameTimeOverlaySettlesOnASteadyFrameTime) {
    FPSDisplay* fps = Object::Create("Fps").Add<FPSDisplay>();
    EXPECT_EQ(fps->Label(), "0.0 ms (0 fps)") << "no frame yet";
    // Feeds the same frame time until the label has moved from its zero start to the steady value:
    // 0.02 s is 20 ms, and 1 / 0.02 is 50 frames a second.
    for (int i = 0; i < 200; i++) fps->Sample(0.02f);
    EXPECT_EQ(fps->Label(), "20.0 ms (50 fps)");
    Rect strip = FPSDisplay::LabelRect(540, 960);
    // 922 + 38 = 960, so the strip spans the full width and ends exactly at the given height.
    EXPECT_EQ(strip.y, 922);
    EXPECT_EQ(strip.width, 540);
    EXPECT_EQ(strip.height, 38);
}

class TabGroupTest : public UtilitiesTest {
protected:
    TabGroup* group = nullptr;
    std::vector<Button*> tabs;
    std::vector<Object*> pages;
    std::vector<int> announced;

    void SetUp() override {
        UtilitiesTest::SetUp();
        Object& root = Object::Create("Tabs");
        root.Add<RectTransform>();
        group = root.Add<TabGroup>();
        group->activeColor = Color(1, 1, 1);
        group->inactiveColor = Color(0.5f, 0.5f, 0.5f);
        for (int i = 0; i < 3; i++) {
            Object& tab = Object::Create("Tab" + std::to_string(i), &root);
            tab.Add<RectTransform>();
            tab.Add<Image>();
            tabs.push_back(tab.Add<Button>());
            Object& page = Object::Create("Page" + std::to_string(i), &root);
            // A tab and its page are tied by sharing one entry; the entry's position is the index
            // that OpenTab and onTabChanged use.
            group->pages.push_back({Ref<Button>(tabs.back()), Ref<RectTransform>(page.Add<RectTransform>())});
            pages.push_back(&page);
        }
        group->activeTab = 1;
        // Subscribed before the first frame, because the group announces the authored tab too and
        // the tests expect that 1 at the head of the list.
        group->onTabChanged.Subscribe([this](int i) { announced.push_back(i); });
        Frames(1);
    }
    std::vector<bool> Open() const {
        std::vector<bool> open;
        for (Object* p : pages) open.push_back(p->ActiveSelf());
        return open;
    }
    std::vector<bool> Tinted() const {
        std::vector<bool> tinted;
        // Red alone tells the two colours apart: 1 in activeColor, 0.5 in inactiveColor. Both are
        // exact as floats, so == is enough.
        for (Button* t : tabs) tinted.push_back(t->Get<Image>()->color.r == 1);
        return tinted;
    }
};

TEST_F(TabGroupTest, OpensTheAuthoredTabFirstAndTheClickedOneAfter) {
    EXPECT_EQ(Open(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Tinted(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(announced, std::vector<int>{1});
    tabs[2]->onClick.Raise();
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->activeTab, 2);
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
}

TEST_F(TabGroupTest, AnIndexOutsideThePagesClosesThemAllButIsStillAnnounced) {
    // Only 0 to 2 have pages. The index 5 is kept in activeTab and not clamped, so a listener must
    // be ready for an index without a page.
    group->OpenTab(5);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Tinted(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->activeTab, 5);
    EXPECT_EQ(announced.back(), 5);
}

TEST_F(UtilitiesTest, AnOrderedChildTakesItsPlaceAmongItsSiblings) {
    // Badge is authored last but asks for index 0, so it has to end up ahead of A and B, which
    // keep their own order behind it.
    WriteAsset("Templates/Row.yaml", R"(template:
  name: Row
  children:
  - name: A
  - name: B
  - name: Badge
    components: [{type: UIOrder, index: 0}]
)");
    Object* row = Resources::Instantiate("Templates/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Child(0).name, "Badge");
    EXPECT_EQ(row->Child(1).name, "A");
}

TEST_F(UtilitiesTest, VectorHelpersDropOrAddTheDepthAndSpotNotANumber) {
    EXPECT_EQ(Extensions::ToVector2(Vec3(1, 2, 3)), Vec2(1, 2));
    EXPECT_EQ(Extensions::ToVector3(Vec2(1, 2)), Vec3(1, 2, 0));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Extensions::IsNan(Vec3(1, 2, 3)));
    // One bad component is enough, wherever it stands.
    EXPECT_TRUE(Extensions::IsNan(Vec3(1, nan, 3)));
    EXPECT_FALSE(Extensions::IsNan(Quat(1, 0, 0, 0)));
    EXPECT_TRUE(Extensions::IsNan(Quat(1, 0, 0, nan)));
    // 15,000,000 ticks at ten million a second are 1.5 s, and the answer is in whole seconds.
    EXPECT_EQ(Extensions::UnixSeconds(Extensions::epochStart + 15'000'000), 2) << "1.5 s rounds to even";
}

} // namespace
} // namespace bm::test
