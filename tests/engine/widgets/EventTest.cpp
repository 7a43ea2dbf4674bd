/*
 * Sends taps, drags, scrolling and typing through the input system and checks which widget
 * receives them and what it does. Panels and buttons are built on the fixture's canvas, with
 * Screen turning canvas positions into the screen points that Tap and Drag need. Click counters
 * and the Recorder's log show who was reached and in what order. The last test loads bindings from
 * scene text instead of building them in code.
 */
#include "WidgetFixture.h"

#include "engine/scene/Scene.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"

using namespace bm;

namespace {
class Events : public test::WidgetFixture {
protected:
    // The handler keeps the pointer to the counter, so the counter must outlive the button. A
    // button made later under the same parent lies on top of the earlier ones.
    Button& MakeButton(const std::string& name, Vec2 at, int* clicks, Object* parent = nullptr) {
        Object& o = Panel(name, at, {200, 130}, parent);
        auto* b = o.Add<Button>();
        b->onClick.Subscribe([clicks] { ++*clicks; });
        return *b;
    }
};

/// A button that, like a shell's button, acts on every pointer click.
struct LoudButton : Button {
    int heard = 0;
    void OnPointerClick(PointerEventData& e) override {
        Button::OnPointerClick(e);
        // Counted after the base handler and whatever it decided, so heard rises even when onClick
        // does not fire.
        heard++;
    }
};

struct Recorder : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  BeginDragHandler,
                  DragHandler,
                  EndDragHandler {
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override {
        // Repeated drag events fold into one entry, so the log does not depend on how many steps a
        // drag takes. Reading back() needs a log that is not empty, which holds because "begin"
        // comes first.
        if (log.back() != "drag") log.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};
} // namespace

TEST_F(Events, TopmostTargetTakesTheTouchAndPanelsBlock) {
    int under = 0, over = 0;
    MakeButton("Under", {0, 0}, &under);
    Tap(Screen({0, 0}));
    EXPECT_EQ(under, 1);
    // A later sibling draws over it and stops the click, even while transparent.
    Object& panel = Panel("Cover", {0, 0}, {600, 600});
    // Zero alpha on the image itself does not stop it from being a touch target; a group's alpha
    // does, as TouchQueryIsHonest shows.
    panel.Get<Image>()->color.a = 0;
    Tap(Screen({0, 0}));
    EXPECT_EQ(under, 1);
    // A group that lets rays through, or a graphic that is no target, does not block.
    panel.Add<CanvasGroup>()->blocksRaycasts = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(under, 2);
    Object::DestroyImmediate(panel);
    // A label inside the button passes the click up to the button.
    Button& b2 = MakeButton("Over", {0, 0}, &over);
    Object& label = Element("Label", {0, 0}, {100, 50}, &b2.GetObject());
    label.Add<Text>()->text = "Go";
    Tap(Screen({0, 0}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 2);
    // Scale zero makes it untouchable: the one below takes the click.
    b2.GetTransform().SetLocalScale({0, 0, 1});
    Tap(Screen({0, 0}));
    EXPECT_EQ(under, 3);
}

TEST_F(Events, CanvasesOrderBySortOrderAcrossScenes) {
    int low = 0, high = 0;
    MakeButton("Low", {0, 0}, &low);
    // The canvases are ranked by number: 10 against 5 at first, then 10 against 20, with both
    // buttons at the same spot throughout.
    canvas->sortOrder = 10;
    Scene& other = SceneManager::CreateEmpty("Other");
    Object& top = Object::Create("Windows", nullptr, &other);
    top.Add<Canvas>()->sortOrder = 5;
    top.Add<RectTransform>();
    MakeButton("High", {0, 0}, &high, &top);
    Tap(Screen({0, 0}));
    EXPECT_EQ(low, 1); // sort order 10 beats the later scene's 5
    top.Get<Canvas>()->sortOrder = 20;
    Tap(Screen({0, 0}));
    EXPECT_EQ(high, 1);
    // Disabling a canvas hides it and its touches while its object stays active.
    top.Get<Canvas>()->SetEnabled(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(low, 2);
}

TEST_F(Events, NonInteractableButtonsHearClicksButDoNotFire) {
    Object& o = Panel("Shell", {0, 0}, {200, 130});
    auto* b = o.Add<LoudButton>();
    int fired = 0;
    b->onClick.Subscribe([&] { fired++; });
    b->interactable = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(b->heard, 1);
    EXPECT_EQ(fired, 0);
    b->interactable = true;
    auto* group = o.Add<CanvasGroup>();
    group->interactable = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(fired, 0);
    group->interactable = true;
    Tap(Screen({0, 0}));
    EXPECT_EQ(fired, 1);
    // All three taps were heard, but only the last, with both the button and its group
    // interactable, fired onClick.
    EXPECT_EQ(b->heard, 3);
}

TEST_F(Events, DragsBeginPastTheThresholdAndCancelTheClick) {
    Object& o = Panel("Pad", {0, 0}, {600, 600});
    auto* rec = o.Add<Recorder>();
    Drag(Screen({0, 0}), Screen({0, 3}));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "up", "click"})); // under the threshold: a tap
    rec->log.clear();
    Drag(Screen({0, 0}), Screen({0, 200}));
    // The release is reported before the end of the drag, and no click follows.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
    // A button inside a scroll view: dragging scrolls and never clicks.
    Object& view = Panel("View", {0, 0}, {600, 600});
    auto* scroll = view.Add<ScrollRect>();
    // With no bounds and no inertia the content moves exactly as far as the pointer, so a drag of
    // 200 must give an offset of 200.
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = false;
    Object& content = Element("Content", {0, 0}, {600, 1200}, &view);
    scroll->content = Ref<RectTransform>(content.Get<RectTransform>());
    int clicks = 0;
    MakeButton("Row", {0, 0}, &clicks, &content);
    Drag(Screen({0, 0}), Screen({0, 200}));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.Get<RectTransform>()->anchoredPosition.y, 200, 0.01f);
    // The button travelled up with the content, so it is now found 200 above the centre.
    Tap(Screen({0, 200}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, SliderHoldsItsValueInRange) {
    Object& o = Panel("Slider", {0, 0}, {1000, 100});
    auto* s = o.Add<Slider>();
    Object& fill = Element("Fill", {0, 0}, {0, 0}, &o);
    s->fillRect = Ref<RectTransform>(fill.Get<RectTransform>());
    struct Case {
        float in, out;
    };
    // Values outside 0 to 1 go to the nearer end, and NaN becomes 0. The list ends on 1 so that
    // the fill can be checked at full width below.
    for (Case c : {Case{0.25f, 0.25f}, {-3, 0}, {7, 1}, {std::nanf(""), 0}, {1, 1}}) {
        s->SetValue(c.in);
        EXPECT_EQ(s->Value(), c.out) << c.in;
    }
    EXPECT_EQ(fill.Get<RectTransform>()->anchorMax.x, 1);
    // Data that sets the field directly is held in range too.
    s->value = 5;
    Frames(1);
    EXPECT_EQ(s->value, 1);
    // Pressing and dragging follow the pointer, stopping at the ends.
    Tap(Screen({-250, 0}));
    EXPECT_NEAR(s->Value(), 0.25f, 0.001f);
    Drag(Screen({0, 0}), Screen({900, 0}));
    EXPECT_EQ(s->Value(), 1);
    s->wholeNumbers = true;
    s->maxValue = 10;
    // Whole numbers round to the nearest, so 3.6 becomes 4, which the raised maximum of 10 allows.
    s->SetValue(3.6f);
    EXPECT_EQ(s->Value(), 4);
}

TEST_F(Events, ScrollViewClipsDrawingAndTouches) {
    Object& view = Panel("View", {0, 0}, {400, 400});
    view.Add<RectMask>();
    auto* scroll = view.Add<ScrollRect>();
    Object& content = Element("Content", {0, 0}, {400, 1000}, &view);
    auto* cr = content.Get<RectTransform>();
    // Anchored and pivoted at the top edge, the content has an anchored y equal to the scroll
    // offset: 0 at the top, and up to 1000 - 400 = 600 at the bottom.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->pivot = {0.5f, 1};
    cr->sizeDelta = {0, 1000};
    cr->SetAnchoredPosition({0, 0});
    scroll->content = Ref<RectTransform>(cr);
    int inside = 0, outside = 0;
    MakeButton("Inside", {0, -100}, &inside, &content).Get<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Its centre is 700 below the top of the content, so with the offset at 0 it lies 300 below
    // the 400 high viewport.
    Button& out = MakeButton("Outside", {0, -700}, &outside, &content);
    out.Get<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    Frames(1);
    // The row below the viewport is not touchable where it lies, nor is it drawn beyond the clip.
    Vec2 below = out.Get<RectTransform>()->ScreenRect().Center();
    Tap(below);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(out));
    Rect clip = view.Get<RectTransform>()->ScreenRect();
    bool clippedRun = false;
    for (auto& run : UiOverlay::Current().runs)
        if (run.clipped) {
            clippedRun = true;
            EXPECT_EQ(run.clip, clip);
        }
    EXPECT_TRUE(clippedRun);
    // Scrolling it into view makes it touchable; the offset moves past zero and springs back.
    Input::MovePointer(Screen({0, 0}));
    Input::AddScroll(-10);
    Frames(1);
    // Ten units of scroll moved the content by 400, or 40 each. The button is now 700 - 400 = 300
    // below the top, inside the viewport.
    EXPECT_NEAR(cr->anchoredPosition.y, 400, 0.01f);
    Tap(out.Get<RectTransform>()->ScreenRect().Center());
    EXPECT_EQ(outside, 1);
    // The drag alone takes the offset from 400 to about 100; the rest of the way happens after the
    // release, during the 120 frames.
    Drag(Screen({0, 0}), Screen({0, -300}));
    EXPECT_LT(cr->anchoredPosition.y, 400);
    Frames(120);
    EXPECT_NEAR(cr->anchoredPosition.y, 0, 0.6f);
}

TEST_F(Events, InertiaCarriesTheContentAfterRelease) {
    Object& view = Panel("View", {0, 0}, {400, 400});
    auto* scroll = view.Add<ScrollRect>();
    scroll->movementType = MovementType::Unrestricted;
    Object& content = Element("Content", {0, 0}, {400, 4000}, &view);
    scroll->content = Ref<RectTransform>(content.Get<RectTransform>());
    Drag(Screen({0, -150}), Screen({0, 150}), 6);
    float released = content.Get<RectTransform>()->anchoredPosition.y;
    Frames(30);
    float later = content.Get<RectTransform>()->anchoredPosition.y;
    EXPECT_GT(later, released + 10);
    Frames(600);
    // The velocity must reach exactly zero and not just fade towards it, so the content really
    // comes to rest.
    EXPECT_EQ(scroll->Velocity(), Vec2(0));
}

// Each obstacle is removed before the next is tried, so every false answer has a single cause.
TEST_F(Events, TouchQueryIsHonest) {
    int n = 0;
    Button& b = MakeButton("Play", {0, 0}, &n);
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(b));
    auto* group = b.Add<CanvasGroup>();
    group->alpha = 0;
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(b));
    group->alpha = 1;
    group->interactable = false;
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(b));
    group->interactable = true;
    // The cover spans x from -50 to 150 and the button -100 to 100. A quarter of the button stays
    // open, yet the answer is false because its centre is covered.
    Object& cover = Panel("Cover", {50, 0}, {200, 200});
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(b));
    cover.Get<Image>()->raycastTarget = false;
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(b));
    b.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(b));
}

TEST_F(Events, InputFieldLimitsTypingOnly) {
    Object& o = Panel("Field", {0, 0}, {500, 130});
    auto* f = o.Add<InputField>();
    f->characterLimit = 4;
    std::string ended;
    f->onEndEdit.Subscribe([&](const std::string& t) { ended = t; });
    Tap(Screen({0, 0}));
    EXPECT_TRUE(f->IsFocused());
    Input::Type("ab\xF0\x9F\x98\x80zz"); // the emoji takes two of the four units
    Frames(1);
    // The two letters take one unit each, so the emoji fills the limit exactly and both z's are
    // dropped.
    EXPECT_EQ(f->text, "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(f->Length(), 4u);
    Input::PressKey(Key::Backspace);
    Frames(1);
    // One Backspace removes the whole emoji, all four bytes and both units, and never leaves half
    // a character.
    EXPECT_EQ(f->text, "ab");
    Input::PressKey(Key::Enter);
    Frames(1);
    EXPECT_EQ(ended, "ab");
    EXPECT_FALSE(f->IsFocused());
    f->SetText("a much longer name");
    EXPECT_EQ(f->text, "a much longer name");
    // kept whole, shown fitted to the field
    auto* shown = Object::Create("Shown", &o).Add<Text>();
    f->textComponent = Ref<Text>(shown);
    Frames(1);
    EXPECT_EQ(shown->text, "a m\u2026");
    // typed into the emptied field as a keyboard does, control characters dropped
    f->ReplaceTyped("x\ty\xF0\x9F\x98\x80z");
    // The tab is dropped before it can use up room: x, y and the emoji make four units, and the z
    // no longer fits.
    EXPECT_EQ(f->text, "xy\xF0\x9F\x98\x80");
}

TEST_F(Events, AuthoredBindingsCallOperationsAndBadOnesNameTheLine) {
    // A target may name a component after the colon, as the slider's does, or just the object, as
    // the toggle's does; Flip still finds the Toggle there.
    WriteAsset("Scenes/Bind.yaml", R"(scene: Bind
objects:
  - name: UI
    components:
      - type: Canvas
      - type: RectTransform
    children:
      - name: Play
        components:
          - type: RectTransform
            sizeDelta: [300, 130]
          - type: Image
          - type: Button
            onClick: [{target: "UI/Slider:Slider", op: SetValue, arg: 0.5}, {target: "UI/Toggle", op: Flip}]
      - name: Slider
        components:
          - type: RectTransform
            anchoredPosition: [0, 400]
          - type: Slider
      - name: Toggle
        components:
          - type: Toggle
)");
    Scene* s = SceneManager::LoadNow("Bind", LoadMode::Additive);
    ASSERT_NE(s, nullptr);
    Object& ui = *s->Roots()[0];
    Tap(Screen({0, 0}));
    EXPECT_EQ(ui.FindChild("Slider")->Get<Slider>()->Value(), 0.5f);
    EXPECT_TRUE(ui.FindChild("Toggle")->Get<Toggle>()->isOn);

    WriteAsset("Scenes/BadBind.yaml", R"(scene: BadBind
objects:
  - name: Play
    components:
      - type: Button
        onClick: [{target: "Play:Button", op: Explode}]
)");
    std::string logged;
    // The sink writes to a local string by reference and keeps only the latest message, so it must
    // be removed before the string goes out of scope.
    int sink = Log::AddSink([&](LogLevel, std::string_view t) { logged = std::string(t); });
    EXPECT_EQ(SceneManager::LoadNow("BadBind", LoadMode::Additive), nullptr);
    Log::RemoveSink(sink);
    EXPECT_NE(logged.find("Scenes/BadBind.yaml:6"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Explode"), std::string::npos);
}
