#include "engine/widgets/Text.h"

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
    Vec3 scale = GetTransform().LossyScale();
    float ppu = std::abs(scale.x);
    if (!std::isfinite(ppu) || ppu < 1e-3f) ppu = 1;
    // Everything the layout depends on, in one comparable record.
    Node key = SaveFields(*this);
    key.Remove("color");
    key.Set("box", Node(static_cast<double>(r.width)));
    key.Set("boxH", Node(static_cast<double>(r.height)));
    key.Set("ppu", Node(static_cast<double>(ppu)));
    key.Set("atlas", Node(static_cast<int64_t>(GlyphAtlas::Get().Generation())));
    if (!(key == cachedKey)) {
        cache = TextLayout::Build(text, Settings({r.width, r.height}, ppu));
        cachedKey = std::move(key);
    }
    return cache;
}

Vec2 Text::PreferredSize(float width) {
    TextSettings s = Settings({width, 0}, std::max(1e-3f, std::abs(GetTransform().LossyScale().x)));
    s.bestFit = false;
    s.wrap = width > 0 && wrap;
    return TextLayout::Measure(text, s);
}

std::string Text::LinkAt(Vec2 screen) {
    auto* rt = Get<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return "";
    Rect r = LocalRect();
    return Layout().LinkAt(local - r.Min());
}

void Text::Populate(UiMesh& mesh, const Rect& rect) {
    const TextLayout& l = Layout();
    Color full = color * stateTint;
    Color alphaOnly = Color::White().WithAlpha(full.a);
    for (const GlyphQuad& q : l.quads)
        mesh.Quad(q.texture.Get(), q.min + rect.Min(), q.max + rect.Min(), q.uvMin, q.uvMax,
                  q.color * (q.baseColor ? full : alphaOnly));
}

} // namespace bm
