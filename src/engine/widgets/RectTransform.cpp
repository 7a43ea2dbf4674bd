#include "engine/widgets/RectTransform.h"

#include "engine/scene/Input.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiKind.h"

namespace bm {

namespace {
// An object's first live canvas and first live rect, from one look at its
// components: working out a rect asks this of every object up the tree.
struct UiParts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
};

UiParts PartsOf(const Object& o) {
    UiParts parts;
    for (auto& c : o.Components()) {
        const uint8_t kind = ui::KindOf(*c);
        if (!(kind & (ui::CanvasKind | ui::RectKind)) || c->IsDestroyed()) continue;
        if (!parts.canvas && (kind & ui::CanvasKind)) parts.canvas = static_cast<Canvas*>(c.get());
        if (!parts.rect && (kind & ui::RectKind)) parts.rect = static_cast<RectTransform*>(c.get());
    }
    return parts;
}
} // namespace

Rect UiRectOf(const Object& o) {
    for (const Object* at = &o; at; at = at->Parent()) {
        const UiParts parts = PartsOf(*at);
        if (parts.canvas && parts.canvas->IsRoot()) return parts.canvas->LocalRect();
        if (parts.rect) return parts.rect->SizedIn(parts.rect->ParentRect());
    }
    Vec2 s = Input::ScreenSize();
    return {0, 0, s.x, s.y};
}

Rect RectTransform::ParentRect() const {
    const Object* p = GetObject().Parent();
    if (p) return UiRectOf(*p);
    Vec2 s = Input::ScreenSize();
    return {0, 0, s.x, s.y};
}

Rect RectTransform::LocalRect() const {
    if (auto* c = ui::Find<Canvas>(GetObject()); c && c->IsRoot()) return c->LocalRect();
    return SizedIn(ParentRect());
}

Rect RectTransform::SizedIn(Rect p) const {
    Vec2 size = (anchorMax - anchorMin) * Vec2(p.width, p.height) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    if (auto* c = ui::Find<Canvas>(GetObject()); c && c->IsRoot()) {
        c->Apply();
        return;
    }
    Transform& t = GetTransform();
    Vec3 lp = t.LocalPosition();
    Rect p = ParentRect();
    Vec2 psize{p.width, p.height};
    Vec2 anchorAtPivot = anchorMin + (anchorMax - anchorMin) * pivot;
    Vec2 reference = p.Min() + anchorAtPivot * psize;
    // Moved on the transform itself, or re-parented keeping its world pose:
    // the anchored position follows, so the element stays where it was put.
    Ref<Object> parent(GetObject().Parent());
    if (applied && (lp.x != lastLocal.x || lp.y != lastLocal.y || !(parent == lastParent)))
        anchoredPosition = Vec2(lp.x, lp.y) - reference;
    lastParent = parent;
    Vec2 local = reference + anchoredPosition;
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) local = {0, 0};
    lastLocal = local;
    applied = true;
    if (lp.x != local.x || lp.y != local.y) t.SetLocalPosition({local.x, local.y, lp.z});
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Apply();
    anchoredPosition = p;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 s) {
    Apply();
    sizeDelta = s;
    Apply();
}
void RectTransform::SetSize(int axis, float size) {
    Apply();
    Rect p = ParentRect();
    float parent = axis == 0 ? p.width : p.height;
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parent;
    Apply();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Apply();
    anchorMin = min;
    anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(Vec2 p) {
    Apply();
    pivot = p;
    Apply();
}
void RectTransform::SetOffsetMin(Vec2 v) {
    Apply();
    Vec2 max = OffsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + sizeDelta * pivot;
    Apply();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Apply();
    Vec2 min = OffsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + sizeDelta * pivot;
    Apply();
}

void RectTransform::Stretch() {
    Apply();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    Apply();
}

void RectTransform::SetRotationZ(float degrees) { GetTransform().SetLocalEulerAngles({0, 0, degrees}); }
Vec3 RectTransform::Scale() const { return GetTransform().LocalScale(); }
void RectTransform::SetScale(Vec3 s) { GetTransform().SetLocalScale(s); }

void ApplyRectsUpward(Object& o) {
    if (o.Parent()) ApplyRectsUpward(*o.Parent());
    if (auto* c = ui::Find<Canvas>(o); c && c->IsRoot()) c->Apply();
    if (auto* r = ui::Find<RectTransform>(o)) r->Apply();
}

std::array<Vec2, 4> RectTransform::ScreenCorners() {
    ApplyRectsUpward(GetObject());
    Rect r = LocalRect();
    const Mat4& m = GetTransform().LocalToWorld();
    Vec2 pts[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; i++) {
        Vec4 w = m * Vec4(pts[i], 0, 1);
        out[i] = {w.x, w.y};
    }
    return out;
}

Rect RectTransform::ScreenRect() {
    auto c = ScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenPosition() {
    ApplyRectsUpward(GetObject());
    Vec3 p = GetTransform().Position();
    return {p.x, p.y};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) { return ScreenToLocalOf(GetObject(), screen, local); }

bool ScreenToLocalOf(Object& object, Vec2 screen, Vec2& local) {
    ApplyRectsUpward(object);
    const Mat4& m = object.GetTransform().LocalToWorld();
    // Only the plane's x and y axes matter for a flat element.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    if (!std::isfinite(det) || std::abs(det) < 1e-9f) return false;
    Vec2 rel = screen - Vec2(m[3][0], m[3][1]);
    local = {(d * rel.x - b * rel.y) / det, (-c * rel.x + a * rel.y) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

} // namespace bm
