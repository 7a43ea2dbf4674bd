/*
 * Rasterises glyphs with FreeType on demand and packs them into one atlas texture shared by all
 * fonts. GetGlyph looks in the font's cache; on a miss, Impl::Render loads, emboldens and strokes
 * the shape, reserves room in the atlas and writes the coverage there. Nothing is evicted singly:
 * when Reserve fails, Render clears the whole atlas and its generation moves, and GetGlyph
 * compares that number with the font's own before it uses a cached glyph. Advance and Metrics
 * measure without touching the atlas.
 */
#include "engine/render/text/Font.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <filesystem>
#include <unordered_map>

namespace bm {

namespace {
constexpr int AtlasSize = 2048;
constexpr int Padding = 1;

// Started on first use and never shut down, so faces freed by static fonts at exit still have
// their library. FromFiles tests the handle for null before it opens a face.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) Log::Error("Font: FreeType did not start");
        return l;
    }();
    return lib;
}
} // namespace

// ---- atlas ------------------------------------------------------------------

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : texture(std::make_unique<Texture>()) {
    texture->name = "GlyphAtlas";
    texture->smooth = true;
    Clear();
    // Clear has just moved the counter to 2. Any value but the 0 a font starts with makes that
    // font's first GetGlyph sync with the atlas.
    generation = 1;
}

void GlyphAtlas::Clear() {
    texture->Resize(AtlasSize, AtlasSize);
    // White RGB everywhere, so that filtering at glyph edges never darkens.
    for (size_t i = 0; i < texture->pixels.size(); i += 4)
        texture->pixels[i] = texture->pixels[i + 1] = texture->pixels[i + 2] = 255;
    // WhiteTexels names the inner 2 x 2 of this opaque block, so filtering there reads white on
    // all sides. The first shelf starts past it, at x 5.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) texture->pixels[(static_cast<size_t>(y) * AtlasSize + x) * 4 + 3] = 255;
    shelfX = 4 + Padding;
    shelfY = 0;
    shelfHeight = 4;
    generation++;
}

// Packs on shelves: bitmaps go left to right, and a full row opens a new one below its tallest
// bitmap. In a fresh atlas a 20 x 30 bitmap lands at (5, 0), shelfX becomes 26, and the next row
// starts at y 31. On false, out is untouched and clearing is left to the caller.
bool GlyphAtlas::Reserve(int w, int h, Rect& out) {
    if (w + 2 * Padding > AtlasSize || h + 2 * Padding > AtlasSize) return false;
    if (shelfX + w + Padding > AtlasSize) {
        shelfY += shelfHeight + Padding;
        shelfX = Padding;
        shelfHeight = 0;
    }
    if (shelfY + h + Padding > AtlasSize) return false;
    out = {static_cast<float>(shelfX), static_cast<float>(shelfY), static_cast<float>(w), static_cast<float>(h)};
    shelfX += w + Padding;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

// ---- font -------------------------------------------------------------------

struct Font::Impl {
    std::vector<FT_Face> faces;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::unordered_map<uint64_t, float> advances;
    uint64_t generation = 0;
    int currentSize = -1;
    std::vector<int> faceSize;

    // Code point in the top 32 bits, then 16 for the size, 15 for the outline and 1 for bold: 'A'
    // at 40 px, bold, outline 2 gives 0x4100280005. Sizes are clamped to 1000 beforehand, so they
    // fit.
    static uint64_t Key(uint32_t cp, int px, bool bold, int outline) {
        return (static_cast<uint64_t>(cp) << 32) | (static_cast<uint64_t>(px & 0xFFFF) << 16) |
               (static_cast<uint64_t>(outline & 0x7FFF) << 1) | (bold ? 1u : 0u);
    }
    void SetSize(size_t face, int px) {
        if (faceSize[face] == px) return;
        FT_Set_Pixel_Sizes(faces[face], 0, static_cast<FT_UInt>(px));
        faceSize[face] = px;
    }
    // Index 0 is FreeType's missing-glyph shape, so a code point no face has is measured and drawn
    // with that shape of the first face.
    size_t FaceOf(uint32_t cp, FT_UInt& index) {
        for (size_t i = 0; i < faces.size(); i++) {
            index = FT_Get_Char_Index(faces[i], cp);
            if (index) return i;
        }
        index = 0;
        return 0;
    }
    float Advance(uint32_t cp, int px, bool bold) {
        FT_UInt index = 0;
        size_t face = FaceOf(cp, index);
        SetSize(face, px);
        if (FT_Load_Glyph(faces[face], index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT)) return 0;
        // FreeType gives advances in 64ths of a pixel. The bold extra must stay equal to the one
        // in Render, or measured lines would not match the glyphs; at 88 px it is 2 pixels.
        return static_cast<float>(faces[face]->glyph->advance.x) / 64.f + (bold ? std::max(0.5f, px / 44.f) : 0.f);
    }
    Glyph Render(uint32_t cp, int px, bool bold, int outline) {
        Glyph g;
        size_t face = 0;
        FT_UInt index = 0;
        for (size_t i = 0; i < faces.size() && !index; i++) {
            index = FT_Get_Char_Index(faces[i], cp);
            if (index) face = i;
        }
        g.found = index != 0;
        SetSize(face, px);
        FT_Face f = faces[face];
        if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT)) return g;
        if (bold && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&f->glyph->outline, std::max<FT_Pos>(32, px * 64 / 22));
        g.advance = static_cast<float>(f->glyph->advance.x) / 64.f + (bold ? std::max(0.5f, px / 44.f) : 0.f);
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(f->glyph, &glyph)) return g;
        if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Stroker stroker = nullptr;
            FT_Stroker_New(Library(), &stroker);
            FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Replaces the glyph with its outer border, grown by the outline width; the layout
            // draws it beneath the normal glyph.
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
        // On success the glyph is swapped for a bitmap glyph and the old one freed, on failure it
        // stays as it was; either way one FT_Done_Glyph below releases it.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
            const FT_Bitmap& bm = bg->bitmap;
            int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
            if (w > 0 && h > 0) {
                auto& atlas = GlyphAtlas::Get();
                Rect at;
                if (!atlas.Reserve(w, h, at)) {
                    atlas.Clear();
                    // The cached coordinates died with the atlas. Taking over the new generation
                    // here keeps the next GetGlyph from dropping the glyph about to be stored.
                    glyphs.clear();
                    generation = atlas.Generation();
                    if (!atlas.Reserve(w, h, at)) {
                        FT_Done_Glyph(glyph);
                        return g;
                    }
                }
                Texture& t = atlas.GetTexture();
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++)
                        t.pixels[(static_cast<size_t>(at.y + y) * t.width + static_cast<size_t>(at.x + x)) * 4 + 3] =
                            bm.buffer[y * bm.pitch + x];
                t.MarkChanged();
                g.texels = at;
                g.size = {w, h};
                // FreeType's top is the height of the bitmap's upper edge above the baseline: top
                // 10 with 14 rows puts the lower edge at -4.
                g.offset = {static_cast<float>(bg->left), static_cast<float>(bg->top - h)};
            }
        }
        FT_Done_Glyph(glyph);
        return g;
    }
};

Font::~Font() {
    if (impl)
        for (FT_Face f : impl->faces) FT_Done_Face(f);
}

std::unique_ptr<Font> Font::FromFiles(const std::vector<std::string>& files) {
    std::unique_ptr<Font> font(new Font());
    font->impl = std::make_unique<Impl>();
    for (auto& file : files) {
        FT_Face face = nullptr;
        if (!Library() || FT_New_Face(Library(), file.c_str(), 0, &face)) {
            Log::Warning("Font: cannot open " + file);
            continue;
        }
        font->impl->faces.push_back(face);
        font->impl->faceSize.push_back(-1);
    }
    if (font->impl->faces.empty()) return nullptr;
    font->name = std::filesystem::path(files.front()).stem().string();
    return font;
}

Font& Font::Default() {
    static std::unique_ptr<Font> font = [] {
        auto f = FromFiles({"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"});
        if (!f) throw std::runtime_error("no font could be opened: install fonts-quicksand and fonts-dejavu-core");
        f->path = "Fonts/Default";
        return f;
    }();
    return *font;
}

// The reference points into the cache: adding glyphs does not move it, but an atlas clear destroys
// it, so copy the glyph if another GetGlyph may come before its last use.
const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize, bool bold, int outlinePixels) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    if (impl->generation != GlyphAtlas::Get().Generation()) {
        impl->glyphs.clear();
        impl->generation = GlyphAtlas::Get().Generation();
    }
    uint64_t key = Impl::Key(codepoint, pixelSize, bold, outlinePixels);
    auto it = impl->glyphs.find(key);
    if (it != impl->glyphs.end()) return it->second;
    Glyph g = impl->Render(codepoint, pixelSize, bold, outlinePixels);
    return impl->glyphs[key] = g;
}

// Kept apart from the glyphs because advances do not depend on the atlas and outlive its clearing.
float Font::Advance(uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    uint64_t key = Impl::Key(codepoint, pixelSize, bold, 0);
    auto it = impl->advances.find(key);
    if (it != impl->advances.end()) return it->second;
    return impl->advances[key] = impl->Advance(codepoint, pixelSize, bold);
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    impl->SetSize(0, pixelSize);
    const FT_Size_Metrics& m = impl->faces[0]->size->metrics;
    FontMetrics out;
    out.ascender = static_cast<float>(m.ascender) / 64.f;
    out.descender = -static_cast<float>(m.descender) / 64.f;
    out.lineHeight = static_cast<float>(m.height) / 64.f;
    return out;
}

bool Font::Has(uint32_t codepoint) {
    for (FT_Face f : impl->faces)
        if (FT_Get_Char_Index(f, codepoint)) return true;
    return false;
}

} // namespace bm
