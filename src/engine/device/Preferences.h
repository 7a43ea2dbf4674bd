#pragma once
// The player preferences: a small store of text and integer values by key,
// kept in a file in the data folder. Changes stay in memory until Flush, which
// writes the whole store through a temporary file and a rename, so a crash
// leaves the last flushed state. A damaged file is kept aside under another
// name and the store starts empty; a left-over temporary file is ignored.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace bm {

class Preferences {
public:
    /// The game's store, "preferences.json" in the data folder, opened on first
    /// use. It is flushed once more when the program ends normally.
    static Preferences& Shared();
    /// Flushes and forgets the shared store, so that the next Shared reopens it
    /// (tests, or after the data folder changed).
    static void CloseShared();

    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// A value stored as the other kind reads as the default.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes the store if it changed; false (and the reason logged and in
    /// `error`) when the file could not be written, the old one then intact.
    bool Flush(std::string* error = nullptr);
    const std::filesystem::path& File() const { return file; }
    /// Where a damaged file was moved at opening, or empty.
    const std::filesystem::path& KeptAside() const { return keptAside; }

private:
    void Load();
    using Value = std::variant<std::string, int>;
    std::filesystem::path file;
    std::filesystem::path keptAside;
    std::map<std::string, Value> values;
    bool dirty = false;
    mutable std::mutex mutex;
};

} // namespace bm
