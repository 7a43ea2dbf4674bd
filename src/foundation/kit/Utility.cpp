/*
 * Puts widgets into their hidden state and hands back what they had before. The old value is read
 * just before it is overwritten, so a second call in a row returns the hidden state and the
 * authored one is lost.
 */
#include "foundation/kit/Utility.h"

#include "engine/core/Log.h"
#include "engine/scene/Input.h"

namespace bm {

namespace {
Vec2 Screen() { return Input::ScreenSize(); }
} // namespace

Vec3 Utility::Offset(Transform& t, Vec3 direction, bool local) {
    Vec2 s = Screen();
    // On a 1000 by 2000 screen, left gives (-3000, 0, 0); z never moves.
    Vec3 by = direction * Vec3(s.x * 3, s.y * 3, 0);
    if (local) {
        Vec3 was = t.LocalPosition();
        t.SetLocalPosition(was + by);
        return was;
    }
    Vec3 was = t.Position();
    t.SetPosition(was + by);
    return was;
}

Vec2 Utility::Offset(RectTransform& r, Vec2 direction) {
    Vec2 s = Screen();
    Vec2 was = r.anchoredPosition;
    r.SetAnchoredPosition(was + direction * (s * 3.0f));
    return was;
}

Color Utility::SetToTransparent(Graphic& g) {
    Color was = g.color;
    g.color.a = 0;
    g.GetObject().SetActive(false);
    return was;
}

Vec3 Utility::SetToZeroScale(Transform& t) {
    Vec3 was = t.LocalScale();
    t.SetLocalScale(Vec3(0));
    return was;
}

Quat Utility::SetToZeroRotation(Transform& t) {
    Quat was = t.LocalRotation();
    t.SetLocalRotation(Quat(1, 0, 0, 0));
    return was;
}

// Only warns: an override must itself test the flag, return early and set it.
void BaseUserInterface::Initialize() {
    if (initialized) Log::Warning("This panel has been initialized");
}

} // namespace bm
