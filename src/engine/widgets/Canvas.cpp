/*
 * Fits canvases to the screen and works out what an object inherits from the tree above it. Scale
 * comes from the root canvas, and both the root's placement and the local rectangle derive from
 * it, so pixels and canvas units agree. Inherited state is gathered by walking the parents afresh
 * on each call.
 */
#include "engine/widgets/Canvas.h"

#include "engine/scene/Input.h"
#include "engine/widgets/UiKind.h"

namespace bm {

bool Canvas::IsRoot() const {
    for (const Object* o = GetObject().Parent(); o; o = o->Parent())
        if (ui::Find<Canvas>(*o)) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    if (!IsRoot()) {
        // A nested canvas takes the root's factor, so its own scale mode and reference resolution
        // have no effect.
        for (const Object* o = GetObject().Parent(); o; o = o->Parent())
            if (auto* c = ui::Find<Canvas>(*o); c && c->IsRoot()) return c->ScaleFactor();
    }
    Vec2 screen = Input::ScreenSize();
    // Keeps the divisions and logarithms below on positive numbers.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (scaleMode) {
    // With a 1242 by 2208 reference on a 1242 by 2688 screen the ratios are 1 and about 1.22;
    // taking 1 leaves 480 spare units of height.
    case ScaleMode::Expand:
        return std::min(sx, sy);
    case ScaleMode::Shrink:
        return std::max(sx, sy);
    case ScaleMode::MatchWidthOrHeight: {
        float t = Clamp01(matchWidthOrHeight);
        // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at t = 0.5 give 1, where a
        // plain average would give 1.25.
        return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
    }
    case ScaleMode::ConstantPixelSize:
        return 1;
    }
    return 1;
}

Rect Canvas::LocalRect() const {
    Vec2 screen = Input::ScreenSize();
    float s = ScaleFactor();
    Vec2 size = screen / s;
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Rect Canvas::PixelRect() const {
    Vec2 screen = Input::ScreenSize();
    return {0, 0, screen.x, screen.y};
}

void Canvas::Apply() {
    if (!IsRoot()) return;
    Transform& t = GetTransform();
    Vec2 screen = Input::ScreenSize();
    float s = ScaleFactor();
    Vec3 pos{screen.x / 2, screen.y / 2, 0};
    if (t.LocalPosition() != pos) t.SetLocalPosition(pos);
    if (t.LocalScale() != Vec3(s, s, 1)) t.SetLocalScale({s, s, 1});
    if (t.LocalRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    for (const Object* o = GetObject().Parent(); o; o = o->Parent())
        for (auto& c : o->Components())
            if ((ui::KindOf(*c) & ui::CanvasKind) && !c->IsDestroyed() && !c->Enabled()) return false;
    return true;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely share an edge count as a miss too.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

UiInherited InheritedState(Object& object) {
    UiInherited s;
    bool groupsDone = false;
    for (Object* o = &object; o; o = o->Parent()) {
        if (!o->ActiveInHierarchy()) s.shown = false;
        for (auto& comp : o->Components()) {
            if (comp->IsDestroyed()) continue;
            const uint8_t kind = ui::KindOf(*comp);
            if (!(kind & (ui::CanvasKind | ui::GroupKind | ui::MaskKind))) continue;
            if ((kind & ui::CanvasKind) && !comp->Enabled()) s.shown = false;
            if (auto* g = kind & ui::GroupKind ? static_cast<CanvasGroup*>(comp.get()) : nullptr;
                g && g->Enabled() && !groupsDone) {
                s.alpha *= g->Alpha();
                s.interactable = s.interactable && g->interactable;
                s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
                // Stops only the groups further up; the walk goes on, because hidden parents and
                // masks above still apply.
                if (g->ignoreParentGroups) groupsDone = true;
            }
            // A mask does not clip its own object, only what lies below it.
            if ((kind & ui::MaskKind) && comp->Enabled() && o != &object) {
                if (auto* r = ui::Find<RectTransform>(*o)) {
                    Rect cr = r->ScreenRect();
                    s.clip = s.clipped ? Intersect(s.clip, cr) : cr;
                    s.clipped = true;
                }
            }
        }
    }
    return s;
}

} // namespace bm
