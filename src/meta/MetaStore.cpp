/*
 * Provides a store of replaceable functions that works before anything is connected: Current
 * starts out backed by a map in memory, and Use swaps in other functions.
 */
#include "meta/MetaStore.h"

namespace bm {

namespace {

MetaStore InMemory() {
    MetaStore s;
    s.hasKey = [](const std::string& k) { return MetaStore::Memory().count(k) > 0; };
    s.getBool = [](const std::string& k) {
        auto& m = MetaStore::Memory();
        auto it = m.find(k);
        // Booleans are kept as text, and only the exact string "True" reads as true; a missing key
        // reads as false.
        return it != m.end() && it->second == "True";
    };
    s.setBool = [](const std::string& k, bool v) { MetaStore::Memory()[k] = v ? "True" : "False"; };
    s.getString = [](const std::string& k) {
        auto& m = MetaStore::Memory();
        auto it = m.find(k);
        return it == m.end() ? std::string() : it->second;
    };
    s.setString = [](const std::string& k, const std::string& v) { MetaStore::Memory()[k] = v; };
    s.save = [] {};
    return s;
}

} // namespace

std::map<std::string, std::string>& MetaStore::Memory() {
    static std::map<std::string, std::string> memory;
    return memory;
}

MetaStore& MetaStore::Current() {
    // Built on first use, so callers need no set-up and do not depend on the order of static
    // initialisation.
    static MetaStore current = InMemory();
    return current;
}

void MetaStore::Use(MetaStore store) {
    // Functions the caller left empty are filled from the in-memory store, so the members of
    // Current can be called without a check. A partly filled store therefore splits its data: what
    // it lacks goes to memory.
    MetaStore fallback = InMemory();
    if (!store.hasKey) store.hasKey = fallback.hasKey;
    if (!store.getBool) store.getBool = fallback.getBool;
    if (!store.setBool) store.setBool = fallback.setBool;
    if (!store.getString) store.getString = fallback.getString;
    if (!store.setString) store.setString = fallback.setString;
    if (!store.save) store.save = fallback.save;
    Current() = std::move(store);
}

} // namespace bm
