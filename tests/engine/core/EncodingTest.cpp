/*
 * Checks the text and byte codings: Base64, URL escapes, UTF-16 and gzip. Known pairs fix the
 * exact output, and round trips show that nothing is lost. The decoders differ on bad input:
 * Base64, URL and gzip throw EncodingError, while broken UTF-8 or a lone surrogate turns into
 * U+FFFD and only an odd byte count throws for UTF-16.
 */
#include "engine/core/Encoding.h"

#include <gtest/gtest.h>

using namespace bm;

// RFC 4648, section 10.
TEST(Encoding, Base64MatchesRfc4648) {
    std::pair<const char*, const char*> cases[] = {{"", ""},
                                                   {"f", "Zg=="},
                                                   {"fo", "Zm8="},
                                                   {"foo", "Zm9v"},
                                                   {"foob", "Zm9vYg=="},
                                                   {"fooba", "Zm9vYmE="},
                                                   {"foobar", "Zm9vYmFy"}};
    for (auto [plain, coded] : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(plain)), coded);
        EXPECT_EQ(ToText(Base64Decode(coded)), plain);
    }
    // Every byte value once. 256 is one more than a multiple of three, so the text also ends in
    // padding.
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
        return b;
    }();
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Encoding, Base64RejectsMalformedText) {
    // Besides bad lengths, padding and characters, this refuses spare bits that are not zero: in
    // "Zh==" the h is 33, whose low four bits should be empty, as they are in the g (32) of
    // "Zg==".
    for (const char* bad :
         {"Zg=", "Zg", "Zg=a", "Z===", "====", "=Zm9", "Zm9v\n", "Zm9v Zg==", "Zm$v", "Zh==", "Zm9=", "Zm9vZg==Zm9v"})
        EXPECT_THROW(Base64Decode(bad), EncodingError) << bad;
}

TEST(Encoding, UrlEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(UrlEncode("a b&c=d/\xC3\xA9~-_."), "a%20b%26c%3Dd%2F%C3%A9~-_.");
    // With the flag a space becomes a plus, so a real plus must be escaped to stay distinct.
    EXPECT_EQ(UrlEncode("a b+", true), "a+b%2B");
    EXPECT_EQ(UrlDecode("a%20b%26c%3dd%2F%C3%A9+"), "a b&c=d/\xC3\xA9+");
    EXPECT_EQ(UrlDecode("a+b", true), "a b");
    for (const char* bad : {"%", "%2", "%G0", "abc%"}) EXPECT_THROW(UrlDecode(bad), EncodingError) << bad;
}

TEST(Encoding, FitUtf16KeepsWholeCharactersBesideTheEllipsis) {
    const char* emoji = "\xF0\x9F\x98\x80"; // two units
    // The ellipsis takes one unit of the limit. With 4 units, three are left for text: "ab" and
    // half an emoji do not fit, so the result is one unit short, while "a" and a whole emoji do.
    struct Case {
        std::string text;
        size_t units;
        std::string want;
    } cases[] = {
        {"abcd", 4, "abcd"},
        {"abcde", 4, "abc\u2026"},
        {std::string("ab") + emoji + "c", 4, "ab\u2026"}, // the pair is not split
        {std::string("a") + emoji + "cd", 4, std::string("a") + emoji + "\u2026"},
        {"abc", 0, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FitUtf16(c.text, c.units), c.want) << c.text << " in " << c.units;
}

TEST(Encoding, Utf16LeRoundTripsAndCountsUnits) {
    // A, the euro sign and an emoji beyond the basic plane (a surrogate pair).
    const std::string text = "A\xE2\x82\xAC\xF0\x9F\x98\x80";
    const Bytes utf16 = Utf8ToUtf16Le(text);
    // The emoji is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits give D83D and lower
    // ten DE00, each stored low byte first.
    EXPECT_EQ(ToHex(utf16), "4100ac203dd800de");
    EXPECT_EQ(Utf16LeToUtf8(utf16), text);
    EXPECT_EQ(Utf16Length(text), 4u);
    EXPECT_EQ(Utf16Length(""), 0u);
    // Broken input reads as U+FFFD and the rest of the text survives.
    EXPECT_EQ(ToHex(Utf8ToUtf16Le("\xC3x")), "fdff7800");
    // A cut-off sequence gives one U+FFFD for each of its bytes, here two.
    EXPECT_EQ(ToHex(Utf8ToUtf16Le("\xE2\x82")), "fdfffdff");
    EXPECT_EQ(ToHex(Utf8ToUtf16Le("\xC0\xAF")), "fdfffdff"); // overlong "/"
    // D83D has no second half, so it alone is replaced. The literal is split because the A would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(Utf16LeToUtf8(FromHex("3dd84100")), "\xEF\xBF\xBD"
                                                  "A");
    EXPECT_THROW(Utf16LeToUtf8(FromHex("410042")), EncodingError);
}

TEST(Encoding, GzipRoundTripsAndRejectsDamage) {
    const Bytes plain = ToBytes(std::string(10000, 'z') + "end");
    const Bytes packed = GzipCompress(plain);
    EXPECT_TRUE(IsGzip(packed));
    EXPECT_LT(packed.size(), plain.size() / 10);
    EXPECT_EQ(GzipDecompress(packed), plain);
    EXPECT_EQ(GzipDecompress(GzipCompress(Bytes{})), Bytes{});
    // Gzip ends in 8 bytes of checksum and length, so losing 6 leaves the packed data whole and
    // must still be refused.
    EXPECT_THROW(GzipDecompress(ByteView(packed).first(packed.size() - 6)), EncodingError);
    EXPECT_THROW(GzipDecompress(ToBytes("plain text")), EncodingError);
    // The second argument caps the unpacked size; the text has 10003 bytes.
    EXPECT_THROW(GzipDecompress(packed, 1000), EncodingError);
    Bytes damaged = packed;
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_THROW(GzipDecompress(damaged), EncodingError);
}
