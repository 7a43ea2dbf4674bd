#pragma once
// Triangles in model space, flat-shaded: every face has its own corners, so a
// normal per corner gives the low-poly look. The renderer uploads a mesh on
// first use and again whenever its version moves.
#include "engine/core/Math.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <vector>

namespace bm {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;        // 0..1 over the face, v up; used only where textured
    Color color;    // the part's colour
    float textured; // 1 where the atlas cell shows, 0 for plain colour
};

class Mesh : public Asset {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    void MarkChanged();
    uint64_t Version() const { return version; }
    size_t TriangleCount() const { return indices.size() / 3; }
    /// Axis-aligned bounds in model space, kept by MarkChanged.
    Vec3 BoundsMin() const { return boundsMin; }
    Vec3 BoundsMax() const { return boundsMax; }

private:
    uint64_t version = 1;
    Vec3 boundsMin{0}, boundsMax{0};
};

} // namespace bm
