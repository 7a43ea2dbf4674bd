#pragma once
// Tweens of widget values: anchored position and size, group and graphic
// alpha, colour, fill amount and slider value. Each is tied to its widget, so
// it stops without callbacks once the widget is gone, and each goes through
// the widget's own setter, so clamps hold while it runs.
#include "engine/tween/Tween.h"

namespace bm {

class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class Slider;

class WidgetTweens {
public:
    static ValueTween<Vec2>& AnchorPos(RectTransform& r, Vec2 end, float seconds);
    static ValueTween<Vec2>& SizeDelta(RectTransform& r, Vec2 end, float seconds);
    static ValueTween<float>& Fade(CanvasGroup& g, float alpha, float seconds);
    static ValueTween<float>& Fade(Graphic& g, float alpha, float seconds);
    static ValueTween<Color>& Colour(Graphic& g, Color end, float seconds);
    static ValueTween<float>& Fill(Image& i, float amount, float seconds);
    static ValueTween<float>& Value(Slider& s, float value, float seconds);
};

} // namespace bm
