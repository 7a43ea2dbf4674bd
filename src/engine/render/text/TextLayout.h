#pragma once
// Text layout: styled characters to positioned glyph quads inside a box, with
// wrapping, alignment, line spacing, shrink-to-fit, outline and shadow. Units
// are layout units (reference pixels for the interface, anything for 3D text);
// `pixelsPerUnit` says how many screen pixels one unit covers, so glyphs are
// rasterised at the size they will be seen.
//
//   TextSettings s;  s.size = 48;  s.box = {300, 0};  s.wrap = false;
//   TextLayout l = TextLayout::Build("Hello", s);   // l.quads, l.bounds
//
// For text in the 3D view: leave the box at zero and align MiddleCenter, and
// the quads centre on the origin; set pixelsPerUnit to the pixels one world
// unit spans on screen; draw l.quads in order with their textures.
#include "engine/render/Texture.h"
#include "engine/render/text/Font.h"
#include "engine/render/text/RichText.h"

#include <string>
#include <vector>

namespace bm {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

/// Sprites for <sprite index=N>, by index.
class SpriteSet : public Asset {
public:
    std::vector<Ref<Sprite>> sprites;
    static void Describe(Fields<SpriteSet>& f) { f("sprites", &SpriteSet::sprites); }
};

struct TextSettings {
    Font* font = nullptr; // the default font when null
    float size = 40;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1; // times the font's line height
    Vec2 box{0};           // width and height; 0 = unbounded on that axis
    bool wrap = true;      // break lines at the box width
    bool rich = true;      // parse markup
    bool bestFit = false;  // shrink (down to minSize) until it fits the box
    float minSize = 10;
    float maxSize = 0; // best-fit start; `size` when 0
    float pixelsPerUnit = 1;
    float outlineWidth = 0; // units
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{0}; // units, y up; none when zero
    Color shadowColor{0, 0, 0, 0.5f};
    const SpriteSet* sprites = nullptr;
};

/// One textured quad in layout units, box origin at its bottom left, y up.
struct GlyphQuad {
    Vec2 min, max;
    Vec2 uvMin, uvMax; // 0..1, v down from the top of the texture
    Color color;
    Ref<Texture> texture;   // the glyph atlas or a sprite's texture
    bool baseColor = false; // a glyph in the settings' colour (no colour tag), for retinting
};

struct TextLine {
    float baseline = 0; // y
    float left = 0, width = 0;
    float ascender = 0, descender = 0;
};

struct TextLink {
    std::string id;
    std::vector<Rect> rects; // per glyph, layout units
};

struct TextLayout {
    std::vector<GlyphQuad> quads; // shadow, outline, then fill, in drawing order
    std::vector<TextLine> lines;
    std::vector<TextLink> links;
    Rect bounds;        // of the laid-out lines
    Vec2 preferred{0};  // width of the widest line and height of all lines
    float usedSize = 0; // the size chosen (differs from `size` under best fit)
    bool fits = true;   // within the box
    std::string plain;
    uint64_t atlasGeneration = 0;

    static TextLayout Build(std::string_view text, const TextSettings& settings);
    /// Width and height the text needs at its size, wrapped at the box width if set.
    static Vec2 Measure(std::string_view text, const TextSettings& settings);
    /// The id of the link under a point (layout units), or "" for none.
    std::string LinkAt(Vec2 point) const;
};

} // namespace bm
