#include "../../support/Damage.h"
#include "TempFolder.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/InstanceLock.h"
#include "engine/device/Preferences.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace bm;
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::vector<fs::path> Aside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    return out;
}

} // namespace

TEST(Preferences, KeepsTextAndIntegersAcrossReopening) {
    test::TempFolder dir;
    const fs::path file = dir / "preferences.json";
    {
        Preferences p(file);
        p.SetString("name", "Ann \"the\" \xC3\xA9");
        p.SetInt("coins", -42);
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        EXPECT_TRUE(p.HasKey("coins"));
        EXPECT_FALSE(p.HasKey("gone"));
        // A value of the other kind reads as the fallback.
        EXPECT_EQ(p.GetInt("name", 7), 7);
        EXPECT_EQ(p.GetString("coins", "x"), "x");
        EXPECT_FALSE(fs::exists(file)); // nothing is written before a flush
        ASSERT_TRUE(p.Flush());
    }
    Preferences again(file);
    EXPECT_EQ(again.GetString("name"), "Ann \"the\" \xC3\xA9");
    EXPECT_EQ(again.GetInt("coins"), -42);
    EXPECT_FALSE(again.HasKey("gone"));
    again.DeleteAll();
    again.Flush();
    EXPECT_FALSE(Preferences(file).HasKey("coins"));
}

// A crash while writing leaves a partial temporary file beside the real one.
TEST(Preferences, IgnoresTemporaryFileLeftByACrash) {
    test::TempFolder dir;
    const fs::path file = dir / "preferences.json";
    {
        Preferences p(file);
        p.SetInt("level", 3);
        p.Flush();
    }
    WriteText(dir / "preferences.json.tmp", "{\"level\": 9, \"hal");
    Preferences p(file);
    EXPECT_EQ(p.GetInt("level"), 3);
    EXPECT_TRUE(p.KeptAside().empty());
    p.SetInt("level", 4);
    ASSERT_TRUE(p.Flush());
    EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp"));
    EXPECT_EQ(Preferences(file).GetInt("level"), 4);
}

TEST(Preferences, KeepsADamagedFileAsideEveryTime) {
    test::TempFolder dir;
    const fs::path file = dir / "preferences.json";
    for (const char* damage : {"{ not json", "[1, 2]", "{\"a\": 1.5}"}) {
        WriteText(file, damage);
        Preferences p(file);
        EXPECT_FALSE(p.HasKey("a")) << damage;
        ASSERT_FALSE(p.KeptAside().empty()) << damage;
        EXPECT_EQ(ReadWholeFile(p.KeptAside()).value_or(""), damage);
        p.SetInt("a", 1);
        EXPECT_TRUE(p.Flush());
    }
    // Three accidents, three kept copies: none overwrote another.
    EXPECT_EQ(Aside(dir.path).size(), 3u);
}

TEST(Preferences, FailedWriteLeavesTheOldFile) {
    test::TempFolder dir;
    const fs::path file = dir / "preferences.json";
    Preferences p(file);
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Flush());
    // A file size limit makes the write fail, even for root.
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = before;
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    p.SetInt("a", 2);
    std::string error;
    const bool flushed = p.Flush(&error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(flushed);
    EXPECT_NE(error.find("preferences.json.tmp"), std::string::npos) << error;
    EXPECT_EQ(Preferences(file).GetInt("a"), 1);
    // A folder in the temporary file's place is set aside, and the write goes through.
    fs::create_directory(dir / "preferences.json.tmp");
    EXPECT_TRUE(p.Flush(&error)) << error;
    EXPECT_EQ(Preferences(file).GetInt("a"), 2);
}

TEST(InstanceLock, RefusesASecondHolderUntilReleased) {
    test::TempFolder dir;
    auto first = InstanceLock::Acquire(dir.path);
    ASSERT_TRUE(first);
    std::string error;
    EXPECT_FALSE(InstanceLock::Acquire(dir.path, &error));
    EXPECT_EQ(error, "Another copy of Brindlemoor is already using the data folder " + dir.path.string());
    first.reset();
    EXPECT_TRUE(InstanceLock::Acquire(dir.path));
    EXPECT_FALSE(InstanceLock::Acquire(dir / "missing" / "deeper", &error));
    EXPECT_NE(error.find("Cannot lock"), std::string::npos);
    // A folder or a link to nothing in the lock's place is set aside, not a reason to refuse the start.
    for (test::OddFile kind : {test::OddFile::Folder, test::OddFile::LinkToNothing}) {
        SCOPED_TRACE(test::NameOf(kind));
        test::PutOddFile(dir / "brindlemoor.lock", kind);
        auto lock = InstanceLock::Acquire(dir.path, &error);
        EXPECT_TRUE(lock) << error;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "brindlemoor.lock")));
    }
}

TEST(DataFolder, FollowsTheXdgRulesAndTheOverride) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(DataFolder::Default(), fs::path("/srv/data/brindlemoor"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(DataFolder::Default(), fs::path(std::getenv("HOME")) / ".local/share/brindlemoor");
    if (xdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    test::TempFolder dir;
    DataFolder::Set(dir / "a" / ".." / "game");
    EXPECT_EQ(DataFolder::Path(), dir / "game");
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_TRUE(fs::is_directory(dir / "game"));
    DataFolder::Reset();
}

TEST(DeviceInfo, DeviceIdIsRandomAndStoredPerDataFolder) {
    test::TempFolder one, two;
    DataFolder::Set(one.path);
    DeviceInfo::Reset();
    const std::string id = DeviceInfo::DeviceId();
    EXPECT_EQ(id.size(), 32u);
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::DeviceId(), id); // read back from the folder
    DataFolder::Set(two.path);
    DeviceInfo::Reset();
    EXPECT_NE(DeviceInfo::DeviceId(), id);
    DataFolder::Reset();
    DeviceInfo::Reset();
}

TEST(DeviceInfo, ReportsTheDecidedFacts) {
    EXPECT_FALSE(DeviceInfo::IsEditor());
    EXPECT_EQ(DeviceInfo::Platform(), RuntimePlatform::Android);
    EXPECT_EQ(DeviceInfo::Version(), "1.4");
    std::pair<const char*, const char*> locales[] = {{"de_DE.UTF-8", "German"}, {"en_GB", "English"},
                                                     {"C.UTF-8", "English"},    {"pt_BR@x", "Portuguese"},
                                                     {"xx_YY", "Unknown"},      {"", "English"}};
    for (auto [locale, name] : locales) EXPECT_EQ(LanguageOfLocale(locale), name) << locale;
}

TEST(DeviceInfo, TheAdvertisingIdIsTheDevicesOwnAndAnOlderFolderKeepsItsLogin) {
    test::TempFolder dir;
    DataFolder::Set(dir.path);
    DeviceInfo::Reset();
    std::string answered;
    DeviceInfo::RequestAdvertisingId([&](const AdvertisingIdAnswer& a) { answered = a.id; });
    const std::string device = DeviceInfo::DeviceId();
    EXPECT_EQ(answered, DeviceInfo::AdvertisingId()) << "answered inside the call";
    EXPECT_EQ(answered.size(), 32u);
    EXPECT_NE(answered, device);
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::AdvertisingId(), answered) << "read back from the folder";
    EXPECT_EQ(DeviceInfo::DeviceId(), device);

    // A folder from before the advertising id: its account was made with the
    // device id, which must go on logging in; the device gets a new id.
    fs::remove(dir / "advertising-id");
    DeviceInfo::Reset();
    EXPECT_NE(DeviceInfo::DeviceId(), device);
    EXPECT_EQ(DeviceInfo::AdvertisingId(), device);
    // A stop between the two writes leaves them equal: mended the same way.
    WriteText(dir / "device-id", device + "\n");
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::AdvertisingId(), device);
    EXPECT_NE(DeviceInfo::DeviceId(), device);

    // A damaged id file is kept for the player, not overwritten.
    WriteText(dir / "advertising-id", "not an id");
    DeviceInfo::Reset();
    EXPECT_NE(DeviceInfo::AdvertisingId(), device);
    ASSERT_EQ(Aside(dir.path).size(), 1u);
    std::ifstream kept(Aside(dir.path)[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not an id");
    DataFolder::Reset();
    DeviceInfo::Reset();
}

TEST(DataFolder, ReadsOnlyRegularFilesAndNeverWaits) {
    test::TempFolder dir;
    WriteText(dir / "small", "12345");
    std::string error;
    EXPECT_EQ(ReadWholeFile(dir / "small", &error, 5), "12345");
    EXPECT_EQ(ReadWholeFile(dir / "small", &error, 4), std::nullopt);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    fs::create_symlink(dir / "small", dir / "link");
    EXPECT_EQ(ReadWholeFile(dir / "link"), "12345") << "a link to a file reads as the file";
    for (test::OddFile kind : test::OddFiles) {
        SCOPED_TRACE(test::NameOf(kind));
        test::PutOddFile(dir / "odd", kind);
        error.clear();
        EXPECT_EQ(ReadWholeFile(dir / "odd", &error), std::nullopt);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(IsDanglingLink(dir / "odd"), kind == test::OddFile::LinkToNothing);
    }
    EXPECT_FALSE(IsDanglingLink(dir / "link"));
}

// A file the game writes, with something else in its place: the open neither
// blocks nor writes into it. The odd thing is kept aside and a new file takes
// the place; a huge file is a file, and is written over or appended to.
TEST(DataFolder, WritesPastAnythingInAFilesPlace) {
    test::TempFolder dir;
    for (test::OddFile kind : test::OddFiles) {
        for (bool append : {false, true}) {
            SCOPED_TRACE(std::string(test::NameOf(kind)) + (append ? ", appending" : ""));
            for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
            test::PutOddFile(dir / "out", kind);
            std::string error;
            const int fd = OpenForWriting(dir / "out", append, &error);
            ASSERT_GE(fd, 0) << error;
            EXPECT_EQ(::write(fd, "new", 3), 3);
            ::close(fd);
            size_t kept = 0;
            for (auto& e : fs::directory_iterator(dir.path))
                kept += e.path().filename().string().rfind("out.damaged-", 0) == 0;
            EXPECT_EQ(kept, kind == test::OddFile::Huge ? 0u : 1u);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out")));
            if (kind != test::OddFile::Huge || !append) { EXPECT_EQ(fs::file_size(dir / "out"), 3u); }
        }
    }
    // The game's own temporary file is not written through a link, even to a file.
    WriteText(dir / "elsewhere", "keep");
    fs::create_symlink(dir / "elsewhere", dir / "save.dat.tmp");
    ASSERT_TRUE(WriteFileAtomically(dir / "save.dat", "blob"));
    EXPECT_EQ(ReadWholeFile(dir / "elsewhere"), "keep");
    EXPECT_EQ(ReadWholeFile(dir / "save.dat"), "blob");
}
