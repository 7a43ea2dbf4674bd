#pragma once
// Controls that a player presses. A Selectable tints its target graphic by
// state (normal, highlighted, pressed, disabled) and is interactable only
// when it and every canvas group above it are. Pointer events reach it either
// way: a subclass that overrides a handler sees every click and calls the
// base for the standard behaviour.
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"

namespace bm {

/// An authored call: an operation of a component's field table, with an
/// optional argument. `{target: "Panel/Play:Button", op: "Name", arg: 3}`.
struct Binding {
    Ref<Component> target;
    std::string op;
    Node arg;
    static void Describe(Fields<Binding>& f) {
        f("target", &Binding::target)("op", &Binding::op)("arg", &Binding::arg);
    }
    /// Calls it; a missing target or operation is logged.
    void Invoke() const;
};
/// Bindings check their operation once the target is known, naming file and line.
template <>
struct Codec<Binding> {
    static void Load(Binding& v, const Node& n, LoadContext* ctx);
    static Node Save(const Binding& v) { return TableOf<Binding>().Save(&v); }
    static void Copy(Binding& d, const Binding& s, const CloneContext* ctx) { TableOf<Binding>().Copy(&d, &s, ctx); }
};

/// Runs a list of bindings in order.
void InvokeAll(const std::vector<Binding>& bindings);

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // the graphic on this object when absent
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Describe(Fields<Selectable>& f) {
        f.Inherit<Component>();
        f("interactable", &Selectable::interactable)("targetGraphic", &Selectable::targetGraphic);
        f("normalColor", &Selectable::normalColor)("highlightedColor", &Selectable::highlightedColor);
        f("pressedColor", &Selectable::pressedColor)("disabledColor", &Selectable::disabledColor);
    }
    /// Itself and every canvas group above it.
    bool IsInteractable() const;
    void SetInteractable(bool on) {
        interactable = on;
        Refresh();
    }
    bool IsPressed() const { return pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void LateUpdate() override { Refresh(); }

protected:
    Graphic* Target() const;
    void Refresh();
    bool pressed = false;
    bool hovered = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    /// Code listeners; authored ones are `clickBindings` (field "onClick").
    Event<> onClick;
    std::vector<Binding> clickBindings;

    static void Describe(Fields<Button>& f) {
        f.Inherit<Selectable>();
        f("onClick", &Button::clickBindings);
        f.Op("Press", &Button::Press);
    }
    /// Fires the click as a press would, if interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn = false;
    Ref<Object> onGraphic;  // shown while on
    Ref<Object> offGraphic; // shown while off
    Event<bool> onValueChanged;
    std::vector<Binding> changeBindings;

    static void Describe(Fields<Toggle>& f) {
        f.Inherit<Selectable>();
        f("isOn", &Toggle::isOn)("onGraphic", &Toggle::onGraphic)("offGraphic", &Toggle::offGraphic);
        f("onValueChanged", &Toggle::changeBindings);
        f.Op("Flip", &Toggle::Flip);
    }
    void SetIsOn(bool on, bool notify = true);
    void Flip() { SetIsOn(!isOn); }
    void OnPointerClick(PointerEventData& e) override;
    void Start() override { ShowState(); }

private:
    void ShowState();
};

} // namespace bm
