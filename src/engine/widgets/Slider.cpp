/*
 * Maps a pointer position along the control to a value, and the value back to the anchors of the
 * fill and handle. Pointer input passes through FromPointer to SetValue, which clamps, redraws and
 * then notifies. LateUpdate repeats the clamp and redraw, so fields written directly are picked up
 * too.
 */
#include "engine/widgets/Slider.h"

namespace bm {

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN is replaced first because std::clamp would let it through.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v, bool notify) {
    float next = Clamped(v);
    bool changed = next != value;
    value = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Signs cancel in a reversed range: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::FromPointer(Vec2 screen) {
    auto* r = Get<RectTransform>();
    Vec2 local;
    if (!r || !r->ScreenToLocal(screen, local)) return;
    Rect rect = r->LocalRect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // With the rectangle starting at -100 and 200 wide, a local x of 50 gives 0.75, or 0.25 from
    // right to left. Points beyond the ends are clamped by SetNormalizedValue.
    float t = horizontal ? (rect.width > 0 ? (local.x - rect.x) / rect.width : 0)
                         : (rect.height > 0 ? (local.y - rect.y) / rect.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e.position);
}
void Slider::OnBeginDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Also true for NaN, which is unequal to everything, so SetValue repairs it and notifies.
    if (value != Clamped(value)) SetValue(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Only the slider's own axis is changed. At 0.25 reversed, the fill spans 0.75 to 1 and the
    // handle sits at 0.75.
    if (RectTransform* f = fillRect.Get()) {
        Vec2 mn = f->anchorMin, mx = f->anchorMax;
        if (reverse)
            mn[axis] = 1 - t, mx[axis] = 1;
        else
            mn[axis] = 0, mx[axis] = t;
        if (mn != f->anchorMin || mx != f->anchorMax) f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        Vec2 mn = h->anchorMin, mx = h->anchorMax;
        mn[axis] = mx[axis] = reverse ? 1 - t : t;
        if (mn != h->anchorMin || mx != h->anchorMax) h->SetAnchors(mn, mx);
    }
}

} // namespace bm
