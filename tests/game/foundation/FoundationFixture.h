#pragma once
// A fresh engine and a fresh foundation for each test: the store's settings
// with fixed keys, an empty data folder, a steerable wall clock, and the log
// lines of the test kept for checks.
#include "../../support/SceneFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Preferences.h"
#include "foundation/FoundationTypes.h"
#include "foundation/store/PersistentData.h"
#include "foundation/store/SecurePrefs.h"
#include "game/GameAssets.h"
#include "platform/Analytics.h"
#include "platform/DialogQueue.h"
#include "platform/Notifications.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace bm::test {

class FoundationFixture : public SceneFixture {
protected:
    static constexpr const char* EntryKey = "0123456789abcdef0123456789abcdef";
    static constexpr const char* SerializeKey = "fedcba9876543210";
    static constexpr int64_t Day = 864'000'000'000;
    static constexpr int64_t Hour = 36'000'000'000;

    void SetUp() override {
        SceneFixture::SetUp();
        ResetFoundationState();
        RegisterFoundationTypes();
        WriteAsset("Configs/StoreConfig.yaml", std::string("asset: MobileGame.StoreConfig\nsecurePrefsKey: \"") +
                                                   EntryKey + "\"\nsecurePrefsSerializeKey: \"" + SerializeKey +
                                                   "\"\n");
        // The game's own texts, in English whatever the machine's language, so
        // that screens read as they do for an English player.
        WriteAsset("Configs/Localization.yaml", GameTexts());
        setenv("LC_ALL", "C.UTF-8", 1);
        data = dir / "data";
        std::filesystem::create_directories(data);
        UseDataFolder();
        now = CivilTime{2027, 1, 5, 9, 0, 0}.ToTicks();
        WallClock::Inject([this] { return now; }, 0);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level >= LogLevel::Error) errors.emplace_back(line);
        });
        Log::SetConsoleLevel(LogLevel::Exception);
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetConsoleLevel(LogLevel::Info);
        WallClock::Reset();
        SceneFixture::TearDown();
        ResetFoundationState();
        Preferences::CloseShared();
        DataFolder::Reset();
        ResetPlatform();
    }
    /// Points the data folder and everything that writes into it at the test's folder.
    void UseDataFolder() {
        Preferences::CloseShared();
        DataFolder::Set(data);
        PersistentData::Reset();
        ResetPlatform();
    }
    static void ResetPlatform() {
        Notifications::Reset();
        DialogQueue::Clear();
        Analytics::Reset();
        DeviceInfo::Reset();
    }
    void InitStore() { SecurePrefs::Init(EntryKey, SerializeKey); }
    /// How many log lines of this test start with the text.
    int Logged(const std::string& start) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }

    std::filesystem::path data;
    int64_t now = 0;
    std::vector<std::string> lines, errors;
    int sink = 0;
};

} // namespace bm::test
