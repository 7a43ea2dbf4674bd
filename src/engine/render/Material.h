#pragma once
// How a mesh is coloured: an optional atlas texture cut into a grid of cells
// (rows count upward from the bottom), a tint, lit or unlit, opaque or
// blended. Renderers that share mesh and material are drawn in one call.
#include "engine/render/Texture.h"

namespace bm {

class Material : public Asset {
public:
    Ref<Texture> texture; // absent: plain white
    int columns = 1;
    int rows = 1;
    Color color = Color::White();
    bool lit = true;
    bool transparent = false;
    static void Describe(Fields<Material>& f) {
        f("texture", &Material::texture)("columns", &Material::columns)("rows", &Material::rows);
        f("color", &Material::color)("lit", &Material::lit)("transparent", &Material::transparent);
    }
    /// The cell's rectangle in texture space (u right, v down from the top):
    /// offset and size. Cell 0 is the bottom-left one.
    Vec4 CellRect(int cell) const;
};

inline Vec4 Material::CellRect(int cell) const {
    int c = std::max(1, columns), r = std::max(1, rows);
    cell = std::clamp(cell, 0, c * r - 1);
    int col = cell % c, rowUp = cell / c;
    return {float(col) / c, float(r - 1 - rowUp) / r, 1.f / c, 1.f / r};
}

} // namespace bm
