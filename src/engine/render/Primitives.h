#pragma once
// Low-poly solids for models made of parts. Each fits the unit cube around
// the origin (the capsule is two units tall, like a standing body), faces are
// flat-shaded, and the uv runs 0..1 over each face or around the solid.
#include "engine/render/Mesh.h"

#include <array>

namespace bm {

enum class Shape { Box, RoundedBox, Sphere, Cylinder, Cone, Capsule, Torus, Quad, Wedge, Hemisphere };

template <>
struct EnumNames<Shape> {
    static constexpr std::array names{"box",     "roundedBox", "sphere", "cylinder", "cone",
                                      "capsule", "torus",      "quad",   "wedge",    "hemisphere"};
};

struct ShapeOptions {
    int segments = 0;       // around; 0 picks a low-poly default
    float rounding = 0.15f; // rounded box: corner radius
    float thickness = 0.2f; // torus: tube radius
    float length = 1;       // capsule: length of the straight part
};

/// Adds the shape to a mesh, placed by `transform`.
void AddShape(Mesh& target, Shape shape, const ShapeOptions& options = {}, const Mat4& transform = Mat4(1),
              Color color = Color::White(), bool textured = false);

} // namespace bm
