#pragma once
// The meta-game's window on the player's durable state. Ownership flags,
// equipped items and mission progress live in the game's encrypted store;
// until it is open (and in tests) they act on a plain map in memory. A test
// may point them elsewhere.
#include <functional>
#include <map>
#include <string>

namespace bm {

struct MetaStore {
    std::function<bool(const std::string& key)> hasKey;
    std::function<bool(const std::string& key)> getBool;
    std::function<void(const std::string& key, bool value)> setBool;
    std::function<std::string(const std::string& key)> getString;
    std::function<void(const std::string& key, const std::string& value)> setString;
    /// Writes the whole store to the save file.
    std::function<void()> save;

    /// The functions in force.
    static MetaStore& Current();
    /// Points the meta-game at a store; a default-made one brings back the default.
    static void Use(MetaStore store);
    /// The map in memory behind the default store (for tests).
    static std::map<std::string, std::string>& Memory();
};

} // namespace bm
