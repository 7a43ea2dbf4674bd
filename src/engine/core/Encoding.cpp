/*
 * Converts between bytes and Base64, percent-encoded text, UTF-8 and UTF-16LE, and packs and
 * unpacks gzip through zlib. Everything that reads UTF-8 goes through one decoder that never
 * fails, so conversion, length counting and shortening agree on what a broken sequence is worth.
 * The Base64, percent and gzip readers instead throw EncodingError at the first fault. The
 * functions keep no state between calls.
 */
#include "engine/core/Encoding.h"

#include <array>
#include <fmt/format.h>
#include <zlib.h>

namespace bm {

namespace {

// A character's position is its six-bit value; Base64Value is the inverse and must stay in step.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char32_t kReplacement = 0xFFFD;

/// Reads one code point at `i` and moves past it; a broken sequence gives
/// U+FFFD and moves one byte, so the rest of the text still reads.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // char may be signed; without the cast, bytes from 0x80 up could turn negative and pass for
    // ASCII.
    const auto b0 = static_cast<uint8_t>(s[i]);
    auto broken = [&i] {
        ++i;
        return kReplacement;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the length, its payload bits and the least value
    // that length may carry (anything smaller is an overlong form).
    size_t extra;
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return broken();
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // is caught before it is read.
    if (i + extra >= s.size()) return broken();
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) return broken();
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past Unicode's end and surrogates. C0 80 gives cp 0, below
    // its min of 0x80, and so reads as two U+FFFD, one for each byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return broken();
    i += extra + 1;
    return cp;
}

// Expects a code point up to 0x10FFFF that is no surrogate and doesn't check it; Utf16LeToUtf8
// sees to both.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Low byte first, so 0x20AC is stored as AC 20. The unit must fit in 16 bits.
void PushUnit(Bytes& out, uint32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

} // namespace

std::string Base64Encode(ByteView bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(kBase64[(v >> 6) & 63]);
        out.push_back(kBase64[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    // One or two bytes are left over, and the missing ones count as zero bits. A single 0x41 gives
    // v = 0x410000, whose top two sextets are both 16, hence "QQ==".
    if (rest) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw EncodingError(fmt::format("Base64 text length {} is not a multiple of 4", text.size()));
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Padding only at the very end, and only in the last two places.
                if (!lastGroup || k < 2) throw EncodingError(fmt::format("Base64 padding misplaced at {}", i + k));
                ++pad;
                // Shifts as if a zero value stood here, so the bytes stay at the same bit
                // positions in v. "QQ==" gives 0x410000 and yields 0x41; "QR==" gives 0x411000,
                // whose low 16 bits aren't zero, and is refused.
                v <<= 6;
                continue;
            }
            if (pad) throw EncodingError(fmt::format("Base64 character after padding at {}", i + k));
            const int value = Base64Value(c);
            if (value < 0) throw EncodingError(fmt::format("not a Base64 character at {}", i + k));
            v = (v << 6) | static_cast<uint32_t>(value);
        }
        // Bits beneath the padding must be zero, or two texts would read as one.
        if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF)))
            throw EncodingError("Base64 text has stray bits before its padding");
        out.push_back(static_cast<uint8_t>(v >> 16));
        // Each padding character takes one byte off the group's three.
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

std::string UrlEncode(std::string_view text, bool spaceAsPlus) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Works byte by byte, so a character beyond ASCII becomes several escapes: "é" in UTF-8
        // gives %C3%A9. The unsigned value also keeps c >> 4 a valid index into digits.
        const auto c = static_cast<uint8_t>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(ch);
        } else if (c == ' ' && spaceAsPlus) {
            // No ambiguity arises, since a literal "+" isn't in the unreserved set and becomes
            // %2B.
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::string UrlDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text, so "%4" at the end throws while "%41" gives
            // "A".
            const int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) throw EncodingError(fmt::format("bad percent escape at {}", i));
            out.push_back(static_cast<char>(hi * 16 + lo));
            // Passes the two digits; the loop's own step passes the "%".
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Bytes Utf8ToUtf16Le(std::string_view text) {
    Bytes out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves 0xF600,
            // giving D83D and DE00.
            const uint32_t v = cp - 0x10000;
            PushUnit(out, 0xD800 + (v >> 10));
            PushUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            // Never a surrogate, because NextCodePoint has replaced those with U+FFFD.
            PushUnit(out, cp);
        }
    }
    return out;
}

std::string Utf16LeToUtf8(ByteView bytes) {
    if (bytes.size() % 2) throw EncodingError("UTF-16 data of odd length");
    std::string out;
    // Only a starting size: U+20AC takes two bytes in UTF-16 but three in UTF-8, so the string may
    // still grow.
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    auto unit = [&](size_t k) { return static_cast<char32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)); };
    for (size_t k = 0; k < units; ++k) {
        const char32_t u = unit(k);
        // The test for k + 1 must come before unit(k + 1) is read. D83D DE00 joins to 0x10000 +
        // 0xF400 + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Replaces just this unit; whatever follows an unpaired high surrogate is read on its
            // own in the next round.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t count = 0;
    // NextCodePoint moves i forward, at least one byte each time. The count equals half the byte
    // size that Utf8ToUtf16Le would return.
    for (size_t i = 0; i < text.size();) count += NextCodePoint(text, i) >= 0x10000 ? 2 : 1;
    return count;
}

std::string FitUtf16(std::string_view text, size_t units) {
    if (Utf16Length(text) <= units) return std::string(text);
    // Must come before units - 1 below, which would wrap around at zero.
    if (units == 0) return {};
    size_t used = 0, end = 0;
    for (size_t i = 0; i < text.size();) {
        size_t width = NextCodePoint(text, i) >= 0x10000 ? 2 : 1;
        // One unit is kept for the ellipsis. With 3 units, "a" followed by U+1F600 and "b" stops
        // at the wide character, since 1 + 2 exceeds 2, and the result is "a" and the ellipsis,
        // one unit short of the limit.
        if (used + width > units - 1) break;
        used += width;
        // i already stands past the character just counted, so the cut falls between characters.
        end = i;
    }
    return std::string(text.substr(0, end)) + "\u2026";
}

bool IsGzip(ByteView data) { return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B; }

Bytes GzipCompress(ByteView data) {
    z_stream z{};
    // 15 + 16: a gzip wrapper rather than a bare zlib stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EncodingError("gzip: cannot start the compressor");
    // deflate is called just once, so the buffer must hold the whole result; deflateBound gives
    // the upper limit for that.
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
    // zlib's field isn't const, but deflate only reads the input.
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const size_t written = z.total_out;
    deflateEnd(&z);
    // Anything but Z_STREAM_END means the stream wasn't finished. The compressor has been released
    // by now, so throwing leaks nothing.
    if (rc != Z_STREAM_END) throw EncodingError("gzip: compression failed");
    out.resize(written);
    return out;
}

Bytes GzipDecompress(ByteView data, size_t limit) {
    if (!IsGzip(data)) throw EncodingError("not gzip data");
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) throw EncodingError("gzip: cannot start the decompressor");
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    Bytes out;
    std::array<uint8_t, 16384> chunk{};
    int rc = Z_OK;
    // Inflates 16384 bytes at a time, because the final size isn't known beforehand. Every throw
    // inside the loop must call inflateEnd first, as nothing else frees zlib's state.
    while (rc != Z_STREAM_END) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw EncodingError(rc == Z_BUF_ERROR ? "gzip data ends early" : "gzip data is damaged");
        }
        // avail_out is what inflate left unused, so the difference is what this round produced.
        const size_t got = chunk.size() - z.avail_out;
        // Checked before the chunk is added, so `out` never grows past the limit, though it may
        // reach it exactly. With a limit of 20000, a full chunk followed by 5000 bytes makes 21384
        // and throws.
        if (out.size() + got > limit) {
            inflateEnd(&z);
            throw EncodingError(fmt::format("gzip data inflates beyond {} bytes", limit));
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
        // The input is used up and nothing came out, yet the stream hasn't ended: the data was cut
        // short.
        if (rc == Z_OK && got == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            throw EncodingError("gzip data ends early");
        }
    }
    inflateEnd(&z);
    return out;
}

} // namespace bm
