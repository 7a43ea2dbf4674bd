// Damaged preference files by the thousand: opening never fails, a file that
// does not read is kept aside byte for byte, and the store goes on saving.
#include "../../support/Damage.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/device/Preferences.h"

#include <fstream>
#include <gtest/gtest.h>

namespace bm::test {
namespace {

std::string Content(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DamagedPreferences, OpenKeepAsideAndGoOn) {
    TempFolder dir;
    auto file = dir / "preferences.json";
    {
        Preferences p(file);
        p.SetString("language", "English");
        p.SetInt("music", 1);
        p.SetString("name", "Ada \"Ink\" \xE2\x98\x83");
        for (int i = 0; i < 12; i++) p.SetInt("k" + std::to_string(i), i * 1000);
        ASSERT_TRUE(p.Flush());
    }
    const std::string good = Content(file);
    Log::SetConsoleLevel(LogLevel::Exception);
    Damage damage(7);
    int rounds = FuzzRounds(), refused = 0;
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string bad = damage.Apply(good);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
        std::filesystem::path kept;
        {
            std::unique_ptr<Preferences> p;
            ASSERT_NO_THROW(p = std::make_unique<Preferences>(file));
            kept = p->KeptAside();
            (void)p->GetString("language");
            (void)p->GetInt("music");
            p->SetInt("after", round);
            ASSERT_TRUE(p->Flush());
        }
        if (!kept.empty()) {
            refused++;
            ASSERT_TRUE(Content(kept) == bad) << "kept byte for byte";
            std::filesystem::remove(kept);
        }
        ASSERT_EQ(Preferences(file).GetInt("after", -1), round) << "the store saves after any damage";
    }
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_GT(refused, rounds / 4);
}

// What byte damage never makes: deep nesting, huge numbers, odd files. None
// may hang, crash or be overwritten; each is kept aside but a link to nothing,
// which is said in the log and replaced by the next save.
TEST(DamagedPreferences, GeneratedTextsAndOddFilesAreKeptAsideToo) {
    TempFolder dir;
    auto file = dir / "preferences.json";
    Log::SetConsoleLevel(LogLevel::Exception);
    auto check = [&](const std::string& name, bool keptAside) {
        SCOPED_TRACE(name);
        std::unique_ptr<Preferences> p;
        ASSERT_NO_THROW(p = std::make_unique<Preferences>(file));
        EXPECT_EQ(!p->KeptAside().empty(), keptAside);
        p->SetInt("after", 1);
        ASSERT_TRUE(p->Flush());
        p.reset();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(Preferences(file).GetInt("after"), 1);
        for (auto& e : std::filesystem::directory_iterator(dir.path))
            if (e.path() != file) std::filesystem::remove_all(e.path());
    };
    for (const auto& [name, text] : HostileJson()) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        // A long text is a fair preference; everything else is no flat store.
        check(name, text.rfind("{\"k\":\"", 0) != 0);
        // The same as a value inside the store's one object.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"k\":" << text << "}";
        check(name + ", as a value", true);
    }
    for (OddFile kind : OddFiles) {
        PutOddFile(file, kind);
        check(NameOf(kind), kind != OddFile::LinkToNothing);
    }
    Log::SetConsoleLevel(LogLevel::Info);
}

} // namespace
} // namespace bm::test
