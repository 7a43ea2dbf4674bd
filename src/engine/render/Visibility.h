#pragma once
// Frustum culling, done on the processor from the cameras' frusta so that it
// gives the same answers with or without a screen. Each pass tells the
// components of a renderer's object when it enters or leaves the view of
// every camera, including a first "visible" for things that start in view.
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <functional>

namespace bm {

/// Six planes (inward normals) of a view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& viewProjection);
    bool Intersects(Vec3 centre, float radius) const;
    /// Whether some of an axis-aligned box (centre, half size) lies inside.
    bool Intersects(Vec3 centre, Vec3 half) const;
    /// Whether the whole box lies inside.
    bool Contains(Vec3 centre, Vec3 half) const;
};

class Visibility {
public:
    /// Runs one pass: the visibility phase calls it every frame.
    static void Run();
    /// Every active, enabled renderer of every kind; fn must not add or remove any.
    static void ForEachRenderer(const std::function<void(Renderer&)>& fn);
    /// Whether a camera would draw this renderer.
    static bool InView(const Camera& camera, const Frustum& frustum, Renderer& renderer);
    /// Forgets who was visible; for a fresh start.
    static void Reset();
    /// Renderer kinds added by layers below (labels...) join the pass here.
    static void AddKind(std::function<void(const std::function<void(Renderer&)>&)> each);
};

} // namespace bm
