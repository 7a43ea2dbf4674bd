#pragma once
// A label: rich text laid out in its rectangle at the pixel size it is seen
// at. The layout is kept until text, settings, size or the glyph atlas change.
#include "engine/render/text/TextLayout.h"
#include "engine/widgets/Graphic.h"

namespace bm {

class Text : public Graphic {
public:
    std::string text;
    Ref<Font> font; // the game face when absent
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = true;
    bool wrap = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 0; // best fit starts here; fontSize when 0
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{0};
    Color shadowColor{0, 0, 0, 0.5f};
    Ref<SpriteSet> sprites;

    static void Describe(Fields<Text>& f) {
        f.Inherit<Graphic>();
        f("text", &Text::text)("font", &Text::font)("fontSize", &Text::fontSize)("alignment", &Text::alignment);
        f("lineSpacing", &Text::lineSpacing)("richText", &Text::richText)("wrap", &Text::wrap);
        f("bestFit", &Text::bestFit)("minSize", &Text::minSize)("maxSize", &Text::maxSize);
        f("outlineWidth", &Text::outlineWidth)("outlineColor", &Text::outlineColor);
        f("shadowOffset", &Text::shadowOffset)("shadowColor", &Text::shadowColor)("sprites", &Text::sprites);
    }

    /// A text-entry caret after the last character; set by the field that edits it.
    bool showCaret = false;

    void SetText(std::string t) { text = std::move(t); }
    /// The text as drawn, tags removed.
    std::string VisibleText() const;
    /// The layout for the current rectangle and screen scale.
    const TextLayout& Layout();
    /// Width and height the text needs, unwrapped unless a width is given.
    Vec2 PreferredSize(float width = 0);
    /// The link id under a screen point, or "".
    std::string LinkAt(Vec2 screen);
    /// The size chosen by best fit (fontSize otherwise).
    float UsedSize() { return Layout().usedSize; }

    void Populate(UiMesh& mesh, const Rect& rect) override;

private:
    TextSettings Settings(Vec2 box, float pixelsPerUnit) const;
    /// Screen pixels per layout unit, in steps while the label is being scaled.
    float PixelsPerUnit() const;
    /// Everything a layout depends on but the colour and the text itself,
    /// to tell when to redo it; the text is compared where it stands.
    struct Key {
        const Font* font = nullptr;
        const SpriteSet* sprites = nullptr;
        float fontSize = 0, lineSpacing = 0, minSize = 0, maxSize = 0, outlineWidth = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = false, wrap = false, bestFit = false;
        Color outlineColor, shadowColor;
        Vec2 shadowOffset{0}, box{0};
        float ppu = 0;
        uint64_t atlas = 0;
        bool operator==(const Key&) const = default;
    };
    TextLayout cache;
    std::string cachedText;
    Key cachedKey;
    bool cached = false;
};

} // namespace bm
