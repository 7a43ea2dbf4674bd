#pragma once
// Rich-text markup. Tags are case-insensitive: <b>, <color=#RRGGBB[AA]>,
// <size=N> (units, or N%), <sup>, <br>, <sprite index=N>, <link=id>, each
// with its closing form where it has one. A malformed or unknown tag stays
// as literal text. Parsing gives styled code points and the plain text.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

struct CharStyle {
    Color color;
    float size = 40;
    bool bold = false;
    bool sup = false;
    int link = -1; // index into RichText::links
};

struct StyledChar {
    uint32_t codepoint = 0; // '\n' for a line break
    CharStyle style;
    int sprite = -1; // an inline sprite instead of a glyph
};

struct RichText {
    std::vector<StyledChar> chars;
    std::vector<std::string> links; // ids, by index
    std::string plain;              // the text as a reader sees it, tags removed
};

/// Parses markup when `rich`, else takes every character literally.
RichText ParseRichText(std::string_view text, const CharStyle& base, bool rich = true);
/// The plain text of some markup.
std::string StripTags(std::string_view text);

/// UTF-8 helpers: malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codepoint);

} // namespace bm
