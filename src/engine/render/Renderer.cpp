/*
 * Works out bounding spheres that the visibility pass tests against the cameras' frustums. A
 * renderer joins that pass's loose list when constructed and leaves it when destroyed. The spheres
 * come from the current fields and transform at each call, so nothing is cached here.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Visibility.h"
#include "engine/scene/Object.h"

namespace bm {

Renderer::Renderer() { Visibility::Loosen(*this); }
// The list holds raw pointers, so the renderer must be off it before its memory goes; without a
// loose slot, Hold does nothing.
Renderer::~Renderer() { Visibility::Hold(*this); }

Mesh* MeshRenderer::GetMesh() const {
    if (Model* m = model.Get()) return &m->GetMesh();
    return mesh.Get();
}

bool MeshRenderer::HasBounds() const {
    // Must match the early return in WorldBounds: a grouped renderer is shown on this answer
    // alone.
    Mesh* m = GetMesh();
    return m && !m->indices.empty();
}

bool MeshRenderer::WorldBounds(Vec3& centre, float& radius) const {
    Mesh* m = GetMesh();
    if (!m || m->indices.empty()) return false;
    const Mat4& world = GetTransform().LocalToWorld();
    Vec3 lo = m->BoundsMin(), hi = m->BoundsMax();
    centre = Vec3(world * Vec4((lo + hi) * 0.5f, 1));
    Vec3 half = (hi - lo) * 0.5f;
    // The half-diagonal scaled by the largest axis scale covers any rotation.
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    radius = glm::length(half) * scale;
    return true;
}

Vec2 SpriteRenderer::WorldSize() const {
    // Both sides must be positive: (2, 0) still takes the sprite's size, where 50 by 200 texels at
    // 100 per unit give 0.5 by 2.
    if (size.x > 0 && size.y > 0) return size;
    Sprite* s = sprite.Get();
    if (!s) return {1, 1};
    Rect r = s->Texels();
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    return {r.width / ppu, r.height / ppu};
}

bool SpriteRenderer::WorldBounds(Vec3& centre, float& radius) const {
    const Transform& t = GetTransform();
    centre = t.Position();
    Vec3 s = t.LossyScale();
    Vec2 w = WorldSize();
    radius = 0.5f * glm::length(Vec2(w.x * s.x, w.y * s.y));
    return true;
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points;
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (auto& p : points) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

bool LineRenderer::WorldBounds(Vec3& centre, float& radius) const {
    if (points.size() < 2) return false;
    auto pts = WorldPoints();
    Vec3 lo = pts[0], hi = pts[0];
    for (auto& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    centre = (lo + hi) * 0.5f;
    // Adding the width covers the ribbon's edges: (0,0,0) to (4,0,0) at width 0.1 gives 2.1.
    radius = glm::length(hi - lo) * 0.5f + width;
    return true;
}

} // namespace bm
