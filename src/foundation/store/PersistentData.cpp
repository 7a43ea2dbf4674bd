#include "foundation/store/PersistentData.h"

#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"

namespace bm {
namespace {
std::filesystem::path cached;
}

std::filesystem::path PersistentData::Path() {
    if (cached.empty()) {
        Preferences& prefs = Preferences::Shared();
        std::string stored = prefs.GetString("persistentDataPath");
        if (stored.empty()) {
            stored = DataFolder::Path().string();
            prefs.SetString("persistentDataPath", stored);
            prefs.Flush();
        }
        cached = stored;
    }
    std::error_code ec;
    std::filesystem::create_directories(cached, ec);
    return cached;
}

void PersistentData::Reset() { cached.clear(); }

} // namespace bm
