#pragma once
// Pointer events for interface trees. Each frame the input phase raycasts the
// pointer against every raycast target in drawing order; the topmost one is
// hit, so a panel stops touches from reaching what lies behind it. An event
// goes to the nearest object up the tree from the hit that has a handler for
// it. Drags start past a small threshold; a drag taken by some other handler
// cancels the click of the press. The back key raises BackPressed.
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"

namespace bm {

class Graphic;
class Selectable;

struct PointerEventData {
    Vec2 position{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};
    Ref<Object> pointerEnter;    // topmost hit object
    Ref<Object> pointerPress;    // the object that took the press
    Ref<Object> pointerDrag;     // the object that takes the drag
    Ref<Object> rawPointerPress; // the hit object at the press
    bool dragging = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces: a component implements the events it wants.
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

/// Pointer events of a plain object as events, for code that wires them.
class PointerEvents : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public BeginDragHandler,
                      public DragHandler,
                      public EndDragHandler {
public:
    Event<PointerEventData&> onDown, onUp, onClick, onEnter, onExit, onBeginDrag, onDrag, onEndDrag;
    static void Describe(Fields<PointerEvents>& f) { f.Inherit<Component>(); }
    void OnPointerDown(PointerEventData& e) override { onDown(e); }
    void OnPointerUp(PointerEventData& e) override { onUp(e); }
    void OnPointerClick(PointerEventData& e) override { onClick(e); }
    void OnPointerEnter(PointerEventData& e) override { onEnter(e); }
    void OnPointerExit(PointerEventData& e) override { onExit(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { onDrag(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag(e); }
};

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
};

/// A label as a player sees it.
struct VisibleLabel {
    std::string text; // tags removed
    Rect screenRect;
    Object* object = nullptr;
};

class EventSystem {
public:
    /// Screen pixels a press must move before it becomes a drag.
    static inline float dragThreshold = 10;

    /// Every raycast target under a screen point, topmost first.
    static std::vector<UiRaycastHit> RaycastAll(Vec2 screen);
    /// The nearest object at or above `from` with a component of handler type H.
    template <typename H>
    static Object* HandlerOf(Object* from) {
        for (Object* o = from; o; o = o->Parent())
            for (auto& c : o->Components())
                if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) return o;
        return nullptr;
    }
    /// Would a touch at the centre of this element reach it now: shown, not
    /// covered by another raycast target, not scaled away, and inside no
    /// group that is transparent or not interactable (for a selectable, also
    /// interactable itself).
    static bool WouldReceiveTouch(Component& target);
    /// The labels drawn this moment, in drawing order.
    static std::vector<VisibleLabel> VisibleLabels();

    /// Raised when the back key goes down, after the pointer events.
    static Event<>& BackPressed();
    /// The object being pressed, if any.
    static Object* Pressed();
    /// Runs the pointer for this frame; the input phase calls it.
    static void Process();
    static void Reset();
};

} // namespace bm
