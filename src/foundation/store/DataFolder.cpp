/*
 * Resolves the folder for durable files and keeps a small text map of preferences inside it. Both
 * classes share one process-wide State: the preferences file is found through the platform folder,
 * and the persistent path is itself a preference. The map is read on first use and reaches the
 * disk only through Flush.
 */
#include "foundation/store/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace bm {

namespace fs = std::filesystem;

namespace {

struct State {
    fs::path platform;
    std::map<std::string, std::string> prefs;
    bool prefsRead = false;
};

State& St() {
    static State s;
    return s;
}

fs::path PrefsFile() { return DataFolder::PlatformFolder() / "prefs.txt"; }

// One "key=value" line each; keys and values hold no line breaks.
void ReadPrefs() {
    State& s = St();
    if (s.prefsRead) return;
    // Set before the file is opened, so a missing file counts as read and is not tried again until
    // Reset.
    s.prefsRead = true;
    std::ifstream in(PrefsFile());
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first '=': "a=b=c" gives key "a" and value "b=c". A line without one
        // is skipped.
        auto eq = line.find('=');
        if (eq != std::string::npos) s.prefs[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

} // namespace

std::optional<std::string> Preferences::GetString(const std::string& key) {
    ReadPrefs();
    auto it = St().prefs.find(key);
    if (it == St().prefs.end()) return std::nullopt;
    return it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    ReadPrefs();
    St().prefs[key] = value;
}

void Preferences::Flush() {
    std::error_code ec;
    fs::create_directories(DataFolder::PlatformFolder(), ec);
    std::ofstream out(PrefsFile(), std::ios::trunc);
    for (auto& [k, v] : St().prefs) out << k << '=' << v << '\n';
    if (!out) Log::Warning("The preferences could not be written to " + PrefsFile().string());
}

void Preferences::Reset() {
    St().prefs.clear();
    St().prefsRead = false;
}

void DataFolder::SetPlatformFolder(const fs::path& folder) {
    St().platform = folder;
    // The map came from the old folder's file, so it is dropped, unflushed changes included, and
    // the next access reads the new folder's file.
    Preferences::Reset();
}

fs::path DataFolder::PlatformFolder() {
    if (St().platform.empty()) St().platform = DefaultFolder();
    return St().platform;
}

fs::path DataFolder::DefaultFolder() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "brindlemoor";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/brindlemoor";
    return fs::current_path() / "brindlemoor-data";
}

fs::path DataFolder::PersistentDataPath() {
    auto cached = Preferences::GetString("persistentDataPath");
    fs::path folder;
    if (cached && !cached->empty()) {
        folder = *cached;
    } else {
        folder = PlatformFolder();
        Preferences::SetString("persistentDataPath", folder.string());
        Preferences::Flush();
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

void DataFolder::Reset() {
    St().platform.clear();
    Preferences::Reset();
}

} // namespace bm
