#pragma once
// Where durable files live, and the small preferences map beside the store.
// The program sets the folder at start (--data-dir or the XDG data folder);
// the first folder seen is cached under "persistentDataPath" for good.
#include <filesystem>
#include <optional>
#include <string>

namespace bm {

class Preferences {
public:
    static std::optional<std::string> GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    /// Writes the map to "prefs.txt" in the platform folder.
    static void Flush();
    static void Reset();
};

class DataFolder {
public:
    /// The platform's folder: what the program was given, or the XDG data folder.
    static void SetPlatformFolder(const std::filesystem::path& folder);
    static std::filesystem::path PlatformFolder();
    /// The cached folder; created when missing.
    static std::filesystem::path PersistentDataPath();
    /// $XDG_DATA_HOME/brindlemoor, or ~/.local/share/brindlemoor.
    static std::filesystem::path DefaultFolder();
    static void Reset();
};

} // namespace bm
