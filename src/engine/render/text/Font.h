#pragma once
// Fonts and their glyphs. A Font is a FreeType face with fallbacks: a code
// point the face lacks is taken from the first fallback that has it. Glyphs
// are rasterised at the exact pixel size asked, so text stays crisp at any
// scale, into one shared atlas: white texels whose alpha is the coverage, so
// that vertex colours tint them and plain fills can use its white block.
#include "engine/core/Types.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bm {

/// One rasterised glyph, in pixels of the size it was made for.
struct Glyph {
    Rect texels;        // where it sits in the atlas, origin top left; empty for blanks
    Vec2 offset{0};     // from the pen on the baseline to the bitmap's bottom left, y up
    Vec2 size{0};       // bitmap size
    float advance = 0;  // pen movement
    bool found = false; // some face had it
};

struct FontMetrics {
    float ascender = 0;  // above the baseline, positive
    float descender = 0; // below the baseline, positive
    float lineHeight = 0;
};

/// The texture all glyphs live in. When it fills up it is cleared and its
/// generation moves; anything that keeps glyph coordinates rebuilds then.
class GlyphAtlas {
public:
    static GlyphAtlas& Get();
    Texture& GetTexture() { return *texture; }
    uint64_t Generation() const { return generation; }
    /// A block of white texels, for untextured fills that batch with text.
    Rect WhiteTexels() const { return {1, 1, 2, 2}; }
    /// Room for a bitmap of w x h; empty rect when the atlas had to be cleared.
    bool Reserve(int w, int h, Rect& out);
    void Clear();

private:
    GlyphAtlas();
    std::unique_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint64_t generation = 1;
};

class Font : public Asset {
public:
    ~Font() override;
    /// The game face (a rounded bold) with a wide fallback for names and signs.
    static Font& Default();
    /// A font from files; the first is the face, the rest fallbacks. Null when
    /// none of them opens.
    static std::unique_ptr<Font> FromFiles(const std::vector<std::string>& files);

    /// The glyph of a code point at a pixel size, faux-bolded and/or as an
    /// outline of the given pixel width. Rasterises on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, bool bold = false, int outlinePixels = 0);
    /// The pen movement of a code point, without rasterising it (for measuring).
    float Advance(uint32_t codepoint, int pixelSize, bool bold = false);
    FontMetrics Metrics(int pixelSize);
    bool Has(uint32_t codepoint);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace bm
