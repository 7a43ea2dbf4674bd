/*
 * Checks the token encryption against stored results and, where the tool is installed, against a
 * live openssl run. A token is the text as UTF-16LE, encrypted with AES-256-CBC under a key and IV
 * derived from phrase and salt, then written as Base64 and URL-encoded. The phrase and salt are
 * passed in or read from an asset, and both ways must give the same token. The last two tests
 * cover the URL encoding alone and some small helpers.
 */
#include "FrameworkFixture.h"

#include "framework/util/ExtentionMethods.h"
#include "framework/util/SecurityUtil.h"

#include <cstdio>
#include <fstream>

using namespace bm;

namespace {
const std::string kPhrase = "Brindle-Moor-16c";
const std::vector<uint8_t> kSalt = SecurityUtil::FromHex("0102030405060708090a0b0c0d");

// Undoes the URL encoding so that tokens compare with openssl's plain Base64. A closing "%3D"
// starts at size - 3, so i + 2 is the last index and still passes the test; a shorter tail is
// copied as it stands.
std::string UrlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++)
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    return out;
}

// Gives the command's standard output without its trailing line ends, or empty text when it cannot
// be started. The exit status is dropped, so callers judge by the output.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class Encryptor : public test::FrameworkFixture {};
} // namespace

TEST_F(Encryptor, TokensMatchVectorsComputedByOpenssl) {
    // Computed once with: openssl kdf PBKDF2 (SHA1, 1000 rounds, 48 bytes), then openssl enc -aes-256-cbc -K -iv.
    EXPECT_EQ(SecurityUtil::Encrypt("player-42", kPhrase, kSalt),
              "IfMLH%2Fk3wqrRwErLHDR%2FB3Pnk4Z1WTFQ%2FK%2FPBV6LmsE%3D");
    std::string empty = SecurityUtil::Encrypt("", kPhrase, kSalt);
    EXPECT_EQ(empty, "vYlvQ0J0LkY2oUbmnliduQ%3D%3D"); // one block of padding: 24 Base64 characters
    EXPECT_EQ(UrlDecode(empty).size(), 24u);
    // Nothing random goes into a token, so the same input gives the same text each time.
    EXPECT_EQ(SecurityUtil::Encrypt("player-42", kPhrase, kSalt), SecurityUtil::Encrypt("player-42", kPhrase, kSalt));
}

TEST_F(Encryptor, TokensMatchTheOpensslToolOnWideText) {
    if (Shell("command -v openssl").empty()) GTEST_SKIP() << "no openssl tool";
    // "é" and a character outside the basic plane, as UTF-16LE written by hand.
    const std::string id = "Ren\xC3\xA9\xF0\x9F\x98\x80";
    // The length is passed because the text holds zero bytes; without it the string would end
    // after "R".
    const std::string wide("R\0e\0n\0\xE9\0\x3D\xD8\x00\xDE", 12);
    auto file = dir / "wide.bin";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(file, std::ios::binary) << wide;
    std::string derived = Shell("openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:" + kPhrase +
                                " -kdfopt hexsalt:0102030405060708090a0b0c0d -kdfopt iter:1000 PBKDF2 | tr -d ':\\n'");
    // 48 bytes print as 96 hex digits: the first 64 are the 32-byte key, the last 32 the 16-byte
    // IV.
    ASSERT_EQ(derived.size(), 96u);
    std::string expected = Shell("openssl enc -aes-256-cbc -K " + derived.substr(0, 64) + " -iv " + derived.substr(64) +
                                 " -base64 -A -in " + file.string());
    EXPECT_EQ(UrlDecode(SecurityUtil::Encrypt(id, kPhrase, kSalt)), expected);
}

TEST_F(Encryptor, SettingsComeFromTheAssetAndAreNeverLogged) {
    EXPECT_EQ(SecurityUtil::Encrypt("player-42"), "");
    EXPECT_TRUE(log.Has("Web token settings missing"));
    WriteAsset("Configs/WebTokenConfig.yaml",
               "asset: Framework.WebTokenConfig\npassPhrase: " + kPhrase + "\nsalt: AQIDBAUGBwgJCgsMDQ==\n");
    EXPECT_EQ(SecurityUtil::Encrypt("player-42"), SecurityUtil::Encrypt("player-42", kPhrase, kSalt));
    WriteAsset("Configs/WebTokenConfig.yaml",
               "asset: Framework.WebTokenConfig\npassPhrase: " + kPhrase + "\nsalt: xyz\n");
    // Drops the settings loaded from the first asset, so the next call meets the unusable salt.
    Resources::ClearCache();
    EXPECT_EQ(SecurityUtil::Encrypt("player-42"), "");
    for (auto& [level, line] : log.lines) EXPECT_EQ(line.find(kPhrase), std::string::npos) << line;
}

TEST_F(Encryptor, UrlEncodingKeepsOnlyTheSafeCharacters) {
    // Base64's +, / and = are all escaped, and a space becomes %20 and not a plus sign.
    EXPECT_EQ(SecurityUtil::UrlEncode("aZ09-_.!*()+/= "), "aZ09-_.!*()%2B%2F%3D%20");
}

TEST_F(Encryptor, SmallHelpers) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (auto c :
         {Case{"Configs/BootConfig.asset", "Configs/BootConfig"}, Case{"Configs/BootConfig", "Configs/BootConfig"},
          Case{"Maps.old/File", "Maps.old/File"}, Case{"File.", "File."}})
        EXPECT_EQ(ExtentionMethods::RemoveExtention(c.in), c.out);
    EXPECT_FLOAT_EQ(ExtentionMethods::Remap(5, 0, 10, 100, 200), 150);
    // Values outside the source range are carried on, not clamped: 100 + 20 / 10 x 100 = 300.
    EXPECT_FLOAT_EQ(ExtentionMethods::Remap(20, 0, 10, 100, 200), 300);
    EXPECT_TRUE(ExtentionMethods::IsValid(1.5f));
    for (float f : {NAN, INFINITY, -INFINITY}) EXPECT_FALSE(ExtentionMethods::IsValid(f));

    // Shuffle draws nothing for 0 or 1 items, and swaps 2 items exactly when the draw is 0.
    std::vector<int> none, one{1};
    // A copy of the generator, so comparing it afterwards shows whether any number was drawn.
    auto before = ExtentionMethods::Random();
    ExtentionMethods::Shuffle(none);
    ExtentionMethods::Shuffle(one);
    EXPECT_EQ(before, ExtentionMethods::Random());
    auto copy = ExtentionMethods::Random();
    // Drawing from a copy foretells Shuffle's own draw, as long as Shuffle uses the same
    // distribution and range on the untouched generator.
    size_t draw = std::uniform_int_distribution<size_t>(0, 1)(copy);
    std::vector<int> two{1, 2};
    ExtentionMethods::Shuffle(two);
    EXPECT_EQ(two, draw == 0 ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));
}
