/*
 * Runs authored bindings and keeps the pressed and hovered state behind a control's tint. A
 * binding's operation is checked at load and looked up again by name at each call. Pointer
 * handlers change the state flags and call Refresh, which picks one colour. Button and Toggle add
 * a click that runs both code listeners and bindings, but only while the control is active and
 * interactable.
 */
#include "engine/widgets/Selectable.h"

#include "engine/core/Log.h"
#include "engine/widgets/UiKind.h"

namespace bm {

namespace {
const OperationInfo* FindOperation(const Component& target, std::string_view op) {
    const TypeEntry* e = TypeRegistry::Get().Of(target);
    return e && e->table ? e->table->Operation(op) : nullptr;
}
} // namespace

void Codec<Binding>::Load(Binding& v, const Node& n, LoadContext* ctx) {
    if (n.IsNull()) return;
    TableOf<Binding>().Load(&v, n, ctx, "Binding");
    if (!ctx) return;
    // The node is copied for the error position because the check runs later; the binding is held
    // by reference, so it must not move before then.
    Node at = n;
    // Runs after the target's own deferred resolution.
    ctx->Defer([&v, at] {
        if (v.op.empty()) throw DataError(at, "a binding needs an 'op'");
        // A target that did not resolve is let through here; Invoke logs it when called.
        if (Component* t = v.target.Get(); t && !FindOperation(*t, v.op))
            throw DataError(at, "unknown operation '" + v.op + "' on " + TypeRegistry::Get().Of(*t)->shortName);
    });
}

void Binding::Invoke() const {
    Component* t = target.Get();
    if (!t) {
        Log::Warning("binding '" + op + "': its target is gone");
        return;
    }
    const OperationInfo* info = FindOperation(*t, op);
    if (!info) {
        Log::Error("binding: no operation '" + op + "'");
        return;
    }
    info->call(t, arg);
}

void InvokeAll(const std::vector<Binding>& bindings) {
    // Iterates a copy, since a binding may change the very list it was started from.
    auto copy = bindings;
    for (auto& b : copy) Guard("binding " + b.op, [&] { b.Invoke(); });
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Asked of every selectable each frame: the groups up the tree are told
    // by their kind, with no cast or list per object.
    for (const Object* o = &GetObject(); o; o = o->Parent())
        for (auto& c : o->Components()) {
            // The kind test must come before the static_cast, which checks nothing itself.
            if (!(ui::KindOf(*c) & ui::GroupKind) || c->IsDestroyed()) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->Enabled()) continue;
            if (!g->interactable) return false;
            // Groups are met from the nearest outwards, so this one hides a non-interactable group
            // further up.
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

Graphic* Selectable::Target() const { return targetGraphic ? targetGraphic.Get() : Get<Graphic>(); }

void Selectable::Refresh() {
    Graphic* g = Target();
    if (!g) return;
    // Disabled wins over pressed, and pressed over hovered.
    g->stateTint = !IsInteractable() ? disabledColor
                   : pressed         ? pressedColor
                   : hovered         ? highlightedColor
                                     : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    Refresh();
}
// Clears without asking IsInteractable, so a control disabled in mid-press does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    Refresh();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    Refresh();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    Refresh();
}
void Selectable::OnDisable() {
    pressed = hovered = false;
    Refresh();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    InvokeAll(clickBindings);
    onClick();
}
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    // Stored before listeners run, so they read the new state. ShowState comes last and reads the
    // field again, so a listener that flips the toggle back still leaves the right graphic
    // showing.
    isOn = on;
    if (notify) {
        onValueChanged(on);
        InvokeAll(changeBindings);
    }
    ShowState();
}
void Toggle::ShowState() {
    if (Object* o = onGraphic.Get()) o->SetActive(isOn);
    if (Object* o = offGraphic.Get()) o->SetActive(!isOn);
}
void Toggle::OnPointerClick(PointerEventData&) {
    // Checked here because Flip itself does not ask; a binding to Flip works on a toggle that is
    // not interactable.
    if (IsActiveAndEnabled() && IsInteractable()) Flip();
}

} // namespace bm
