/*
 * Checks that the save file survives failed writes, a killed process and damaged contents, and
 * that the data folder is the one in use. SecurePrefs holds the values in memory, Save writes them
 * out and Load brings them back. Most tests save, disturb the file or the writing, then reopen an
 * empty store and load, so that what they read came from disk.
 */
#include "foundation/store/SaveFile.h"
#include "FoundationFixture.h"

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bm::test {
namespace {

class SaveFileTest : public FoundationFixture {
protected:
    std::filesystem::path file() const { return data / "save.dat"; }
    /// The contents of the files an unreadable save was kept as, sorted.
    std::vector<std::string> KeptAside() const {
        // Directory order is unspecified, so the contents are sorted to make comparisons stable.
        // The file names are not returned, just what the files hold.
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(data))
            if (e.path().filename().string().rfind("save.dat.damaged-", 0) == 0) out.push_back(Content(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Content(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Acts as a restart: the values in memory are dropped, so a later Load cannot pass on
    // leftovers.
    void Reopen() {
        SecurePrefs::Reset();
        InitStore();
    }
};

TEST_F(SaveFileTest, ACopiedFolderKeepsItsOwnSaveThoughItsPreferencesNameTheOriginal) {
    // The preferences came along from the folder they were copied from.
    Preferences::Shared().SetString("persistentDataPath", (dir / "original").string());
    Preferences::Shared().Flush();
    EXPECT_EQ(PersistentData::Path(), data);
    EXPECT_EQ(Preferences::Shared().GetString("persistentDataPath"), data.string());
    EXPECT_FALSE(std::filesystem::exists(dir / "original")) << "the other folder is not even made";
    // The same folder by another path (a link to it) is the same folder.
    std::filesystem::create_directory_symlink(data, dir / "link");
    Preferences::Shared().SetString("persistentDataPath", (dir / "link").string());
    // Reset makes the next Path call settle the folder anew. This time the preference stays as
    // written, because folders are compared by what they are and not by their spelling.
    PersistentData::Reset();
    EXPECT_EQ(PersistentData::Path(), data);
    EXPECT_EQ(Preferences::Shared().GetString("persistentDataPath"), (dir / "link").string());
}

TEST_F(SaveFileTest, AFailedWriteLogsAndLeavesTheOldSaveWhole) {
    InitStore();
    SecurePrefs::SetLong("coins", 100);
    ASSERT_TRUE(SaveFile::Save(file()));
    std::string before = Content(file());

    SecurePrefs::SetLong("coins", 999);
    SecurePrefs::SetString("padding", std::string(200000, 'p'));
    // The temporary file cannot be written whole, as on a full disk: a file
    // size limit stops the write, even for root.
    struct rlimit before_limit {};
    ::getrlimit(RLIMIT_FSIZE, &before_limit);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it turns
    // into a failed write that Save can report.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = before_limit;
    // The hard limit is left alone, so the soft one can be raised again afterwards. The 200,000
    // bytes of padding take the save past 4096.
    tiny.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // The result is kept until limit and signal handler are restored, because both hold for the
    // whole process, the test's own output included.
    const bool saved = SaveFile::Save(file());
    ::setrlimit(RLIMIT_FSIZE, &before_limit);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Logged("Error while saving data: "), 1);
    EXPECT_TRUE(Content(file()) == before) << "the old save is whole";
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 999) << "the store in memory is unchanged";

    // A folder that cannot hold the file: the same line, nothing else breaks.
    EXPECT_FALSE(SaveFile::Save(file() / "inside-a-file"));
    EXPECT_EQ(Logged("Error while saving data: "), 2);

    Reopen();
    ASSERT_TRUE(SaveFile::Load(file()));
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 100);

    // A folder in the temporary file's place is set aside, and the save goes through.
    std::filesystem::create_directories(data / "save.dat.tmp" / "inside");
    SecurePrefs::SetLong("coins", 250);
    EXPECT_TRUE(SaveFile::Save(file()));
    EXPECT_EQ(Logged("Error while saving data: "), 2);
    Reopen();
    ASSERT_TRUE(SaveFile::Load(file()));
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 250);
}

TEST_F(SaveFileTest, KillingTheProcessWhileSavingLeavesASaveThatLoads) {
    InitStore();
    SecurePrefs::SetString("padding", std::string(1 << 20, 'p'));
    ASSERT_TRUE(SaveFile::Save(file()));
    for (int round = 0; round < 6; round++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child has no way out of this loop but the kill, so it cannot run on into the
            // test runner.
            for (int i = 0;; i++) {
                SecurePrefs::SetInt("round", i);
                SaveFile::Save(file());
            }
        }
        // The waits grow from 20 to 85 ms, so the kill falls at different points of a save; the
        // large padding makes each write long enough to be hit.
        usleep(static_cast<useconds_t>(20000 + round * 13000));
        kill(child, SIGKILL);
        int status = 0;
        // The child has to be gone before the file is read, or it might still be writing.
        waitpid(child, &status, 0);
        Reopen();
        ASSERT_TRUE(SaveFile::Load(file())) << "round " << round;
        EXPECT_EQ(SecurePrefs::GetString("padding").size(), 1u << 20);
    }
    EXPECT_EQ(Logged("Error parsing save file: "), 0);
}

TEST_F(SaveFileTest, AnUnreadableSaveIsKeptAsideAndNeverOverwrittenTwice) {
    InitStore();
    std::ofstream(file(), std::ios::binary) << "not a save at all, first";
    EXPECT_FALSE(SaveFile::Load(file()));
    EXPECT_EQ(Logged("Error parsing save file: "), 1);
    SecurePrefs::SetInt("fresh", 1);
    ASSERT_TRUE(SaveFile::Save(file()));
    EXPECT_EQ(KeptAside(), std::vector<std::string>{"not a save at all, first"});

    // A second damaged save must land beside the first kept copy, not on top of it. The byte 1
    // sorts before 'n', hence the order expected below.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(32, '\x01');
    Reopen();
    EXPECT_FALSE(SaveFile::Load(file()));
    ASSERT_TRUE(SaveFile::Save(file()));
    EXPECT_EQ(KeptAside(), (std::vector<std::string>{std::string(32, '\x01'), "not a save at all, first"}));

    Reopen();
    EXPECT_TRUE(SaveFile::Load(file())) << "the new save loads";
    EXPECT_EQ(Logged("Error parsing save file: "), 2);
}

} // namespace
} // namespace bm::test
