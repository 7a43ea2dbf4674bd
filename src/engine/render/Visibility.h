#pragma once
// Frustum culling, done on the processor from the cameras' frusta so that it
// gives the same answers with or without a screen. Each pass tells the
// components of a renderer's object when it enters or leaves the view of
// every camera, including a first "visible" for things that start in view.
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace bm {

/// Six planes (inward normals) of a view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    Vec3 spans[6]; // each plane's normal without its signs, for measuring a box across it
    explicit Frustum(const Mat4& viewProjection);
    bool Intersects(Vec3 centre, float radius) const;
    /// Whether some of an axis-aligned box (centre, half size) lies inside.
    bool Intersects(Vec3 centre, Vec3 half) const;
};

class Visibility {
public:
    /// Runs one pass: the visibility phase calls it every frame.
    static void Run();
    /// Whether a camera would draw this renderer.
    static bool InView(const Camera& camera, const Frustum& frustum, Renderer& renderer);
    /// Renderers that were shown by a group that has let them go: the next
    /// pass tells those it does not find in view again that they have left.
    static void Recheck(const std::vector<Ref<Renderer>>& renderers);

private:
    friend class Renderer;
    friend class CullGroup;
    // The renderers that belong to no group, which the pass tests one by
    // one; a group takes its own out of the list and gives them back.
    static void Loosen(Renderer& r);
    static void Hold(Renderer& r);
};

} // namespace bm
