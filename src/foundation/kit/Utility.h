#pragma once
// The screens' animation helpers: each capture-and-hide helper answers a
// widget's authored state and puts it in its hidden one (three screens away,
// transparent and off, or at zero scale), so that showing can tween it back.
// Show and Hide wrap a tween: the widget is switched on at once, or off when
// its tween completes (a killed tween leaves it on).
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"

namespace bm {

class Utility {
public:
    template <typename T>
    static T& Show(Object& object, T& tween) {
        object.SetActive(true);
        return tween;
    }
    /// The delays are not used: the tween's place in its sequence says when.
    template <typename T>
    static T& Show(Object& object, T& tween, float, float) {
        return Show(object, tween);
    }
    template <typename T>
    static T& Hide(Object& object, T& tween) {
        Ref<Object> target(&object);
        tween.OnComplete([target] {
            if (target) target->SetActive(false);
        });
        return tween;
    }

    static Vec3 SetToLeft(Transform& t) { return Offset(t, {-1, 0, 0}, false); }
    static Vec3 SetToRight(Transform& t) { return Offset(t, {1, 0, 0}, false); }
    static Vec3 SetToTop(Transform& t) { return Offset(t, {0, 1, 0}, false); }
    static Vec3 SetToBottom(Transform& t) { return Offset(t, {0, -1, 0}, false); }
    static Vec3 SetToLeftLocal(Transform& t) { return Offset(t, {-1, 0, 0}, true); }
    static Vec3 SetToRightLocal(Transform& t) { return Offset(t, {1, 0, 0}, true); }
    static Vec3 SetToTopLocal(Transform& t) { return Offset(t, {0, 1, 0}, true); }
    static Vec3 SetToBottomLocal(Transform& t) { return Offset(t, {0, -1, 0}, true); }
    static Vec2 SetToLeftAnchored(RectTransform& r) { return Offset(r, {-1, 0}); }
    static Vec2 SetToRightAnchored(RectTransform& r) { return Offset(r, {1, 0}); }
    static Vec2 SetToTopAnchored(RectTransform& r) { return Offset(r, {0, 1}); }
    static Vec2 SetToBottomAnchored(RectTransform& r) { return Offset(r, {0, -1}); }
    /// Answers the colour; leaves it transparent and the graphic's object off.
    static Color SetToTransparent(Graphic& g);
    static Vec3 SetToZeroScale(Transform& t);
    static Quat SetToZeroRotation(Transform& t);

    static void SetPosition(Transform& t, Vec3 by) { t.SetPosition(t.Position() + by); }
    static void SetLocalPosition(Transform& t, Vec3 by) { t.SetLocalPosition(t.LocalPosition() + by); }
    static void SetAnchoredPosition(RectTransform& r, Vec2 by) { r.SetAnchoredPosition(r.anchoredPosition + by); }

private:
    static Vec3 Offset(Transform& t, Vec3 direction, bool local);
    static Vec2 Offset(RectTransform& r, Vec2 direction);
};

/// The widgets one screen animates, captured on first use. Show and Hide
/// answer when their animation ends, in seconds from the call.
class BaseUserInterface {
public:
    bool initialized = false;
    float animationDuration = 0.25f;

    virtual ~BaseUserInterface() = default;
    virtual float Show() {
        Initialize();
        return 0;
    }
    virtual float Hide() { return 0; }

    static void Describe(Fields<BaseUserInterface>& f) {
        f("animationDuration", &BaseUserInterface::animationDuration);
    }

protected:
    /// Subclasses call this first and return when `initialized` is set.
    virtual void Initialize();
};

class BaseUserInterfacePanel : public BaseUserInterface {
public:
    Ref<Image> background;
    Color originalColorBackground;

    static void Describe(Fields<BaseUserInterfacePanel>& f) {
        f.Inherit<BaseUserInterface>();
        f("background", &BaseUserInterfacePanel::background);
    }

protected:
    void Initialize() override { BaseUserInterface::Initialize(); }
};

} // namespace bm
