// Damaged saves by the thousand: each one either loads or is logged and kept
// aside byte for byte, and the game goes on with a store that saves and loads.
#include "../../support/Damage.h"
#include "FoundationFixture.h"
#include "foundation/store/SaveFile.h"

#include <fstream>

namespace bm::test {
namespace {

class DamagedSaveTest : public FoundationFixture {
protected:
    std::filesystem::path file() const { return data / "save.dat"; }
    static std::string Content(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(data))
            if (e.path().filename().string().rfind("save.dat.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }
};

TEST_F(DamagedSaveTest, EveryDamagedSaveLoadsOrIsKeptAsideAndTheGameGoesOn) {
    InitStore();
    SecurePrefs::SetLong("coins", 1234);
    SecurePrefs::SetString("user_name", "Brindle \"moor\" \xC3\xA9");
    SecurePrefs::SetFloat("volume", 0.5f);
    for (int i = 0; i < 20; i++) SecurePrefs::SetInt("mission_" + std::to_string(i), i * 7);
    ASSERT_TRUE(SaveFile::Save(file()));
    const std::string good = Content(file());

    Damage damage(20270105);
    int rounds = FuzzRounds(), refused = 0;
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string bad = damage.Apply(good);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bad;
        SecurePrefs::Reset();
        InitStore();
        bool loaded = false;
        ASSERT_NO_THROW(loaded = SaveFile::Load(file()));
        if (!loaded) {
            refused++;
            auto kept = KeptAside();
            ASSERT_EQ(kept.size(), 1u) << "an unreadable save is kept aside";
            ASSERT_TRUE(Content(kept[0]) == bad) << "kept byte for byte";
            std::filesystem::remove(kept[0]);
        }
        // Whatever was read, reading it back by any type answers without a fault.
        for (auto& [key, value] : SecurePrefs::PlainEntries()) {
            (void)value;
            ASSERT_NO_FATAL_FAILURE((void)SecurePrefs::GetString(key));
        }
        // The game goes on: the store saves and the new file loads.
        SecurePrefs::SetInt("after", round);
        ASSERT_TRUE(SaveFile::Save(file()));
        SecurePrefs::Reset();
        InitStore();
        ASSERT_TRUE(SaveFile::Load(file()));
        ASSERT_EQ(SecurePrefs::GetInt("after"), round);
    }
    EXPECT_GT(refused, rounds / 2) << "most damage is noticed";
    EXPECT_EQ(Logged("Error parsing save file: "), refused);
}

// Odd things at the save's place: nothing hangs or reads without end; each is
// kept aside like a damaged file, but a link to nothing, which the log names
// and the next save replaces. The game goes on saving either way.
TEST_F(DamagedSaveTest, OddFilesAreKeptAsideOrNamedAndTheGameSavesAnew) {
    for (OddFile kind : OddFiles) {
        SCOPED_TRACE(NameOf(kind));
        PutOddFile(file(), kind);
        lines.clear();
        SecurePrefs::Reset();
        InitStore();
        const bool dangling = kind == OddFile::LinkToNothing;
        EXPECT_EQ(SaveFile::Load(file()), dangling);
        if (dangling) {
            EXPECT_EQ(Logged("The save file " + file().string() + " is a link to "), 1);
        } else {
            EXPECT_EQ(Logged("Error parsing save file: "), 1);
            EXPECT_EQ(KeptAside().size(), 1u);
        }
        SecurePrefs::SetInt("after", 1);
        ASSERT_TRUE(SaveFile::Save(file()));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
        for (auto& kept : KeptAside()) std::filesystem::remove_all(kept);
    }
}

} // namespace
} // namespace bm::test
