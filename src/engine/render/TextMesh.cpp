/*
 * Lays out a label's text on demand and keeps the result until its inputs change. Layout and
 * MeasuredSize both go through Settings, so they agree on style. Culling uses a rough sphere
 * instead and never triggers a layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/scene/Object.h"

namespace bm {

TextSettings TextMesh::Settings() const {
    TextSettings s;
    s.size = size;
    s.color = color;
    s.alignment = alignment;
    s.wrap = false;
    s.pixelsPerUnit = resolution;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.rich = richText;
    return s;
}

const TextLayout& TextMesh::Layout() {
    // Every field that Settings reads must be in this key, or a change to it would leave a stale
    // layout. The separator keeps text "a1" at size 2 apart from "a" at size 12.
    std::string key = text + '\x1f' + std::to_string(size) + '\x1f' + std::to_string(resolution) + '\x1f' +
                      color.ToHex() + outlineColor.ToHex() + std::to_string(outlineWidth) + '\x1f' +
                      std::to_string(static_cast<int>(alignment)) + (richText ? "r" : "p");
    if (key != builtKey || layout.atlasGeneration != GlyphAtlas::Get().Generation()) {
        layout = TextLayout::Build(text, Settings());
        builtKey = key;
    }
    return layout;
}

Vec2 TextMesh::MeasuredSize() { return TextLayout::Measure(text, Settings()); }

Vec2 TextMesh::AnchorOffset() {
    const Rect& b = Layout().bounds;
    int a = static_cast<int>(alignment);
    float fx = (a % 3) * 0.5f;     // left, centre, right
    // Integer division picks the row: value 4 gives 0.5 on both axes, the middle of the bounds.
    float fy = 1 - (a / 3) * 0.5f; // upper, middle, lower
    return {b.x + b.width * fx, b.y + b.height * fy};
}

bool TextMesh::WorldBounds(Vec3& centre, float& radius) const {
    if (text.empty()) return false;
    const Transform& t = GetTransform();
    centre = t.Position();
    Vec3 s = t.LossyScale();
    // Signs are dropped so mirroring cannot shrink the radius; ten bytes at size 0.5, scale 1
    // reach 3.5.
    float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    // A rough reach that needs no layout: wide enough for the text at its size.
    radius = size * scale * (0.6f * static_cast<float>(text.size()) + 1);
    return true;
}

} // namespace bm
