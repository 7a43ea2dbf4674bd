/*
 * Builds tweens of widget values, each from a getter, a setter and an end value. The public
 * functions differ only in the widget, value type and accessors they give to one template, which
 * binds both accessors to a handle on the widget. The tween is returned by reference, so a caller
 * can go on setting it up.
 */
#include "engine/widgets/WidgetTweens.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Slider.h"

namespace bm {

namespace {
/// A tween of one value of a component, holding it by handle only.
template <typename T, typename C, typename Get, typename Set>
ValueTween<T>& Of(C& c, T end, float seconds, Get get, Set set) {
    // The closures outlive this call, so they hold the handle and go through it on each read and
    // write.
    Ref<C> ref(&c);
    auto& t = Tweens::To<T>([ref, get] { return get(*ref); }, [ref, set](const T& v) { set(*ref, v); }, end, seconds);
    // Neither closure tests the handle before using it; they rely on this target to stop the tween
    // once the widget is gone.
    t.SetTarget(&c);
    return t;
}
} // namespace

ValueTween<Vec2>& WidgetTweens::AnchorPos(RectTransform& r, Vec2 end, float seconds) {
    return Of<Vec2>(
        r, end, seconds, [](RectTransform& x) { return x.anchoredPosition; },
        [](RectTransform& x, const Vec2& v) { x.SetAnchoredPosition(v); });
}
ValueTween<Vec2>& WidgetTweens::SizeDelta(RectTransform& r, Vec2 end, float seconds) {
    return Of<Vec2>(
        r, end, seconds, [](RectTransform& x) { return x.sizeDelta; },
        [](RectTransform& x, const Vec2& v) { x.SetSizeDelta(v); });
}
ValueTween<float>& WidgetTweens::Fade(CanvasGroup& g, float alpha, float seconds) {
    return Of<float>(
        g, alpha, seconds, [](CanvasGroup& x) { return x.Alpha(); },
        [](CanvasGroup& x, const float& v) { x.SetAlpha(v); });
}
ValueTween<float>& WidgetTweens::Fade(Graphic& g, float alpha, float seconds) {
    return Of<float>(
        g, alpha, seconds, [](Graphic& x) { return x.Alpha(); }, [](Graphic& x, const float& v) { x.SetAlpha(v); });
}
// The colour is written straight to the field, so blended values arrive as they are.
ValueTween<Color>& WidgetTweens::Colour(Graphic& g, Color end, float seconds) {
    return Of<Color>(
        g, end, seconds, [](Graphic& x) { return x.color; }, [](Graphic& x, const Color& v) { x.color = v; });
}
ValueTween<float>& WidgetTweens::Fill(Image& i, float amount, float seconds) {
    return Of<float>(
        i, amount, seconds, [](Image& x) { return x.FillAmount(); },
        [](Image& x, const float& v) { x.SetFillAmount(v); });
}
ValueTween<float>& WidgetTweens::Value(Slider& s, float value, float seconds) {
    return Of<float>(
        s, value, seconds, [](Slider& x) { return x.Value(); }, [](Slider& x, const float& v) { x.SetValue(v); });
}

} // namespace bm
