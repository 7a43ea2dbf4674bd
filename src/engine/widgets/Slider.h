#pragma once
// A slider from minValue to maxValue (0..1 by default). Every value set is
// held in range (NaN reads as the minimum); dragging or pressing along it
// sets the value from the pointer. Fill and handle follow the value.
#include "engine/widgets/Selectable.h"

namespace bm {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable, public BeginDragHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    static void Describe(Fields<Slider>& f) {
        f.Inherit<Selectable>();
        f("minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("value", &Slider::value);
        f("wholeNumbers", &Slider::wholeNumbers)("direction", &Slider::direction);
        f("fillRect", &Slider::fillRect)("handleRect", &Slider::handleRect);
        f.Op("SetValue", &Slider::SetValueOp);
    }
    float Value() const { return Clamped(value); }
    void SetValue(float v, bool notify = true);
    void SetValueOp(float v) { SetValue(v); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }
    void LateUpdate() override;

private:
    float Clamped(float v) const;
    void FromPointer(Vec2 screen);
    void UpdateVisuals();
};

} // namespace bm
