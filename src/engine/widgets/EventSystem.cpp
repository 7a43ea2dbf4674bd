/*
 * Turns the frame's pointer input into handler calls on interface objects. Process raycasts once,
 * then sends exit and enter, down, drag, up and click, and scroll in that order, finishing with
 * the back key. A single static pointer state carries the press, drag and hover from one frame to
 * the next. The queries for touches and labels use the same tree walk but leave that state alone.
 */
#include "engine/widgets/EventSystem.h"

#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiSystem.h"

#include <algorithm>

namespace bm {

namespace {
// Objects are held by Ref because any of them may be destroyed between the press and the release;
// each use checks for null.
struct PointerState {
    bool pressing = false;
    bool dragging = false;
    Ref<Object> press, click, drag, raw;
    Vec2 pressPosition{0}, last{0};
    std::vector<Ref<Object>> hovered;
    int64_t lastFrame = -1;
    bool lastValid = false;
};
PointerState& S() {
    static PointerState s;
    return s;
}

/// Calls fn on each enabled handler of type H on the object.
template <typename H, typename Fn>
void Send(Object* o, Fn fn) {
    if (!o) return;
    // Targets are gathered before any call, since a handler may add or remove components and so
    // upset a loop over the live list. Each is checked again just before its turn.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components())
        if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) targets.push_back(Ref<Component>(c.get()));
    for (auto& t : targets)
        if (Component* c = t.Get(); c && !c->IsDestroyed()) Guard("pointer event", [&] { fn(*dynamic_cast<H*>(c)); });
}

std::vector<Object*> Chain(Object* top) {
    std::vector<Object*> out;
    for (Object* o = top; o; o = o->Parent()) out.push_back(o);
    return out;
}
} // namespace

Event<>& EventSystem::BackPressed() {
    static Event<> e;
    return e;
}

// Reads as null during a drag that another object took over, since that clears the press while the
// pointer is still down.
Object* EventSystem::Pressed() { return S().pressing ? S().press.Get() : nullptr; }

void EventSystem::Reset() { S() = PointerState{}; }

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<UiRaycastHit> hits;
    UiSystem::Walk([&](Graphic& g, const UiInherited& s) {
        if (!g.raycastTarget || !s.blocksRaycasts) return;
        if (s.clipped && !s.clip.Contains(screen)) return;
        Vec2 local;
        if (!ScreenToLocalOf(g.GetObject(), screen, local)) return;
        if (!g.HitTest(local)) return;
        hits.push_back({&g, &g.GetObject()});
    });
    // The walk runs in drawing order, so reversing it puts the topmost hit first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void EventSystem::Process() {
    auto& s = S();
    // A frame count lower than the last one seen means the clock began again, so a press or hover
    // from before is dropped.
    if (Time::FrameCount() < s.lastFrame) s = PointerState{};
    s.lastFrame = Time::FrameCount();
    Vec2 pos = Input::PointerPosition();
    // A held press is never idle, even when still. With no press, an object that slides under a
    // resting pointer gets no enter event until the pointer moves or some other input arrives.
    bool idle = s.lastValid && pos == s.last && !s.pressing && !Input::PointerDown() && !Input::PointerUp() &&
                Input::Scroll() == 0;
    if (idle) {
        // Nothing the pointer did needs a raycast; hover holds until it moves.
        if (Input::BackPressed()) BackPressed().Raise();
        return;
    }
    auto hits = RaycastAll(pos);
    Object* top = hits.empty() ? nullptr : hits.front().object;

    PointerEventData e;
    e.position = pos;
    // The first processed frame has no earlier position, so its delta is zero rather than a jump
    // from the origin.
    e.delta = s.lastValid ? pos - s.last : Vec2(0);
    e.pressPosition = s.pressPosition;
    e.pointerEnter = Ref<Object>(top);
    e.dragging = s.dragging;
    e.pointerPress = s.press;
    e.pointerDrag = s.drag;
    e.rawPointerPress = s.raw;

    // Enter and exit follow the chain of objects above the hit.
    auto chain = Chain(top);
    std::vector<Ref<Object>> now;
    for (Object* o : chain) now.push_back(Ref<Object>(o));
    // Only objects that left the chain get an exit: moving from a child to its parent's own area
    // exits the child and leaves the parent hovered.
    for (auto& old : s.hovered)
        if (Object* o = old.Get(); o && std::find(chain.begin(), chain.end(), o) == chain.end())
            Send<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    for (Object* o : chain)
        if (std::find(s.hovered.begin(), s.hovered.end(), Ref<Object>(o)) == s.hovered.end())
            Send<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    s.hovered = std::move(now);

    if (Input::PointerDown()) {
        // Editing ends before the down event goes out, unless the press lands on the focused field
        // or something inside it.
        if (InputField* f = InputField::Focused()) {
            InputField* under = top ? top->GetInParent<InputField>() : nullptr;
            if (under != f) f->EndEdit();
        }
        s.pressing = true;
        s.dragging = false;
        s.pressPosition = pos;
        s.raw = Ref<Object>(top);
        Object* down = HandlerOf<PointerDownHandler>(top);
        Object* click = HandlerOf<PointerClickHandler>(top);
        Object* drag = HandlerOf<DragHandler>(top);
        if (!drag) drag = HandlerOf<BeginDragHandler>(top);
        // An object that handles only clicks still counts as the pressed one, though no down event
        // is sent to it.
        s.press = Ref<Object>(down ? down : click);
        s.click = Ref<Object>(click);
        s.drag = Ref<Object>(drag);
        e.pressPosition = pos;
        e.pointerPress = s.press;
        e.rawPointerPress = s.raw;
        e.pointerDrag = s.drag;
        Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    }

    if (s.pressing) {
        Object* drag = s.drag.Get();
        // The distance is measured from the press point, not from the last frame: with a threshold
        // of 10, an offset of (6, 8) starts the drag. That frame sends only the begin event; drag
        // events follow on later frames in which the pointer moves.
        if (!s.dragging && drag && glm::length(pos - s.pressPosition) >= dragThreshold) {
            s.dragging = true;
            e.dragging = true;
            Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
            // Another handler took the gesture: the press ends without a click.
            if (s.press.Get() && s.press.Get() != drag) {
                Send<PointerUpHandler>(s.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
                s.press.Reset();
            }
            // Any drag cancels the click, even when the same object handles both.
            s.click.Reset();
        } else if (s.dragging && drag && e.delta != Vec2(0)) {
            Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
        }
    }

    // Runs after the down block, so a press and release within one frame still give a full click.
    if (Input::PointerUp() && s.pressing) {
        // Null if a drag already ended the press, which keeps the up event from being sent twice.
        Object* press = s.press.Get();
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
        Object* clickHere = HandlerOf<PointerClickHandler>(top);
        // The click needs the release to resolve to the same handler as the press, so sliding off
        // a button before letting go does nothing.
        if (Object* click = s.click.Get(); click && click == clickHere) {
            e.clickCount = 1;
            Send<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
        }
        if (s.dragging) Send<EndDragHandler>(s.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });
        s.pressing = s.dragging = false;
        s.press.Reset();
        s.click.Reset();
        s.drag.Reset();
        s.raw.Reset();
    }

    if (float wheel = Input::Scroll(); wheel != 0) {
        e.scrollDelta = {0, wheel};
        Send<ScrollHandler>(HandlerOf<ScrollHandler>(top), [&](ScrollHandler& h) { h.OnScroll(e); });
    }

    if (Input::BackPressed()) BackPressed().Raise();
    // Stored last, because the delta and the idle check of the next frame compare against it.
    s.last = pos;
    s.lastValid = true;
}

bool EventSystem::WouldReceiveTouch(Component& target) {
    if (!target.IsActiveAndEnabled()) return false;
    Object& o = target.GetObject();
    UiInherited st = InheritedState(o);
    if (!st.shown || st.alpha <= 0 || !st.interactable || !st.blocksRaycasts) return false;
    if (auto* sel = dynamic_cast<Selectable*>(&target); sel && !sel->IsInteractable()) return false;
    Rect r = UiRectOf(o);
    ApplyRectsUpward(o);
    Vec4 c = o.GetTransform().LocalToWorld() * Vec4(r.Center(), 0, 1);
    Vec2 centre{c.x, c.y};
    Vec2 probe;
    if (!ScreenToLocalOf(o, centre, probe)) return false; // scaled to nothing
    auto hits = RaycastAll(centre);
    if (hits.empty()) return false;
    Object* top = hits.front().object;
    // A hit on a descendant counts as reaching the target, as when a label covers the middle of
    // its button.
    if (top != &o && !top->IsChildOf(o)) return false;
    // A control nested inside would take the touch instead.
    if (dynamic_cast<PointerClickHandler*>(&target) && HandlerOf<PointerClickHandler>(top) != &o) return false;
    return true;
}

std::vector<VisibleLabel> EventSystem::VisibleLabels() {
    std::vector<VisibleLabel> out;
    UiSystem::Walk([&](Graphic& g, const UiInherited& s) {
        auto* t = dynamic_cast<Text*>(&g);
        // Group fading and the text's own colour multiply, so either one at zero drops the label.
        if (!t || s.alpha * t->color.a <= 0) return;
        std::string text = t->VisibleText();
        if (text.empty()) return;
        Rect r;
        if (auto* rt = t->Get<RectTransform>()) r = rt->ScreenRect();
        if (s.clipped) {
            // The reported rectangle is just the part the masks leave showing; a label clipped
            // away entirely is left out.
            r = Intersect(r, s.clip);
            if (r.width <= 0 || r.height <= 0) return;
        }
        out.push_back({text, r, &t->GetObject()});
    });
    return out;
}

} // namespace bm
