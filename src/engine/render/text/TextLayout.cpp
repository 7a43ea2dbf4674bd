/*
 * Breaks styled text into lines, fits its size to the box and places one textured quad per visible
 * glyph or sprite. Build parses the markup and has Layouter::Run call Break, which measures with
 * advances alone and may run many times during best fit; Place then fetches the glyphs for the
 * final size. Measure stops before Place and so leaves the atlas alone. Coordinates are in layout
 * units with y up and the box's lower left at the origin. Because fetching a glyph can clear the
 * shared atlas, Build compares its generation before and after and places again if it moved.
 */
#include "engine/render/text/TextLayout.h"

#include <cmath>

namespace bm {

namespace {
// x counts from the start of the line, and k is layout units per raster pixel. ch points into the
// parsed text, which must outlive the lines.
struct Item {
    const StyledChar* ch = nullptr;
    float x = 0, advance = 0, size = 0, k = 1;
    int px = 1;
    Glyph glyph;
    bool space = false;
};
struct Line {
    std::vector<Item> items;
    float width = 0;
    float ascender = 0, descender = 0, height = 0;
};

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct Layouter {
    const TextSettings& s;
    Font& font;
    const RichText& rich;

    float SizeOf(const StyledChar& c, float factor) const { return c.style.size * factor * (c.style.sup ? 0.6f : 1.f); }
    // Glyphs come in whole pixel sizes, and k makes up for the rounding: 10.3 units at 2 pixels
    // per unit is rasterised at 21 px and scaled by 10.3 / 21.
    int PixelsOf(float size) const {
        return std::clamp(static_cast<int>(std::lround(size * s.pixelsPerUnit)), 1, 1000);
    }

    // Greedy wrapping. With letters 10 wide, a space of 5 and a box of 40, "aa bb" overflows at
    // the last b (35 + 10); lastBreak is 3, so the first b moves to a new line, shifts from 25 to
    // 0, and the last lands at 10. With no space to break at, the line breaks right before the
    // character.
    std::vector<Line> Break(float factor, float& widest) {
        std::vector<Line> lines(1);
        int lastBreak = -1; // items of the current line before this index stay when wrapping
        float boxW = s.box.x;
        auto finish = [&](Line& l) {
            l.width = 0;
            // Trailing spaces do not count, so they shift neither centred nor right-aligned lines.
            for (auto& it : l.items)
                if (!it.space) l.width = std::max(l.width, it.x + it.advance);
        };
        for (const StyledChar& c : rich.chars) {
            if (c.codepoint == '\n' && c.sprite < 0) {
                lines.emplace_back();
                lastBreak = -1;
                continue;
            }
            if (c.sprite < 0 && c.codepoint < 0x20 && c.codepoint != '\t') continue; // carriage returns and the like
            Item it;
            it.ch = &c;
            it.size = SizeOf(c, factor);
            it.px = PixelsOf(it.size);
            it.k = it.size / static_cast<float>(it.px);
            it.space = c.sprite < 0 && IsSpace(c.codepoint);
            if (c.sprite >= 0) {
                float aspect = 1;
                if (s.sprites && c.sprite < static_cast<int>(s.sprites->sprites.size()))
                    if (Sprite* sp = s.sprites->sprites[c.sprite].Get()) {
                        Rect t = sp->Texels();
                        if (t.height > 0) aspect = t.width / t.height;
                    }
                // Leaves 0.04 of the size free on each side, which Place takes off again: at size
                // 40 a square sprite advances 45.2 and is drawn 42 wide.
                it.advance = it.size * 1.05f * aspect + it.size * 0.08f;
            } else {
                // Measuring only: glyphs are rasterised once the size is settled.
                it.advance = font.Advance(c.codepoint == '\t' ? ' ' : c.codepoint, it.px, c.style.bold) * it.k *
                             (c.codepoint == '\t' ? 4.f : 1.f);
            }
            Line* line = &lines.back();
            float x = line->items.empty() ? 0 : line->items.back().x + line->items.back().advance;
            // Spaces hang over the edge instead of wrapping, and the first item of a line stays
            // even if it is wider than the box. The 0.01 absorbs rounding errors.
            if (s.wrap && boxW > 0 && !it.space && !line->items.empty() && x + it.advance > boxW + 0.01f) {
                Line next;
                if (lastBreak > 0 && lastBreak < static_cast<int>(line->items.size())) {
                    next.items.assign(line->items.begin() + lastBreak, line->items.end());
                    line->items.resize(lastBreak);
                }
                float shift = next.items.empty() ? 0 : next.items.front().x;
                for (auto& n : next.items) n.x -= shift;
                lines.push_back(std::move(next));
                // push_back may have moved the lines in memory, so the pointer is taken anew.
                line = &lines.back();
                lastBreak = -1;
                x = line->items.empty() ? 0 : line->items.back().x + line->items.back().advance;
            }
            it.x = x;
            line->items.push_back(it);
            if (it.space) lastBreak = static_cast<int>(line->items.size());
        }
        widest = 0;
        float baseSize = s.size * factor;
        for (auto& l : lines) {
            finish(l);
            widest = std::max(widest, l.width);
            float lh = 0;
            // A blank line has no items to measure and takes the height of the base size.
            if (l.items.empty()) {
                int px = PixelsOf(baseSize);
                FontMetrics m = font.Metrics(px);
                float k = baseSize / static_cast<float>(px);
                l.ascender = m.ascender * k;
                l.descender = m.descender * k;
                lh = m.lineHeight * k;
            }
            for (auto& it : l.items) {
                FontMetrics m = font.Metrics(it.px);
                // The raise counts towards the line, so a superscript cannot run into the line
                // above: at size 40 it is set at 24 and raised by 18.
                float up = it.ch->style.sup ? it.size * 0.75f : 0.f;
                l.ascender = std::max(l.ascender, m.ascender * it.k + up);
                l.descender = std::max(l.descender, m.descender * it.k);
                lh = std::max(lh, m.lineHeight * it.k + up);
            }
            l.height = lh * s.lineSpacing;
        }
        return lines;
    }

    TextLayout Place(std::vector<Line>& lines, float widest, float factor) {
        TextLayout out;
        out.usedSize = s.size * factor;
        float total = 0;
        for (auto& l : lines) total += l.height;
        out.preferred = {widest, total};
        float boxW = s.box.x > 0 ? s.box.x : widest;
        // Alignment counts row by row from the top left: 5 is h 2, v 1, meaning right and middle.
        // With a box 100 high and 60 of text, top becomes 100, 80 or 60 for v 0, 1 or 2.
        int h = static_cast<int>(s.alignment) % 3, v = static_cast<int>(s.alignment) / 3;
        float top = v == 0 ? s.box.y : v == 1 ? (s.box.y + total) / 2 : total;
        out.fits = (s.box.y <= 0 || total <= s.box.y + 0.01f) && (s.box.x <= 0 || widest <= s.box.x + 0.01f);
        Texture& atlasTex = GlyphAtlas::Get().GetTexture();
        Vec2 atlasSize{atlasTex.width, atlasTex.height};
        Ref<Texture> atlas(&atlasTex);
        int outlinePx =
            s.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(s.outlineWidth * s.pixelsPerUnit))) : 0;
        bool shadow = s.shadowOffset != Vec2(0) && s.shadowColor.a > 0;
        // Kept apart and joined in this order at the end, so that no shadow or outline covers the
        // fill of a neighbouring glyph.
        std::vector<GlyphQuad> shadows, outlines, fills;
        float y = top;
        float minX = 1e30f, maxX = -1e30f;
        for (auto& l : lines) {
            // Centres ascender plus descender in the line height: from y 100 with height 50,
            // ascender 30 and descender 10, the baseline is 65 and the text spans 55 to 95, with 5
            // free above and below.
            float baseline = y - (l.height + l.ascender - l.descender) / 2;
            y -= l.height;
            float left = h == 0 ? 0 : h == 1 ? (boxW - l.width) / 2 : boxW - l.width;
            out.lines.push_back({baseline, left, l.width, l.ascender, l.descender});
            minX = std::min(minX, left);
            maxX = std::max(maxX, left + l.width);
            for (auto& it : l.items) {
                const StyledChar& c = *it.ch;
                float raise = c.style.sup ? it.size * 0.75f : 0.f;
                float x = left + it.x;
                if (c.style.link >= 0) {
                    auto id = rich.links[c.style.link];
                    // Neighbouring characters with the same id share one entry, with a rectangle
                    // for each. This runs before spaces and sprites are sorted out, so those are
                    // part of the link too.
                    if (out.links.empty() || out.links.back().id != id) out.links.push_back({id, {}});
                    out.links.back().rects.push_back({x, baseline - l.descender, it.advance, l.ascender + l.descender});
                }
                if (c.sprite >= 0) {
                    Sprite* sp = s.sprites && c.sprite < static_cast<int>(s.sprites->sprites.size())
                                     ? s.sprites->sprites[c.sprite].Get()
                                     : nullptr;
                    Texture* t = sp ? sp->texture.Get() : nullptr;
                    // A missing sprite draws nothing, but the room Break gave it stays.
                    if (!t || t->width <= 0 || t->height <= 0) continue;
                    Rect r = sp->Texels();
                    GlyphQuad q;
                    q.min = {x + it.size * 0.04f, baseline + raise - it.size * 0.15f};
                    q.max = q.min + Vec2(it.advance - it.size * 0.08f, it.size * 1.05f);
                    q.uvMin = {r.x / t->width, r.y / t->height};
                    q.uvMax = {(r.x + r.width) / t->width, (r.y + r.height) / t->height};
                    // Sprites keep their own colours and take just the opacity of the text.
                    q.color = Color::White().WithAlpha(c.style.color.a);
                    q.texture = Ref<Texture>(t);
                    fills.push_back(q);
                    continue;
                }
                auto quadOf = [&](const Glyph& g, Vec2 shift, Color color) {
                    GlyphQuad q;
                    q.min = Vec2(x + g.offset.x * it.k, baseline + raise + g.offset.y * it.k) + shift;
                    q.max = q.min + g.size * it.k;
                    // Atlas rows run downwards while the quad's y runs up, so uvMin belongs to the
                    // quad's upper left corner; TextPass pairs them that way.
                    q.uvMin = Vec2(g.texels.x, g.texels.y) / atlasSize;
                    q.uvMax = Vec2(g.texels.x + g.texels.width, g.texels.y + g.texels.height) / atlasSize;
                    q.color = color;
                    q.texture = atlas;
                    return q;
                };
                if (it.space) continue;
                // A copy, because fetching the outline glyph below may clear the cache that holds
                // the original.
                it.glyph = font.GetGlyph(c.codepoint, it.px, c.style.bold);
                if (it.glyph.size.x <= 0) continue;
                if (shadow) {
                    // With an outline the shadow is cast by the wider outlined shape, or it would
                    // be partly hidden beneath it.
                    const Glyph& sg = outlinePx ? font.GetGlyph(c.codepoint, it.px, c.style.bold, outlinePx) : it.glyph;
                    shadows.push_back(
                        quadOf(sg, s.shadowOffset, s.shadowColor.WithAlpha(s.shadowColor.a * c.style.color.a)));
                }
                if (outlinePx) {
                    const Glyph& og = font.GetGlyph(c.codepoint, it.px, c.style.bold, outlinePx);
                    outlines.push_back(
                        quadOf(og, {0, 0}, s.outlineColor.WithAlpha(s.outlineColor.a * c.style.color.a)));
                }
                fills.push_back(quadOf(it.glyph, {0, 0}, c.style.color));
                // Also true where a tag names the very colour of the settings.
                fills.back().baseColor = c.style.color == s.color;
            }
        }
        out.quads = std::move(shadows);
        out.quads.insert(out.quads.end(), outlines.begin(), outlines.end());
        out.quads.insert(out.quads.end(), fills.begin(), fills.end());
        if (minX > maxX) minX = maxX = 0;
        out.bounds = {minX, top - total, maxX - minX, total};
        out.plain = rich.plain;
        return out;
    }

    // Every size is multiplied by one factor, so sizes set by tags shrink along with the base.
    // Without best fit the factor stays 1, and text too large for the box simply overflows.
    TextLayout Run(bool place) {
        float factor = 1;
        float widest = 0;
        std::vector<Line> lines;
        // Leaves the lines and width of the size it tried in the outer variables, whether or not
        // they fit.
        auto fitsAt = [&](float f) {
            lines = Break(f, widest);
            float total = 0;
            for (auto& l : lines) total += l.height;
            return (s.box.y <= 0 || total <= s.box.y + 0.01f) && (s.box.x <= 0 || widest <= s.box.x + 0.01f);
        };
        if (s.bestFit && s.size > 0) {
            float hi = s.maxSize > 0 ? s.maxSize : s.size;
            float lo = std::min(s.minSize > 0 ? s.minSize : 1.f, hi);
            if (!fitsAt(hi / s.size)) {
                // Largest whole size that fits, or the minimum when none does.
                int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi)) - 1;
                float best = lo;
                // Binary search, which takes it that a size below a fitting one fits too. From 10
                // to 39 with 28 the largest that fits, it tries 24, 32, 28, 30 and 29.
                while (a <= b) {
                    int mid = (a + b) / 2;
                    if (fitsAt(mid / s.size)) {
                        best = static_cast<float>(mid);
                        a = mid + 1;
                    } else {
                        b = mid - 1;
                    }
                }
                factor = best / s.size;
                // The last size tried need not be the best one (29 in that run), so the lines are
                // broken again for the chosen size.
                fitsAt(factor);
            } else {
                factor = hi / s.size;
            }
        } else {
            lines = Break(1, widest);
        }
        if (!place) {
            TextLayout out;
            float total = 0;
            for (auto& l : lines) total += l.height;
            out.preferred = {widest, total};
            out.usedSize = s.size * factor;
            return out;
        }
        return Place(lines, widest, factor);
    }
};

TextLayout BuildOnce(const RichText& rich, const TextSettings& s, bool place) {
    Font& font = s.font ? *s.font : Font::Default();
    Layouter e{s, font, rich};
    return e.Run(place);
}
} // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& s) {
    CharStyle base{s.color, s.size, false, false, -1};
    RichText rich = ParseRichText(text, base, s.rich);
    auto& atlas = GlyphAtlas::Get();
    uint64_t before = atlas.Generation();
    TextLayout out = BuildOnce(rich, s, true);
    // The atlas was cleared halfway: glyphs from before are gone, so lay out again.
    if (atlas.Generation() != before) out = BuildOnce(rich, s, true);
    // Read after a possible second pass, so it names the generation the quads belong to; whoever
    // keeps the layout can tell from it when the coordinates are stale.
    out.atlasGeneration = atlas.Generation();
    return out;
}

// The size after wrapping to the box and, with best fit, after shrinking.
Vec2 TextLayout::Measure(std::string_view text, const TextSettings& s) {
    CharStyle base{s.color, s.size, false, false, -1};
    RichText rich = ParseRichText(text, base, s.rich);
    return BuildOnce(rich, s, false).preferred;
}

// The point must be in the layout's own coordinates. The first rectangle that contains it wins,
// and an empty string means no link was hit.
std::string TextLayout::LinkAt(Vec2 point) const {
    for (auto& l : links)
        for (auto& r : l.rects)
            if (r.Contains(point)) return l.id;
    return "";
}

} // namespace bm
