/*
 * Builds a label's glyph layout at the resolution it appears at and turns it into quads. Layout is
 * the shared entry: drawing, link lookup and the used size all go through its cache, which is
 * rebuilt when the key or the text differs. Colour and state tint are applied in Populate instead,
 * so changing them costs no new layout. PreferredSize measures separately and leaves the cache
 * alone.
 */
#include "engine/widgets/Text.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiKind.h"

namespace bm {

TextSettings Text::Settings(Vec2 box, float ppu) const {
    TextSettings s;
    s.font = font.Get();
    s.size = fontSize;
    s.color = Color::White(); // the label's colour is laid over at drawing time
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.box = box;
    s.wrap = wrap;
    s.rich = richText;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.pixelsPerUnit = ppu;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.shadowOffset = shadowOffset;
    s.shadowColor = shadowColor;
    s.sprites = sprites.Get();
    return s;
}

std::string Text::VisibleText() const { return richText ? StripTags(text) : text; }

const TextLayout& Text::Layout() {
    Rect r = LocalRect();
    float ppu = PixelsPerUnit();
    // Values are matched to Key's fields by position, so both orders must change together; swapped
    // neighbours of one type would still compile. The atlas generation is read before building, so
    // if it moves during the build the next call lays out again.
    const Key key{font.Get(),
                  sprites.Get(),
                  fontSize,
                  lineSpacing,
                  minSize,
                  maxSize,
                  outlineWidth,
                  alignment,
                  richText,
                  wrap,
                  bestFit,
                  outlineColor,
                  shadowColor,
                  shadowOffset,
                  {r.width, r.height},
                  ppu,
                  GlyphAtlas::Get().Generation()};
    if (!cached || !(key == cachedKey) || text != cachedText) {
        cache = TextLayout::Build(text, Settings({r.width, r.height}, ppu));
        cachedKey = key;
        cachedText = text;
        cached = true;
    }
    return cache;
}

float Text::PixelsPerUnit() const {
    float canvasScale = 1;
    for (const Object* o = &GetObject(); o; o = o->Parent())
        if (auto* c = ui::Find<Canvas>(*o)) {
            canvasScale = c->ScaleFactor();
            break;
        }
    float lossy = std::abs(GetTransform().LossyScale().x);
    // A label scaled to nearly nothing falls back to the canvas scale, which keeps zero out of the
    // logarithm below.
    if (!std::isfinite(lossy) || lossy < 1e-3f || canvasScale <= 0) return std::max(canvasScale, 1e-3f);
    // A label that is being scaled (a punch, a pop) keeps a few glyph sizes
    // rather than a new one every frame; at rest it is exact.
    float rel = lossy / canvasScale;
    // Rounds to quarter powers of two: 1.3 has a log2 of about 0.38, which rounds to 0.5 and gives
    // about 1.41.
    if (std::abs(rel - 1) > 1e-3f) rel = std::exp2(std::round(std::log2(rel) * 4) / 4);
    return canvasScale * rel;
}

Vec2 Text::PreferredSize(float width) {
    TextSettings s = Settings({width, 0}, PixelsPerUnit());
    // Best fit is turned off so the text is measured at fontSize.
    s.bestFit = false;
    s.wrap = width > 0 && wrap;
    return TextLayout::Measure(text, s);
}

std::string Text::LinkAt(Vec2 screen) {
    auto* rt = Get<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return "";
    Rect r = LocalRect();
    // Layout coordinates start at the rectangle's lower left corner, the same offset Populate adds
    // when drawing.
    return Layout().LinkAt(local - r.Min());
}

void Text::Populate(UiMesh& mesh, const Rect& rect) {
    const TextLayout& l = Layout();
    Color full = color * stateTint;
    // Quads not marked baseColor keep their own colour and take only the label's transparency.
    Color alphaOnly = Color::White().WithAlpha(full.a);
    for (const GlyphQuad& q : l.quads)
        mesh.Quad(q.texture.Get(), q.min + rect.Min(), q.max + rect.Min(), q.uvMin, q.uvMax,
                  q.color * (q.baseColor ? full : alphaOnly));
    if (showCaret) {
        float x = 0, base = 0, up = fontSize * 0.8f, down = fontSize * 0.2f;
        if (!l.lines.empty()) {
            const TextLine& last = l.lines.back();
            x = last.left + last.width;
            base = last.baseline;
            up = last.ascender;
            down = last.descender;
        } else {
            // With no line to follow, the caret is placed by alignment, read as column and row. At
            // font size 40 in a height of 100, the middle row gives a baseline of 38, so the caret
            // runs from 30 to 70.
            int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
            x = h == 0 ? 0 : h == 1 ? rect.width / 2 : rect.width;
            base = v == 0 ? rect.height - up : v == 1 ? (rect.height - up + down) / 2 : down;
        }
        auto& atlas = GlyphAtlas::Get();
        Rect w = atlas.WhiteTexels();
        Vec2 uv = Vec2(w.x + 1, w.y + 1) / Vec2(atlas.GetTexture().width, atlas.GetTexture().height);
        Vec2 at = rect.Min() + Vec2(x + fontSize * 0.04f, base - down);
        // Both corners share one texture coordinate inside the white texels, so the quad is a
        // solid colour.
        mesh.Quad(&atlas.GetTexture(), at, at + Vec2(std::max(2.f, fontSize * 0.06f), up + down), uv, uv, full);
    }
}

} // namespace bm
