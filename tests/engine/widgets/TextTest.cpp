/*
 * Checks text from markup to screen: parsing tags into styled characters, breaking and aligning
 * lines, choosing a size, and producing glyph quads, links and inline sprites. The parser and
 * layout tests call ParseRichText and TextLayout directly and need no scene. The label test at the
 * end of the widget path runs frames and reads the drawing list. Layout coordinates have y up, so
 * later lines have smaller baselines.
 */
#include "WidgetFixture.h"
#include "engine/core/Encoding.h"

#include "engine/render/text/TextLayout.h"
#include "engine/widgets/Text.h"

using namespace bm;

TEST(RichText, TagsAreCaseInsensitiveAndMalformedOnesStayLiteral) {
    struct Case {
        const char* markup;
        const char* plain;
    };
    // A tag that cannot be read stays in the text, whether its name is unknown, its value is bad
    // or its bracket never closes. A closing tag of a known kind vanishes even without a matching
    // opening one, as the colour case shows. A sprite leaves no character behind, so the spaces on
    // both sides of it remain.
    Case cases[] = {
        {"a<br>b<BR>c<Br/>d", "a\nb\nc\nd"},
        {"<B>bold</b> <COLOR=#FF0000>red</Color>", "bold red"},
        {"x<sup>2</SUP> <size=20>s</size><size=50%>h</size>", "x2 sh"},
        {"<link=terms>Terms</link> and <LINK=\"privacy\">Privacy</LINK>", "Terms and Privacy"},
        {"coin <sprite index=3> gem <SPRITE=1>", "coin  gem "},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<color=nothex>x</color>", "<color=nothex>x"},
        {"<i>plain</i> <size=-3>", "<i>plain</i> <size=-3>"},
        {"unclosed <b", "unclosed <b"},
        {"it\xE2\x80\x99s", "it\xE2\x80\x99s"},
    };
    for (auto& c : cases) EXPECT_EQ(StripTags(c.markup), c.plain) << c.markup;
}

TEST(RichText, StylesNestAndClose) {
    CharStyle base;
    base.size = 40;
    RichText r =
        ParseRichText("<b>a<color=#00FF00>b<size=20>c</size>d</color></b>e<link=x>f</link><sprite index=2>", base);
    // The characters are a, b, c, d, e, f and the sprite, which takes a place of its own at index
    // 6.
    ASSERT_EQ(r.chars.size(), 7u);
    EXPECT_TRUE(r.chars[0].style.bold);
    EXPECT_EQ(r.chars[1].style.color, Color(0, 1, 0, 1));
    EXPECT_EQ(r.chars[2].style.size, 20);
    // Closing the size returns to the base's 40 while the colour around it stays in force.
    EXPECT_EQ(r.chars[3].style.size, 40);
    EXPECT_EQ(r.chars[3].style.color, Color(0, 1, 0, 1));
    EXPECT_FALSE(r.chars[4].style.bold);
    EXPECT_EQ(r.chars[4].style.color, Color::White());
    ASSERT_EQ(r.links.size(), 1u);
    // A character's style holds an index into the list of links, and -1 stands for no link.
    EXPECT_EQ(r.links[r.chars[5].style.link], "x");
    EXPECT_EQ(r.chars[6].sprite, 2);
    EXPECT_EQ(r.chars[6].style.link, -1);
    // With rich text off every character is literal.
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false).plain, "<b>x</b>");
}

TEST(RichText, Utf16LengthCountsSurrogatePairs) {
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xC3\xA9t\xC3\xA9"), 3u); // é t é: 5 bytes
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80!"), 3u); // an emoji takes two units
    // The literal is split because a hex escape takes every hex digit after it, so the a would
    // otherwise become part of the number.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "a")
                  .front(),
              0xFFFDu); // a bad byte reads as the replacement
}

TEST(TextLayout, WrapsAtWordsWithinTheBox) {
    TextSettings s;
    s.size = 40;
    s.box = {300, 0};
    TextLayout l = TextLayout::Build("the quick brown fox jumps over the lazy dog", s);
    ASSERT_GT(l.lines.size(), 2u);
    // The small excess allows for rounding in the summed widths.
    for (auto& line : l.lines) EXPECT_LE(line.width, 300.01f);
    for (size_t i = 1; i < l.lines.size(); i++) EXPECT_LT(l.lines[i].baseline, l.lines[i - 1].baseline);
    // No wrapping: one line as wide as the text needs.
    s.wrap = false;
    TextLayout one = TextLayout::Build("the quick brown fox jumps over the lazy dog", s);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.preferred.x, 300);
    // With wrapping off, the line is wider than the 300 of the box, and that alone is enough for
    // the text not to fit.
    EXPECT_FALSE(one.fits);
    // Windows line ends break once and draw nothing of their own.
    TextLayout crlf = TextLayout::Build("a\r\nb", s);
    EXPECT_EQ(crlf.lines.size(), 2u);
    EXPECT_EQ(crlf.quads.size(), 2u);
    // A word longer than the box is broken rather than lost.
    s.wrap = true;
    s.box = {60, 0};
    TextLayout longWord = TextLayout::Build("abcdefghij", s);
    EXPECT_GT(longWord.lines.size(), 1u);
}

TEST(TextLayout, AlignmentAndLineSpacingMoveTheLines) {
    TextSettings s;
    s.size = 40;
    s.box = {400, 300};
    s.wrap = false;
    // Sets the alignment in the shared settings and returns a copy of the first line. The last
    // call's alignment stays behind, which is why it is set again before the line spacing check.
    auto left = [&](TextAnchor a) {
        s.alignment = a;
        return TextLayout::Build("Hi", s).lines[0];
    };
    TextLine ul = left(TextAnchor::UpperLeft), mc = left(TextAnchor::MiddleCenter), lr = left(TextAnchor::LowerRight);
    EXPECT_EQ(ul.left, 0);
    EXPECT_NEAR(mc.left, (400 - mc.width) / 2, 1e-3f);
    EXPECT_NEAR(lr.left, 400 - lr.width, 1e-3f);
    EXPECT_GT(ul.baseline, mc.baseline);
    EXPECT_GT(mc.baseline, lr.baseline);
    // The descender is a distance below the baseline, so the text's lowest point must not fall
    // under the box's bottom at 0.
    EXPECT_GT(lr.baseline - lr.descender, -0.01f);
    s.alignment = TextAnchor::UpperLeft;
    float h1 = TextLayout::Measure("a\nb", s).y;
    s.lineSpacing = 2;
    // Spacing scales the height of every line, so two lines at spacing 2 take twice the height and
    // not just a larger gap.
    EXPECT_NEAR(TextLayout::Measure("a\nb", s).y, 2 * h1, 0.01f);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.size = 80;
    s.box = {400, 100};
    s.bestFit = true;
    s.minSize = 10;
    std::string text = "A fairly long sentence that cannot fit at eighty";
    TextLayout l = TextLayout::Build(text, s);
    EXPECT_TRUE(l.fits);
    EXPECT_LT(l.usedSize, 80);
    EXPECT_GE(l.usedSize, 10);
    // One size larger no longer fits.
    TextSettings bigger = s;
    // Best fit must be off here, or the layout would shrink the text again and hide that the
    // larger size is too big.
    bigger.bestFit = false;
    bigger.size = l.usedSize + 1;
    EXPECT_FALSE(TextLayout::Build(text, bigger).fits);
    // Short text keeps the size it was given.
    EXPECT_EQ(TextLayout::Build("Hi", s).usedSize, 80);
    // Nothing fits: the minimum.
    s.box = {400, 5};
    EXPECT_EQ(TextLayout::Build(text, s).usedSize, 10);
}

TEST(TextLayout, OutlineAndShadowDrawBeneathAndLinksHitTest) {
    TextSettings s;
    s.size = 40;
    s.wrap = false;
    TextLayout plain = TextLayout::Build("<link=a>ab</link> <link=b>cd</link>", s);
    // Four letters make four quads, and the space between the links makes none.
    ASSERT_EQ(plain.quads.size(), 4u);
    s.outlineWidth = 2;
    s.shadowOffset = {3, -3};
    TextLayout fancy = TextLayout::Build("<link=a>ab</link> <link=b>cd</link>", s);
    // Three layers of four glyphs: shadows at 0 to 3, outlines at 4 to 7, fills at 8 to 11. Quads
    // 4 and 8 are thus the same letter a in two layers.
    ASSERT_EQ(fancy.quads.size(), 12u);
    EXPECT_EQ(fancy.quads[0].color.r, s.shadowColor.r); // shadows first, fills last
    EXPECT_EQ(fancy.quads[11].color, s.color);
    // The outline glyph is larger than the fill.
    EXPECT_GT(fancy.quads[4].max.x - fancy.quads[4].min.x, fancy.quads[8].max.x - fancy.quads[8].min.x);
    ASSERT_EQ(plain.links.size(), 2u);
    Rect a = plain.links[0].rects[0], b = plain.links[1].rects[0];
    EXPECT_EQ(plain.LinkAt(a.Center()), "a");
    EXPECT_EQ(plain.LinkAt(b.Center()), "b");
    EXPECT_EQ(plain.LinkAt({-100, -100}), "");
}

TEST(TextLayout, GlyphsAreRasterisedAtTheSeenSize) {
    TextSettings s;
    s.size = 20;
    s.pixelsPerUnit = 1;
    TextLayout small = TextLayout::Build("H", s);
    s.pixelsPerUnit = 4;
    TextLayout big = TextLayout::Build("H", s);
    ASSERT_EQ(small.quads.size(), 1u);
    ASSERT_EQ(big.quads.size(), 1u);
    // Turns a quad's height in uv into texels, taking the glyph texture as 2048 high.
    auto texels = [](const GlyphQuad& q) { return (q.uvMax.y - q.uvMin.y) * 2048; };
    // Size 20 at 4 pixels per unit needs glyphs of 80 pixels instead of 20. The tolerance leaves
    // room for whole texel rounding, which the factor 4 enlarges.
    EXPECT_NEAR(texels(big.quads[0]), 4 * texels(small.quads[0]), 3);
    // Same size in layout units either way.
    EXPECT_NEAR(big.quads[0].max.y - big.quads[0].min.y, small.quads[0].max.y - small.quads[0].min.y, 0.6f);
    // The game face or its fallback covers names and the typographic apostrophe.
    EXPECT_TRUE(Font::Default().Has(0x2019));
    EXPECT_TRUE(Font::Default().Has(0x00E9));
    EXPECT_TRUE(Font::Default().Has(0x0416)); // Cyrillic, from the fallback
    EXPECT_TRUE(Font::Default().Has(0x4E2D)); // and Chinese, from the wide one
}

namespace {
class Labels : public test::WidgetFixture {};
} // namespace

TEST_F(Labels, LabelFollowsItsColourWithoutRelayoutAndHitsLinks) {
    Object& o = Element("Label", {0, 0}, {600, 100});
    auto* t = o.Add<Text>();
    t->text = "<link=terms>Terms</link> and <color=#FF0000>red</color>";
    t->wrap = false;
    Frames(1);
    const TextLayout* first = &t->Layout();
    size_t count = first->quads.size();
    t->color = Color(0, 0, 1, 0.5f);
    EXPECT_EQ(t->Layout().quads.size(), count);
    Frames(1);
    // The tagged red stays red; the rest takes the label's colour.
    bool sawBlue = false, sawRed = false;
    for (auto& v : UiOverlay::Current().vertices) {
        if (v.color.b == 1 && v.color.a == 0.5f) sawBlue = true;
        // The tag fixes the colour but not the opacity: tagged text still takes the label's alpha
        // of 0.5.
        if (v.color.r == 1 && v.color.b == 0 && v.color.a == 0.5f) sawRed = true;
    }
    EXPECT_TRUE(sawBlue);
    EXPECT_TRUE(sawRed);
    Rect link = t->Layout().links.at(0).rects.at(0);
    Rect r = t->LocalRect();
    // Link rectangles count from the lower left corner of the label's rectangle, so adding r.Min()
    // makes them relative to the pivot. The label sits at the canvas centre, which lets Screen
    // take the sum directly.
    Vec2 screen = Screen(link.Center() + r.Min());
    EXPECT_EQ(t->LinkAt(screen), "terms");
    // This point is still inside the label, 10 units from its right edge, but beyond the text.
    EXPECT_EQ(t->LinkAt(Screen({290, 0})), "");
    EXPECT_EQ(t->VisibleText(), "Terms and red");
}

TEST(TextLayout, InlineSpritesTakeTheirTextureAndAspect) {
    Texture tex;
    tex.Resize(64, 32);
    Sprite wide;
    wide.texture = Ref<Texture>(&tex);
    wide.region = {0, 0, 64, 32};
    SpriteSet set;
    set.sprites.push_back(Ref<Sprite>(&wide));
    TextSettings s;
    s.size = 40;
    s.wrap = false;
    s.sprites = &set;
    TextLayout l = TextLayout::Build("a<sprite index=0>b<sprite index=7>", s);
    const GlyphQuad* icon = nullptr;
    for (auto& q : l.quads)
        if (q.texture.Get() == &tex) icon = &q;
    ASSERT_NE(icon, nullptr);
    // The region is 64 x 32, so the icon must be twice as wide as high, whatever height the text
    // size gives it.
    EXPECT_NEAR((icon->max.x - icon->min.x) / (icon->max.y - icon->min.y), 2, 0.01f);
    EXPECT_EQ(l.quads.size(), 3u); // a, the icon, b; the unknown index draws nothing
    EXPECT_EQ(l.plain, "ab");
}
