/*
 * Exercises pooled UI lists on a small canvas built in code: the plain element set, the star bar
 * and toolbar that fill one, and the scrolling set that keeps only a window of rows alive. Each
 * test builds a template object, hands it to a set as its element, fills the set with values, then
 * reads back the pooled views, their logs and their positions. The scrolling tests share a fixed
 * geometry of 50 units per row, from which their expected numbers follow. Clicks are sent straight
 * to an element's pointer handler, so no pointer position matters here.
 */
#include "UiFixture.h"

#include "engine/widgets/ScrollRect.h"
#include "ui/elements/InfiniteElementSet.h"
#include "ui/elements/Toolbar.h"

using namespace bm;
using namespace bm::test;

namespace {
// Records the order of the calls the set makes on a view, so a test can tell a new view (which
// logs "init") from a reused one. Clicks are counted apart from the log, through the element's own
// hook rather than a subscribed handler.
class Row : public ElementFor<int> {
public:
    static void Describe(Fields<Row>& f) { f.Inherit<Element>(); }
    void Init() override { log.push_back("init"); }
    // Logs after the base call, on each showing, so a reused row gains another "show" without
    // another "init".
    void Show() override {
        Element::Show();
        log.push_back("show");
    }
    std::vector<std::string> log;
    int clicks = 0;

protected:
    void OnClicked() override { clicks++; }
    void OnSetUp(const int& v) override { log.push_back("value " + std::to_string(v)); }
};

/// Two click handlers, told apart by method and by object.
class Listener : public Component {
public:
    static void Describe(Fields<Listener>& f) { f.Inherit<Component>(); }
    void Heard(ElementFor<int>& e) { heard.push_back(e.Value()); }
    void Counted(ElementFor<int>&) { counted++; }
    std::vector<int> heard;
    int counted = 0;
};

class Sets : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TypeRegistry::Get().Add<Row>("Tests.Row").Add<Listener>("Tests.Listener");
        Object& canvas = Object::Create("Canvas");
        canvas.Add<Canvas>();
        canvas.Add<RectTransform>();
        root = &canvas;
    }
    /// A set with a 40-high row template as its first child.
    ElementSet& MakeSet() {
        Object& o = Object::Create("List", root);
        o.Add<RectTransform>();
        auto* set = o.Add<ElementSet>();
        Object& t = Object::Create("Row", &o);
        t.Add<RectTransform>()->sizeDelta = {300, 40};
        // The template sits under the set like its copies will, but it is not counted in the pool:
        // five values later give a PoolSize of 5, not 6.
        set->element = t.Add<Row>();
        return *set;
    }
    Object* root = nullptr;
};

// Makes each value equal to its index, so a row's value tells which list position it displays;
// Values(3) is 0, 1, 2. n must not be negative, because the cast to size_t would turn it into a
// huge size.
std::vector<int> Values(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) v[static_cast<size_t>(i)] = i;
    return v;
}
} // namespace

TEST_F(Sets, ReusesViewsHidesTheRestAndInitsOnlyNewOnes) {
    ElementSet& set = MakeSet();
    set.SetUp<Row>(Values(3));
    // Grows the list from three to five: rows 0 to 2 are refilled and only rows 3 and 4 are
    // created.
    set.SetUp<Row>(std::vector<int>{10, 11, 12, 13, 14});
    EXPECT_EQ(set.PoolSize(), 5u);
    Row* first = set.GetElementAt<Row>(0);
    Row* fourth = set.GetElementAt<Row>(3);
    // One "init" against two "show" entries proves reuse, and "show" before "value" fixes the
    // order: a view is already shown when its value arrives.
    EXPECT_EQ(first->log, (std::vector<std::string>{"init", "show", "value 0", "show", "value 10"}));
    EXPECT_EQ(fourth->log, (std::vector<std::string>{"init", "show", "value 13"}));
    // Shrinking to two hides three of the five views instead of destroying them, so the pointer to
    // the fourth stays usable below.
    set.SetUp<Row>(std::vector<int>{20, 21});
    EXPECT_EQ(set.ActiveElementsCount(), 2);
    EXPECT_EQ(fourth->Value(), 13); // hidden with its old value
    EXPECT_FALSE(fourth->GetObject().ActiveSelf());
    EXPECT_FALSE(set.element->GetObject().ActiveSelf());
    // An empty fill is valid: nothing stays active, yet all five views remain pooled for the next
    // fill.
    set.SetUp<Row>(std::vector<int>{});
    EXPECT_EQ(set.ActiveElementsCount(), 0);
    EXPECT_EQ(set.PoolSize(), 5u);
    // Index 5 is one past the last pooled view, and it throws rather than returning null.
    EXPECT_THROW(set.GetElementAt<Row>(5), std::out_of_range);
}

TEST_F(Sets, ClickFormHoldsEachHandlerOnceAndRespectsInteractable) {
    ElementSet& set = MakeSet();
    Object& o = Object::Create("Owner", root);
    auto* a = o.Add<Listener>();
    auto* b = o.Add<Listener>();
    // The handler is identified by object and method together. Of the four fills here three pairs
    // differ, so one click must reach exactly three handlers, however often the set was filled.
    set.SetUp<Row>(Values(2), *a, &Listener::Heard);
    set.SetUp<Row>(Values(2), *a, &Listener::Heard);   // the same handler again: held once
    set.SetUp<Row>(Values(2), *a, &Listener::Counted); // another method: both held
    set.SetUp<Row>(Values(2), *b, &Listener::Heard);   // the same method of another object: held too
    PointerEventData e;
    Row* row = set.GetElementAt<Row>(1);
    row->OnPointerClick(e);
    // The row at index 1 holds value 1; a handler held twice would give {1, 1}.
    EXPECT_EQ(a->heard, std::vector<int>{1});
    EXPECT_EQ(a->counted, 1);
    EXPECT_EQ(b->heard, std::vector<int>{1});
    EXPECT_EQ(row->clicks, 1);
    // A row that is not interactable swallows the click, so the list still has one entry.
    row->SetInteractable(false);
    row->OnPointerClick(e);
    EXPECT_EQ(a->heard.size(), 1u);
    // A handler whose object is gone falls silent.
    row->SetInteractable(true);
    Object::Destroy(*b);
    // From here on b is not read, since its object has been destroyed; only a's list is checked.
    Frames(1);
    row->OnPointerClick(e);
    EXPECT_EQ(a->heard, (std::vector<int>{1, 1}));
}

TEST_F(Sets, WrongTemplateLogsAndChangesNothing) {
    ElementSet& set = MakeSet();
    // The template is a Row, so a fill that asks for StarElement does not match it: no view is
    // made and nothing is thrown. A null template, below, ends the same way.
    set.SetUp<StarElement>(std::vector<bool>{true});
    EXPECT_EQ(set.PoolSize(), 0u);
    set.element = nullptr;
    set.SetUp<Row>(Values(2));
    EXPECT_EQ(set.PoolSize(), 0u);
}

TEST_F(Sets, StarBarLightsTheFirstStars) {
    Object& bar = Object::Create("Stars", root);
    bar.Add<RectTransform>();
    auto* stars = bar.Add<StarBar>();
    auto* set = bar.Add<ElementSet>();
    stars->starsSet = set;
    Object& t = Object::Create("Star", &bar);
    t.Add<RectTransform>();
    auto* star = t.Add<StarElement>();
    star->activeStar = &Object::Create("Lit", &t);
    set->element = star;
    auto lit = [&] {
        int n = 0;
        // ActiveSelf adds 0 or 1, so n is the number of active views whose lit image is on.
        for (StarElement* s : set->GetActiveElements<StarElement>()) n += s->activeStar->ActiveSelf();
        return n;
    };
    // The pair is the number lit, then the number of stars: {2, 5} shows five and lights two.
    stars->SetUp({2, 5});
    EXPECT_EQ(set->ActiveElementsCount(), 5);
    EXPECT_EQ(lit(), 2);
    // Seven lit out of five is accepted and simply lights all five.
    stars->SetUp({7, 5});
    EXPECT_EQ(lit(), 5);
    // With a total of zero no star is shown, whatever the lit count says.
    stars->SetUp({3, 0});
    EXPECT_EQ(set->ActiveElementsCount(), 0);
}

namespace {
struct Tab : ITab {
    std::string name;
    explicit Tab(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    Ref<Sprite> Icon() const override { return {}; }
};
} // namespace

TEST_F(Sets, ToolbarSelectsByPositionAndByClick) {
    Object& bar = Object::Create("Tabs", root);
    bar.Add<RectTransform>();
    auto* toolbar = bar.Add<Toolbar>();
    auto* set = bar.Add<ElementSet>();
    Object& t = Object::Create("Tab", &bar);
    t.Add<RectTransform>();
    auto* button = t.Add<ToolbarButton>();
    button->selectedState = &Object::Create("On", &t);
    button->unSelectedState = &Object::Create("Off", &t);
    set->element = button;
    std::vector<int> heard;
    // The subscription must come before SetUp, because SetUp itself announces the starting
    // position; a later subscriber would miss the 0.
    toolbar->SelectedTab().OnValueChanged().Subscribe([&](const int& v) { heard.push_back(v); });
    std::vector<TabPtr> tabs{std::make_shared<Tab>("Global"), std::make_shared<Tab>("Friends"),
                             std::make_shared<Tab>("Weekly")};
    toolbar->SetUp(tabs, 0);
    EXPECT_EQ(heard, std::vector<int>{0}); // announced before any button exists
    auto buttons = set->GetActiveElements<ToolbarButton>();
    ASSERT_EQ(buttons.size(), 3u);
    // The template has no label assigned, so this also shows that buttons can be filled without
    // one.
    EXPECT_EQ(buttons[1]->nameText.Get(), nullptr);
    PointerEventData e;
    buttons[2]->OnPointerClick(e);
    EXPECT_EQ(toolbar->SelectedTab().Value(), 2);
    EXPECT_TRUE(buttons[2]->Selected());
    EXPECT_FALSE(buttons[0]->Selected());
    // A position past the three tabs is kept as given, neither clamped nor refused. No button
    // matches 7, so none stays selected.
    toolbar->SetSelected(7);
    EXPECT_EQ(toolbar->SelectedTab().Value(), 7);
    for (auto* b : buttons) EXPECT_FALSE(b->Selected());
}

namespace {
class Scrolling : public Sets {
protected:
    /// A 450-high viewport over a content anchored at its top, rows of 40 and spacing 10.
    InfiniteElementSet& MakeList() {
        Object& view = Object::Create("Scroll", root);
        // With rows of 40 and spacing 10 each row takes 50, so a height of 450 fits 9 rows; the
        // set keeps one more, which makes 10.
        view.Add<RectTransform>()->sizeDelta = {300, 450};
        auto* scroll = view.Add<ScrollRect>();
        Object& viewport = Object::Create("Viewport", &view);
        auto* vp = viewport.Add<RectTransform>();
        // Anchors at opposite corners with no size difference make the viewport take its parent's
        // full 300 by 450.
        vp->anchorMin = Vec2(0);
        vp->anchorMax = Vec2(1);
        vp->sizeDelta = Vec2(0);
        Object& content = Object::Create("Content", &viewport);
        auto* c = content.Add<RectTransform>();
        // Anchored and pivoted at the top, the content grows downwards, and a positive y means the
        // list has scrolled down by that much.
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta = {0, 0};
        scroll->viewport = vp;
        scroll->content = c;
        auto* set = view.Add<InfiniteElementSet>();
        set->scrollRect = scroll;
        set->spacing = 10;
        Object& t = Object::Create("Row", &content);
        auto* r = t.Add<RectTransform>();
        // The same top anchoring puts the row of index i at y = -50 * i.
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->sizeDelta = {0, 40};
        set->element = t.Add<Row>();
        return *set;
    }
    // Moves the content directly and updates the set by hand, so a test needs no frame or drag.
    // Only y changes.
    static void ScrollTo(InfiniteElementSet& set, float y) {
        auto& c = *set.scrollRect->content;
        c.SetAnchoredPosition({c.anchoredPosition.x, y});
        set.UpdateElements();
    }
    // Reads the window from top to bottom. A place without a row gives null, which the cast passes
    // on, so a short list returns fewer values than VisibleElementCount.
    static std::vector<int> Shown(InfiniteElementSet& set) {
        std::vector<int> out;
        for (int k = 0; k < set.VisibleElementCount(); k++)
            if (auto* r = dynamic_cast<Row*>(set.RowAt(k))) out.push_back(r->Value());
        return out;
    }
    // Dereferences the row without a check, so k must be a place that has one.
    static float Y(InfiniteElementSet& set, int k) { return set.RowAt(k)->GetRectTransform()->anchoredPosition.y; }
};
} // namespace

TEST_F(Scrolling, KeepsAWindowOfRowsAndRotatesThemAsTheListScrolls) {
    InfiniteElementSet& set = MakeList();
    set.SetUp<Row>(Values(100));
    EXPECT_FLOAT_EQ(set.ElementHeight(), 50);
    EXPECT_EQ(set.VisibleElementCount(), 10);
    // 100 rows of 50 each. The content spans the whole list although only ten rows exist.
    EXPECT_FLOAT_EQ(set.scrollRect->content->Size().y, 5000);
    EXPECT_EQ(Shown(set), Values(10));
    EXPECT_FLOAT_EQ(Y(set, 9), -450);
    ScrollTo(set, 50);
    // The edge belongs to the earlier row: at exactly 50 the window still starts at row 0, and at
    // 51 it starts at row 1.
    EXPECT_EQ(set.CurrentPivot(), 0);
    Row* top = dynamic_cast<Row*>(set.RowAt(0));
    ScrollTo(set, 51);
    EXPECT_EQ(set.CurrentPivot(), 1);
    // The row object that left at the top is moved to the bottom and refilled: it now holds value
    // 10 at y = -10 * 50 = -500.
    EXPECT_EQ(top->Value(), 10);
    EXPECT_FLOAT_EQ(top->GetRectTransform()->anchoredPosition.y, -500);
    ScrollTo(set, 9000);
    // 9000 lies beyond the 5000 of content, so the start is held at 100 - 10 = 90 and the window
    // shows 90 to 99.
    EXPECT_EQ(set.CurrentPivot(), 90);
    EXPECT_EQ(Shown(set).front(), 90);
    EXPECT_EQ(Shown(set).back(), 99);
    ScrollTo(set, -40); // pulled below its top
    EXPECT_EQ(Shown(set), Values(10));
    EXPECT_FLOAT_EQ(Y(set, 3), -150);
}

TEST_F(Scrolling, FewerValuesThanRowsAndEmptyFills) {
    InfiniteElementSet& set = MakeList();
    set.SetUp<Row>(Values(5));
    EXPECT_EQ(set.ActiveElementsCount(), 5);
    // Five rows make 250 of content, so 300 is past the end; with fewer values than places the
    // window stays at the start.
    ScrollTo(set, 300);
    EXPECT_EQ(Shown(set), Values(5));
    EXPECT_EQ(set.RowAt(7), nullptr);
    set.SetUp<Row>(std::vector<int>{});
    EXPECT_EQ(set.ActiveElementsCount(), 0);
    EXPECT_FLOAT_EQ(set.scrollRect->content->Size().y, 0);
    // Scrolling after an empty fill has no rows to place; the call just has to return.
    ScrollTo(set, 100);
}

TEST_F(Scrolling, TenThousandRowsKeepOnlyTheVisibleOnesAlive) {
    InfiniteElementSet& set = MakeList();
    set.SetUp<Row>(Values(10000));
    Frames(1);
    EXPECT_EQ(set.PoolSize(), 10u); // a viewport of 9 rows, plus one
    ScrollTo(set, 250000);
    // 250000 / 50 is exactly 5000, and an exact edge belongs to the earlier row, hence 4999.
    EXPECT_EQ(Shown(set).front(), 4999);
    EXPECT_EQ(set.PoolSize(), 10u);
    EXPECT_EQ(set.GetObject().FindChild("Viewport/Content")->ChildCount(), 11u); // the template and the rows
}
