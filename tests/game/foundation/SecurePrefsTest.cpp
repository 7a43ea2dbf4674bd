/*
 * Checks the encrypted key-value store through its public calls and, from outside, with the
 * openssl command line tool. A typed value becomes text, key and value text are encrypted to
 * base64 under the entry key, and the lines of all entries are encrypted together under the
 * serialize key into one blob. The tests build such blobs by hand to see what a damaged one leaves
 * behind. The store is static state, so a test starts it with InitStore before using it, and calls
 * Reset before starting it with other keys.
 */
#include "FoundationFixture.h"
#include "foundation/store/SaveFile.h"

#include <clocale>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace bm::test {
namespace {

class SecurePrefsTest : public FoundationFixture {};

// openssl takes its -K key as hex digits. The loop variable is unsigned so that a byte from 0x80
// up does not turn negative, and 02 keeps the leading zero: byte 0x0a gives "0a".
std::string Hex(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += fmt::format("{:02x}", c);
    return out;
}

// Returns what the command writes to standard output, byte for byte, since append takes the count
// and not a terminating zero. The exit status is dropped, so a command that fails shows up only as
// short or empty text in the caller's comparison.
std::string Sh(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Padding adds 1 to 16 bytes to reach a multiple of 16, and base64 turns each 3 bytes into 4
// characters. So 15 bytes fill one block and give 24 characters, while 16 bytes need a second
// block and give 44. The accented text is 3 letters but 5 bytes, and still fits one block.
TEST_F(SecurePrefsTest, EncryptedTextsHaveTheBlockLengthsOfTheirPlainBytes) {
    InitStore();
    struct Case {
        std::string plain;
        size_t base64;
    } cases[] = {{"", 24}, {std::string(15, 'a'), 24}, {std::string(16, 'a'), 44}, {"\xc3\xa9t\xc3\xa9", 24}};
    for (auto& c : cases) {
        std::string enc = SecurePrefs::Encrypt(c.plain);
        EXPECT_EQ(enc.size(), c.base64) << c.plain;
        EXPECT_EQ(SecurePrefs::Decrypt(enc), c.plain);
        // Other tests rely on this: they compare whole files with lines they encrypt themselves,
        // which works only if the same text gives the same result each time.
        EXPECT_EQ(SecurePrefs::Encrypt(c.plain), enc) << "equal texts encrypt equally";
    }
    // With no entries the plain text is empty, and what remains is a single block of padding.
    EXPECT_EQ(SecurePrefs::Serialize()->size(), 16u) << "an empty store";
}

TEST_F(SecurePrefsTest, TypedValuesReadBackAcrossTypesWhereTheTextParses) {
    InitStore();
    EXPECT_EQ(SecurePrefs::GetString("missing"), "");
    EXPECT_FALSE(SecurePrefs::HasKey("missing"));
    EXPECT_EQ(SecurePrefs::GetInt("missing"), 0);
    // An empty value counts as present, so HasKey is what tells it from a missing key, for which
    // GetString also answers "".
    SecurePrefs::SetString("empty", "");
    EXPECT_TRUE(SecurePrefs::HasKey("empty"));

    // Values are kept as text, so "-5" can be read back by another getter as long as that getter
    // can parse it.
    SecurePrefs::SetInt("n", -5);
    EXPECT_EQ(SecurePrefs::GetLong("n"), -5);
    EXPECT_EQ(SecurePrefs::GetFloat("n"), -5.0f);
    SecurePrefs::SetFloat("f", 0.1f);
    EXPECT_EQ(SecurePrefs::GetString("f"), "0.1");
    EXPECT_THROW(SecurePrefs::GetInt("f"), StoreError);
    // A float is written with at most seven significant digits: 12345678 is rounded to 1.234568
    // times ten to the seventh. The exponent has a sign and two digits, a form that existing saves
    // would hold too.
    SecurePrefs::SetFloat("big", 12345678.0f);
    EXPECT_EQ(SecurePrefs::GetString("big"), "1.234568E+07");
    SecurePrefs::SetFloat("small", 0.00001234f);
    EXPECT_EQ(SecurePrefs::GetString("small"), "1.234E-05");

    SecurePrefs::SetBool("b", true);
    EXPECT_EQ(SecurePrefs::GetString("b"), "True");
    EXPECT_THROW(SecurePrefs::GetInt("b"), StoreError);
    // Reading a bool ignores case and surrounding spaces, but accepts no other words: "yes" below
    // throws.
    for (auto [text, value] : {std::pair{"true", true}, {"  FALSE ", false}, {"True", true}}) {
        SecurePrefs::SetString("b", text);
        EXPECT_EQ(SecurePrefs::GetBool("b"), value) << text;
    }
    SecurePrefs::SetString("b", "yes");
    EXPECT_THROW(SecurePrefs::GetBool("b"), StoreError);

    EXPECT_EQ(SecurePrefs::AddInt("counter", 7), 7);
    SecurePrefs::SetInt("counter", 2147483647);
    // The sum wraps round instead of failing. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int, so the plain literal would have a wider type.
    EXPECT_EQ(SecurePrefs::AddInt("counter", 1), -2147483647 - 1);
    SecurePrefs::SetString("spaced", "  42 ");
    EXPECT_EQ(SecurePrefs::GetInt("spaced"), 42);
}

TEST_F(SecurePrefsTest, JsonValuesKeepTheirShapeAndBadTextFailsOnRead) {
    InitStore();
    EXPECT_FALSE(SecurePrefs::GetJson("missing"));

    Node record = Node::MakeMap();
    // The first key sorts after the second, so a map that sorted its members would fail the text
    // comparison below.
    record.Set("zeta", 1);
    // Set hands back the stored member, so the push lands in the list inside the record.
    record.Set("alpha", Node::MakeList()).Push("x");
    record.Set("on", true);
    SecurePrefs::SetJson("record", record);
    EXPECT_EQ(SecurePrefs::GetString("record"), R"({"zeta":1,"alpha":["x"],"on":true})") << "members stay in order";
    auto back = SecurePrefs::GetJson("record");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), record.ToJson());

    SecurePrefs::SetJson("raw", "{\"a\": 2.5}");
    EXPECT_DOUBLE_EQ((*SecurePrefs::GetJson("raw"))["a"].AsFloat(), 2.5);
    // Text given to SetJson is stored without being parsed. Half a document is therefore accepted
    // here, and the error comes from GetJson.
    SecurePrefs::SetJson("broken", "{\"a\":");
    EXPECT_THROW(SecurePrefs::GetJson("broken"), StoreError);
    EXPECT_EQ(SecurePrefs::GetString("broken"), "{\"a\":") << "a failed read changes nothing";
}

TEST_F(SecurePrefsTest, NumbersUseAPointWhateverTheLocale) {
    // Build a locale with a decimal comma beside the test, as no machine is sure to have one.
    auto locales = dir / "locales";
    std::filesystem::create_directories(locales);
    // Errors are silenced and the result is not looked at: if localedef is missing or fails,
    // setlocale returns null below and the test is skipped.
    Sh("localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " 2>/dev/null");
    // glibc searches this folder for compiled locales. The variable is needed just for the
    // setlocale call and is removed straight after it.
    setenv("LOCPATH", locales.c_str(), 1);
    const char* found = std::setlocale(LC_ALL, "de_DE.UTF-8");
    unsetenv("LOCPATH");
    if (!found) GTEST_SKIP() << "no locale with a decimal comma could be made";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale is in force";
    InitStore();
    SecurePrefs::SetFloat("f", 1.5f);
    std::string text = SecurePrefs::GetString("f");
    float back = SecurePrefs::GetFloat("f");
    // The locale belongs to the whole process, so it goes back before the comparisons. Both the
    // write and the read have happened under the comma by then.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(back, 1.5f);
}

TEST_F(SecurePrefsTest, SaveFileIsTheBlobThatOpensslAloneDecodes) {
    InitStore();
    SecurePrefs::SetString("player_name", "Ada");
    SecurePrefs::SetLong("coins", 1250);
    auto file = data / "save.dat";
    ASSERT_TRUE(SaveFile::Save(file));

    // ECB takes no initialisation vector, so the key is all that openssl needs; -K passes it raw
    // instead of deriving one from a password.
    std::string cmd = "openssl enc -d -aes-128-ecb -nosalt -K " + Hex(SerializeKey) + " -in " + file.string();
    std::string plain = Sh(cmd);
    // The plain blob has one line for a key and the next for its value, in the order the keys were
    // set, with a newline after the last.
    std::string expected = SecurePrefs::Encrypt("player_name") + "\n" + SecurePrefs::Encrypt("Ada") + "\n" +
                           SecurePrefs::Encrypt("coins") + "\n" + SecurePrefs::Encrypt("1250") + "\n";
    ASSERT_EQ(plain, expected);
    // printf adds no newline and -A reads the base64 as one line, so the decoder gets exactly the
    // stored text.
    std::string value = Sh("printf '%s' '" + SecurePrefs::Encrypt("1250") +
                           "' | openssl base64 -d -A | openssl enc -d -aes-256-ecb -nosalt -K " + Hex(EntryKey));
    EXPECT_EQ(value, "1250");

    // Another device with the same key texts reads the same entries.
    SecurePrefs::Reset();
    InitStore();
    ASSERT_TRUE(SaveFile::Load(file));
    EXPECT_EQ(SecurePrefs::GetString("player_name"), "Ada");
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 1250);
}

// Loading drops the old entries, then adds pairs one by one until a fault throws. The caller is
// left with the pairs before the fault, not with the store as it was.
TEST_F(SecurePrefsTest, BlobsThatDoNotLoadKeepWhatWasReadBeforeTheFault) {
    InitStore();
    auto blobOf = [](const std::string& text) {
        // A blob is the text encrypted with the serialize key: build one by hand.
        std::string file = ::testing::TempDir() + "/blob-plain-" + std::to_string(::getpid());
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before openssl reads it. Binary mode keeps the line endings as given.
        std::ofstream(file, std::ios::binary) << text;
        std::string out = Sh("openssl enc -aes-128-ecb -nosalt -K " + Hex(SerializeKey) + " -in " + file);
        return Bytes(out.begin(), out.end());
    };
    std::string a = SecurePrefs::Encrypt("a"), one = SecurePrefs::Encrypt("1");
    std::string b = SecurePrefs::Encrypt("b"), two = SecurePrefs::Encrypt("2");

    // The third line repeats the key of the first. The value stays 1, so the second pair does not
    // overwrite it.
    EXPECT_THROW(SecurePrefs::Deserialize(blobOf(a + "\n" + one + "\n" + a + "\n" + two + "\n")), StoreError);
    EXPECT_EQ(SecurePrefs::GetInt("a"), 1) << "entries before the repeated key stay";

    EXPECT_THROW(SecurePrefs::Deserialize(blobOf(a + "\r\n" + one + "\r" + b)), StoreError);
    EXPECT_EQ(SecurePrefs::GetInt("a"), 1) << "any line ending splits";
    EXPECT_FALSE(SecurePrefs::HasKey("b")) << "a key without a value is not kept";

    // 32 bytes are two whole blocks, so the length alone does not rule this blob out. Afterwards
    // even the entry a from the previous load is gone.
    Bytes garbage(32, 0x5a);
    EXPECT_THROW(SecurePrefs::Deserialize(garbage), StoreError);
    EXPECT_TRUE(SecurePrefs::Keys().empty());

    SecurePrefs::SetInt("a", 1);
    Bytes good = *SecurePrefs::Serialize();
    SecurePrefs::Reset();
    // This key has 16 characters, so Init accepts it and the mismatch appears only when the blob
    // is decoded. The five characters of "short" are refused by Init itself.
    SecurePrefs::Init(EntryKey, "another key 16 b");
    EXPECT_THROW(SecurePrefs::Deserialize(good), StoreError) << "another serialize key";
    EXPECT_THROW(SecurePrefs::Init("short", SerializeKey), StoreError);
}

// The outer blob is sound here and one value in it is not. The load succeeds, and the fault is met
// when that entry is read: the Get calls throw, while the Read calls log it and answer a default.
TEST_F(SecurePrefsTest, AnEntryThatDoesNotDecodeFailsOnlyItsOwnReads) {
    InitStore();
    std::string a = SecurePrefs::Encrypt("a"), b = SecurePrefs::Encrypt("b"), two = SecurePrefs::Encrypt("2");
    std::string file = ::testing::TempDir() + "/blob-plain-" + std::to_string(::getpid());
    std::ofstream(file, std::ios::binary) << a + "\n!!notbase64!!\n" + b + "\n" + two + "\n";
    std::string blob = Sh("openssl enc -aes-128-ecb -nosalt -K " + Hex(SerializeKey) + " -in " + file);

    ASSERT_NO_THROW(SecurePrefs::Deserialize(Bytes(blob.begin(), blob.end())));
    EXPECT_EQ(SecurePrefs::ReadInt("b"), 2);
    EXPECT_TRUE(SecurePrefs::HasKey("a"));
    EXPECT_THROW((void)SecurePrefs::GetInt("a"), StoreError) << "the typed getter still fails to its caller";
    EXPECT_EQ(SecurePrefs::ReadInt("a"), 0);
    EXPECT_EQ(SecurePrefs::ReadString("a"), "");
    // The two Read calls ask for different types, yet they share one log line.
    EXPECT_EQ(Logged("The save entry a holds \"!!notbase64!!\", which does not decode"), 1) << "once per key and run";
    EXPECT_EQ(SecurePrefs::UndecodableEntries(), 1u);

    // The entry is carried on as it was until its key is written again.
    Bytes again = *SecurePrefs::Serialize();
    ASSERT_NO_THROW(SecurePrefs::Deserialize(again));
    // An addition treats the unreadable value as 0, so 0 + 20 is stored as a normal entry and the
    // count of bad ones falls back to 0.
    EXPECT_EQ(SecurePrefs::AddLong("a", 20), 20);
    EXPECT_EQ(SecurePrefs::GetLong("a"), 20);
    EXPECT_EQ(SecurePrefs::UndecodableEntries(), 0u);
}

// These entries decode but do not parse as the type asked for: 12.5 is no whole number, and
// 3000000000 is above the int limit of 2147483647. Unlike an undecodable entry, their text can
// still be read as a string.
TEST_F(SecurePrefsTest, GameReadsOfWrongTypesAndRangesAnswerTheDefaultAndNameTheEntryOnce) {
    InitStore();
    struct Case {
        const char* key;
        const char* text;
        // The lambdas capture nothing and repeat the key, so a change to a key has to be made in
        // both places.
        std::function<bool()> readsDefault;
    } cases[] = {
        {"user_exp", "12.5", [] { return SecurePrefs::ReadLong("user_exp") == 0; }},
        {"user_level", "3000000000", [] { return SecurePrefs::ReadInt("user_level") == 0; }},
        {"coins", "abc", [] { return SecurePrefs::ReadLong("coins") == 0; }},
        {"volume", "loud", [] { return SecurePrefs::ReadFloat("volume") == 0.0f; }},
        {"mute", "maybe", [] { return !SecurePrefs::ReadBool("mute"); }},
        {"records", "{\"open\":", [] { return !SecurePrefs::ReadJson("records"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        SecurePrefs::SetString(c.key, c.text);
        EXPECT_TRUE(c.readsDefault());
        // The second read shows that the default comes back again without a second log line.
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(Logged(fmt::format("The save entry {} holds \"{}\", which is not", c.key, c.text)), 1);
        EXPECT_EQ(SecurePrefs::ReadString(c.key), c.text) << "the text itself still reads";
    }
    EXPECT_EQ(SecurePrefs::AddLong("coins", 20), 20) << "a payout lands on 0 and replaces the entry";
    EXPECT_EQ(SecurePrefs::AddInt("user_level", 1), 1);
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 20);
}

} // namespace
} // namespace bm::test
