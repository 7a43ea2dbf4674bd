// Sheet parsing, lookups with fallback, formats and the language switch.
#include "../framework/FrameworkFixture.h"
#include "../support/Damage.h"

#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"
#include "services/ServicesTypes.h"
#include "services/core/JsonSerializator.h"
#include "services/core/LocalizationManager.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace bm::test {
namespace {

// Gives each test its own data folder under dir and a manager without configuration; tests call
// Configure, or SetConfig with their own asset, before they use it.
class Localization : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        DataFolder::Set(dir / "data");
        DataFolder::Ensure();
    }
    // Undoes SetUp in reverse: the data folder is reset while the base fixture is still up.
    void TearDown() override {
        DataFolder::Reset();
        FrameworkFixture::TearDown();
    }
    // Writes the settings asset and hands it to the manager. Text in extra is appended as further
    // YAML lines, so it must end each with a newline. The sheet address is a loopback one, so no
    // test depends on an outside host.
    void Configure(const std::string& extra = "") {
        WriteAsset("Configs/LocalizationConfig.yaml", "asset: Brindle.Services.LocalizationConfig\n"
                                                      "enableDebugLog: true\n"
                                                      "publishedGoogleSheetUrl: http://127.0.0.1:1/sheet\n" +
                                                          extra);
        texts.SetConfig(ModuleConfigLink("Configs/LocalizationConfig"));
    }
    LocalizationManager texts;
};

TEST_F(Localization, ParsesTheSheetAndFallsBackPerKey) {
    Configure();
    // The header covers three cases: English with a trailing non-breaking space is still
    // recognised, Russian is plain, and lower-case english is refused because names are matched by
    // case. Of the rows, only the first play and hello have a fourth column, hence two errors. The
    // rows solo and the empty one have no text at all and must not stop the parse.
    texts.Parse({"key\tEnglish\xC2\xA0\tRussian\tenglish", " play \tPlay \t\tplay!", "play\tSecond", "solo", "",
                 "hello\tHello {0}\tПривет {1}\thi"});
    EXPECT_TRUE(log.Has("Cannot parse language english", LogLevel::Error));
    EXPECT_EQ(log.Count("Cannot parse language english"), 2); // once per row that reaches that column
    EXPECT_EQ(texts.GetText("  play"), "Play ");              // trimmed key, untrimmed text, first row wins

    texts.SetLanguage("Russian");
    // The Russian cell is empty, which counts as no translation, so the English text is returned
    // with a warning.
    EXPECT_EQ(texts.GetText("play"), "Play ");
    EXPECT_TRUE(log.Has("Using fallback language for key <b>play</b>!", LogLevel::Warning));
    // A key found in no row comes back as its own text, trimmed like any looked-up key.
    EXPECT_EQ(texts.GetText("nothing "), "nothing");

    // When the arguments do not cover the placeholders, the text is returned unformatted and an
    // error is logged; nothing is thrown.
    EXPECT_EQ(texts.GetText("hello", {Node("Ann")}), "Привет {1}"); // {1} has no argument
    EXPECT_TRUE(log.Has("Invalid format for localization key hello!", LogLevel::Error));
    texts.SetLanguage("English");
    EXPECT_EQ(texts.GetText("hello", {Node("Ann")}), "Hello Ann");

    texts.SetLanguage("French"); // no column at all
    // Without arguments no formatting takes place, so the placeholder stays in the text. This
    // lookup and the next both lack a French column, yet the warning is counted once.
    EXPECT_EQ(texts.GetText("hello"), "Hello {0}");
    EXPECT_EQ(texts.GetText("play"), "Play ");
    EXPECT_EQ(log.Count("French is not localized!"), 1); // each warning once per run
}

// A number as argument selects between the key's .one and .other rows by the rule of the current
// language: 0 takes the other form in English but the one form in French.
TEST_F(Localization, ACountedTextTakesTheFormOfItsCount) {
    Configure();
    texts.Parse({"key\tEnglish\tFrench\tGerman", "watch\tWatch {0} video\tRegarde {0} vidéo\tSieh {0} Video",
                 "watch.one\tWatch {0} video\tRegarde {0} vidéo\t",
                 "watch.other\tWatch {0} videos\tRegarde {0} vidéos\t", "label\tScore {0}\tScore {0}\tPunkte {0}"});
    struct Row {
        const char* language;
        int count;
        const char* text;
    } rows[] = {{"English", 1, "Watch 1 video"},
                {"English", 3, "Watch 3 videos"},
                {"English", 0, "Watch 0 videos"},
                {"French", 0, "Regarde 0 vidéo"},
                {"French", 1, "Regarde 1 vidéo"},
                {"French", 3, "Regarde 3 vidéos"},
                // German has neither form: the English ones stand in, as for any missing text
                {"German", 3, "Watch 3 videos"}};
    // German has a text under the plain key, but the key has counted forms, so 3 gives the English
    // plural and not "Sieh 3 Video".
    for (const Row& r : rows) {
        texts.SetLanguage(r.language);
        EXPECT_EQ(texts.GetText("watch", {Node(r.count)}), r.text) << r.language << " " << r.count;
    }
    // Without the two forms, or with a word as the argument, the key is read as it stands.
    EXPECT_EQ(texts.GetText("label", {Node(3)}), "Punkte 3");
    texts.SetLanguage("English");
    EXPECT_EQ(texts.GetText("watch", {Node("many")}), "Watch many video");
}

// StartLanguage prefers a saved choice over the system's language, and allowEnglishOnly over both.
// Its last argument is optional and reports whether a saved choice was found.
TEST_F(Localization, TheFirstStartTakesTheSystemsLanguageAndLaterStartsKeepIt) {
    Preferences store(dir / "prefs.json");
    JsonSerializator cache(&store);
    LocalizationConfig settings;
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    std::string before = saved ? saved : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Starts as true so that the false expected below must have been written by the call.
    bool stored = true;
    EXPECT_EQ(LocalizationManager::StartLanguage(&cache, settings, &stored), Language::German);
    EXPECT_FALSE(stored);
    cache.Serialize(LocalizationManager::SelectedLanguage{Language::German}, true);
    setenv("LC_ALL", "fr_FR.UTF-8", 1); // the system's language changed since
    EXPECT_EQ(LocalizationManager::StartLanguage(&cache, settings, &stored), Language::German);
    EXPECT_TRUE(stored);
    settings.allowEnglishOnly = true;
    EXPECT_EQ(LocalizationManager::StartLanguage(&cache, settings), Language::English);
    // The environment belongs to the whole process, so it is put back for later tests. The checks
    // above are EXPECT, since a failing ASSERT would return before this point.
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// Parses many damaged versions of one sheet and looks up each key; the texts may come out wrong,
// but nothing may throw.
TEST_F(Localization, DamagedSheetsParseWithoutAFault) {
    // Called for the asset it writes, which every fresh manager below reads.
    Configure();
    // The rows cover markup, quotes, empty cells, doubled braces, an index beyond the two
    // arguments, and braces left open at the end of a cell.
    const std::string sheet = "key\tEnglish\tRussian\tGerman\n"
                              "play\tPlay\tИграть\tSpielen\n"
                              "hello\tHello {0}, {1}!\tПривет {0}\tHallo {0}\n"
                              "coins\t<color=#FFC531>{0}</color> coins\t{0} монет\t{0} Münzen\n"
                              "quote\t\"Go\", he said\t\t\n"
                              "braces\t{{literal}} {2} {\t}{\t{0\n";
    Damage damage(3);
    int rounds = FuzzRounds();
    for (int round = 0; round < rounds; round++) {
        std::string bad = damage.Apply(sheet);
        std::vector<std::string> rows;
        size_t start = 0;
        for (size_t end; (end = bad.find('\n', start)) != std::string::npos; start = end + 1)
            rows.push_back(bad.substr(start, end - start));
        // Keeps the text after the last line break; for a sheet that ends in one this adds an
        // empty row, which the parser must accept too.
        rows.push_back(bad.substr(start));
        // A new manager per round, so texts from an earlier sheet cannot hide a failure in this
        // one.
        LocalizationManager fresh;
        fresh.SetConfig(ModuleConfigLink("Configs/LocalizationConfig"));
        ASSERT_NO_THROW(fresh.Parse(rows)) << "round " << round;
        for (const char* key : {"play", "hello", "coins", "quote", "braces", "missing"}) {
            // Looked up with arguments and then without, since only the first goes through
            // formatting.
            ASSERT_NO_THROW((void)fresh.GetText(key, {Node("Ann"), Node(3)})) << "round " << round << " " << key;
            ASSERT_NO_THROW((void)fresh.GetText(key)) << "round " << round << " " << key;
        }
    }
}

// The event is raised although English stays in force, so listeners must read CurrentLanguage and
// not assume that their choice was taken.
TEST_F(Localization, EnglishOnlyOverridesTheChoiceAndStillRaises) {
    Configure("allowEnglishOnly: true\n");
    int raised = 0;
    texts.OnLanguageChanged().Subscribe([&] { raised++; });
    texts.SetLanguage("French");
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_EQ(raised, 1);
}

// A local copy takes precedence over the built-in asset. It is also split differently: its CR LF
// endings leave no trace in the text, while the built-in sheet keeps the CR.
TEST_F(Localization, BuiltInSheetUnlessADownloadedCopyExists) {
    WriteAsset("localization.csv", "k\tEnglish\ngreet\tHi\r\n");
    Configure();
    texts.Init();
    EXPECT_EQ(texts.GetText("greet"), "Hi\r"); // the built-in sheet splits at LF only

    LocalizationManager second;
    second.SetConfig(ModuleConfigLink("Configs/LocalizationConfig"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Init reads it.
    std::ofstream(LocalizationManager::LocalCopyPath()) << "k\tEnglish\r\ngreet\tHello\r\n";
    second.Init();
    EXPECT_EQ(second.GetText("greet"), "Hello");
}

// The damaged header names no known language, so the copy is passed over and a single log line
// tells which file was left out.
TEST_F(Localization, ADamagedLocalCopyGivesWayToTheBuiltInSheetWithALine) {
    WriteAsset("localization.csv", "k\tEnglish\ngreet\tHi\n");
    Configure();
    std::ofstream(LocalizationManager::LocalCopyPath()) << "k\tEngl\xFF\x01sh\ngreet\tH\0llo\n";
    texts.Init();
    EXPECT_EQ(texts.GetText("greet"), "Hi");
    EXPECT_EQ(log.Count("The localization sheet at " + LocalizationManager::LocalCopyPath().string() +
                        " is damaged (no language columns); the built-in sheet is used"),
              1);
}

// A page served in place of the sheet, or an empty body, has no language column and must not count
// as a sheet.
TEST_F(Localization, OnlyASheetWithALanguageReplacesTheLocalCopy) {
    Configure();
    EXPECT_TRUE(texts.LooksLikeSheet("key\tEnglish\nplay\tPlay\n"));
    EXPECT_FALSE(texts.LooksLikeSheet("<html><body>Moved</body></html>"));
    EXPECT_FALSE(texts.LooksLikeSheet(""));
}

// Without an address not even the built-in sheet is loaded, so a lookup gives back its key
// although the asset has a text for it.
TEST_F(Localization, EmptySheetAddressLoadsNothing) {
    WriteAsset("localization.csv", "k\tEnglish\ngreet\tHi\n");
    WriteAsset("Configs/Empty.yaml", "asset: Brindle.Services.LocalizationConfig\nenableDebugLog: true\n");
    texts.SetConfig(ModuleConfigLink("Configs/Empty"));
    texts.Init();
    EXPECT_TRUE(log.Has("Cannot download localization, invalid url"));
    EXPECT_EQ(texts.GetText("greet"), "greet");
}

} // namespace
} // namespace bm::test
