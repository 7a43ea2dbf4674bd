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

} // namespace
} // namespace bm::test
