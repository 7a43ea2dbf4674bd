/*
 * Turns marked-up UTF-8 into styled code points plus the plain text. ParseRichText cuts the input
 * at each '<' and offers what may be a tag to Parser::Tag, which changes the open styles or emits
 * a line break or sprite; whatever Tag refuses is decoded and emitted as text. Emit stamps each
 * character with the style Current puts together at that moment, so a tag affects just what
 * follows it.
 */
#include "engine/render/text/RichText.h"

#include <cctype>
#include <cmath>

namespace bm {

// The lead byte tells how many continuation bytes follow and how many of its own bits count: E2 82
// AC starts with 2, then gives 0x82, then 0x20AC. A broken sequence yields one U+FFFD and skips a
// single byte, so decoding picks up again at the very next one: E2 41 reads as U+FFFD and 'A'.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            i++;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; k++) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            i++;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// Trims spaces first, then one matching pair of quotes, so spaces inside the quotes survive. A
// lone quote character is kept.
std::string Unquote(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}
// The whole text must be a finite number: "12px", "inf" and the empty string fail. Since out may
// be written even then, callers must go by the result.
bool ParseNumber(std::string_view v, float& out) {
    std::string t = Unquote(v);
    if (t.empty()) return false;
    try {
        size_t used = 0;
        out = std::stof(t, &used);
        return used == t.size() && std::isfinite(out);
    } catch (...) { return false; }
}

// Colours, sizes and links are stacks, so a closing tag brings back the enclosing value; bold and
// sup are depth counters. The links stack holds indices into out.links, which only grows, so
// indices already given to characters stay valid.
struct Parser {
    CharStyle base;
    RichText out;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<int> links;
    int bold = 0, sup = 0;

    CharStyle Current() const {
        CharStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        // Base bold wins: a closing tag cannot switch it off.
        s.bold = base.bold || bold > 0;
        s.sup = sup > 0;
        s.link = links.empty() ? -1 : links.back();
        return s;
    }
    void Emit(uint32_t cp, int sprite = -1) {
        out.chars.push_back({cp, Current(), sprite});
        // Sprites add nothing to the plain text, so positions in chars and plain may differ.
        if (sprite < 0) AppendUtf8(out.plain, cp);
    }
    /// Applies a tag (the text between < and >); false when it is no tag of ours.
    bool Tag(std::string_view body) {
        std::string lower = Lower(body);
        std::string_view name = lower, value;
        size_t eq = lower.find('=');
        size_t space = lower.find(' ');
        std::string_view rawValue;
        // Whichever of '=' and ' ' comes first ends the name: "sprite index=3" gives "sprite" with
        // value "index=3". Lowercasing keeps the length, so positions found in lower also hold in
        // body, whose value keeps its case for link ids.
        if (eq != std::string::npos && (space == std::string::npos || eq < space)) {
            name = std::string_view(lower).substr(0, eq);
            rawValue = body.substr(eq + 1);
        } else if (space != std::string::npos) {
            name = std::string_view(lower).substr(0, space);
            rawValue = body.substr(space + 1);
        }
        value = rawValue;
        if (name == "b" && value.empty()) return bold++, true;
        if (name == "/b") return bold = std::max(0, bold - 1), true;
        if (name == "sup" && value.empty()) return sup++, true;
        // A closing tag with nothing open is swallowed without effect, here and for the other
        // styles.
        if (name == "/sup") return sup = std::max(0, sup - 1), true;
        if ((name == "br" || name == "br/" || name == "br /") && value.empty()) return Emit('\n'), true;
        if (name == "/color") return (colors.empty() ? void() : colors.pop_back()), true;
        if (name == "/size") return (sizes.empty() ? void() : sizes.pop_back()), true;
        if (name == "/link") return (links.empty() ? void() : links.pop_back()), true;
        if (name == "color" && eq != std::string::npos) {
            auto c = Color::FromHex(Unquote(value));
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (name == "size" && eq != std::string::npos) {
            std::string v = Unquote(value);
            float n = 0;
            bool percent = !v.empty() && v.back() == '%';
            if (percent) v.pop_back();
            if (!ParseNumber(v, n) || n <= 0) return false;
            // A percentage applies to the size in force, so nested ones multiply: at base 40, 50%
            // inside 50% gives 10.
            sizes.push_back(percent ? Current().size * n / 100.f : n);
            return true;
        }
        if (name == "link" && eq != std::string::npos) {
            out.links.push_back(Unquote(value));
            links.push_back(static_cast<int>(out.links.size()) - 1);
            return true;
        }
        if (name == "sprite") {
            // <sprite index=N> or <sprite=N>
            std::string v = Lower(value);
            // Spaces are allowed around the '=' after "index". The short form needs '=' right
            // behind the name, so "sprite 3" stays text.
            if (v.rfind("index", 0) == 0) {
                size_t e = v.find('=');
                if (e == std::string::npos || Unquote(v.substr(5, e - 5)) != "") return false;
                v = v.substr(e + 1);
            } else if (body.size() <= 6 || body[6] != '=') {
                return false;
            }
            float n = 0;
            if (!ParseNumber(v, n) || n < 0 || n != std::floor(n)) return false;
            Emit(0xFFFC, static_cast<int>(n));
            return true;
        }
        return false;
    }
};
} // namespace

RichText ParseRichText(std::string_view text, const CharStyle& base, bool rich) {
    Parser p;
    p.base = base;
    if (!rich) {
        for (uint32_t cp : DecodeUtf8(text)) p.Emit(cp);
        return std::move(p.out);
    }
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // The '>' must come before any further '<'. In "1 < 2 <b>x</b>" the first '<' fails
            // this and is emitted as text up to the second, which opens bold.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close) &&
                close > i + 1 && p.Tag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // A literal run up to the next '<' (or this one, taken as text).
        size_t next = text.find('<', i + 1);
        if (next == std::string_view::npos) next = text.size();
        // Cutting at '<' cannot split a character, as UTF-8 uses no ASCII byte inside a longer
        // sequence.
        for (uint32_t cp : DecodeUtf8(text.substr(i, next - i))) p.Emit(cp);
        i = next;
    }
    return std::move(p.out);
}

std::string StripTags(std::string_view text) { return ParseRichText(text, CharStyle{}, true).plain; }

} // namespace bm
