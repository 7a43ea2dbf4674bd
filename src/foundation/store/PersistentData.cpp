#include "foundation/store/PersistentData.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"

namespace bm {
namespace {
std::filesystem::path cached;

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (a == b) return true;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}
} // namespace

std::filesystem::path PersistentData::Path() {
    if (cached.empty()) {
        // The preferences live in the data folder, so a copied or moved folder
        // brings the old folder's path along: it is written down again for
        // this folder instead of being followed to a save that is not ours.
        const std::filesystem::path current = DataFolder::Path();
        Preferences& prefs = Preferences::Shared();
        const std::string stored = prefs.GetString("persistentDataPath");
        if (stored.empty() || !SameFolder(stored, current)) {
            if (!stored.empty())
                Log::Info("The data folder was first used as " + stored + "; it is now " + current.string() +
                          ", which keeps the save");
            prefs.SetString("persistentDataPath", current.string());
            prefs.Flush();
        }
        cached = current;
    }
    std::error_code ec;
    std::filesystem::create_directories(cached, ec);
    return cached;
}

void PersistentData::Reset() { cached.clear(); }

} // namespace bm
