/*
 * Supplies the functions through which flags and texts are read and written, and lets a caller
 * swap them one by one. The default set picks its backing on each call: SecurePrefs once that is
 * initialised, otherwise a shared map in memory. Values written to the map are not carried over
 * when SecurePrefs opens.
 */
#include "foundation/store/MetaStore.h"

#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"

namespace bm {

namespace {

MetaStore InMemory();

// The game's encrypted store once it is open; a map in memory before that,
// which is what tests run on.
MetaStore Default() {
    MetaStore memory = InMemory();
    MetaStore s;
    // The check sits inside the function, not around it, so a set built early switches over by
    // itself once SecurePrefs is initialised.
    s.hasKey = [memory](const std::string& k) {
        return SecurePrefs::IsInitialized() ? SecurePrefs::HasKey(k) : memory.hasKey(k);
    };
    s.getBool = [memory](const std::string& k) {
        // ReadBool is the lenient read: an entry that does not parse gives false instead of
        // throwing.
        return SecurePrefs::IsInitialized() ? SecurePrefs::ReadBool(k) : memory.getBool(k);
    };
    s.setBool = [memory](const std::string& k, bool v) {
        if (SecurePrefs::IsInitialized())
            SecurePrefs::SetBool(k, v);
        else
            memory.setBool(k, v);
    };
    s.getString = [memory](const std::string& k) {
        return SecurePrefs::IsInitialized() ? SecurePrefs::ReadString(k) : memory.getString(k);
    };
    s.setString = [memory](const std::string& k, const std::string& v) {
        if (SecurePrefs::IsInitialized())
            SecurePrefs::SetString(k, v);
        else
            memory.setString(k, v);
    };
    s.save = [] {
        if (auto* shell = MobileController::Existing()) shell->SaveProgress();
    };
    return s;
}

MetaStore InMemory() {
    MetaStore s;
    s.hasKey = [](const std::string& k) { return MetaStore::Memory().count(k) > 0; };
    s.getBool = [](const std::string& k) {
        auto& m = MetaStore::Memory();
        auto it = m.find(k);
        // Only the exact text "True" counts, so a missing key, or "true" written through
        // setString, reads as false.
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
    static MetaStore current = Default();
    return current;
}

void MetaStore::Use(MetaStore store) {
    // Gaps are filled singly, so a caller that replaces only save still gets working reads and
    // writes.
    MetaStore fallback = Default();
    if (!store.hasKey) store.hasKey = fallback.hasKey;
    if (!store.getBool) store.getBool = fallback.getBool;
    if (!store.setBool) store.setBool = fallback.setBool;
    if (!store.getString) store.getString = fallback.getString;
    if (!store.setString) store.setString = fallback.setString;
    if (!store.save) store.save = fallback.save;
    // Assigns into the one static object, so references already taken from Current see the new
    // functions.
    Current() = std::move(store);
}

} // namespace bm
