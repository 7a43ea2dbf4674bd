#pragma once
// Text in the world: a label that hangs over a thing and turns to face the
// camera, drawn with the blended things at sort order 100 by default, so it
// stays over the crowd. Its measured size is in world units.
#include "engine/render/Renderer.h"
#include "engine/render/text/TextLayout.h"

namespace bm {

class TextMesh : public Renderer {
public:
    TextMesh() { sortOrder = 100; }
    std::string text;
    float size = 0.5f;     // units: the font's size
    float resolution = 96; // glyph pixels per unit; enough for a label at match distance
    Color color = Color::White();
    float outlineWidth = 0; // units
    Color outlineColor = Color::Black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool billboard = true; // else it lies in the object's x-y plane
    bool richText = true;  // parse markup; off for text a player typed
    static void Describe(Fields<TextMesh>& f) {
        f.Inherit<Renderer>();
        f("text", &TextMesh::text)("size", &TextMesh::size)("resolution", &TextMesh::resolution);
        f("color", &TextMesh::color)("outlineWidth", &TextMesh::outlineWidth);
        f("outlineColor", &TextMesh::outlineColor)("alignment", &TextMesh::alignment);
        f("billboard", &TextMesh::billboard)("richText", &TextMesh::richText);
    }
    void SetText(std::string t) { text = std::move(t); }
    /// Width and height of the text in units, before the object's scale.
    Vec2 MeasuredSize();
    /// The laid-out glyphs, rebuilt when text, style or glyph atlas change.
    const TextLayout& Layout();
    /// Where the layout's origin sits so that the anchor lands on the object.
    Vec2 AnchorOffset();
    bool WorldBounds(Vec3& centre, float& radius) const override;

private:
    TextSettings Settings() const;
    TextLayout layout;
    std::string builtKey;
};

} // namespace bm
