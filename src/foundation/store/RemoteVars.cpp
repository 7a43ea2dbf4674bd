/*
 * Keeps tuning values as text in a registry keyed by collection and then id. Registration takes
 * the code's default unless SecurePrefs holds an override that converts to the registered type,
 * and the typed getters convert the text anew on each call. Load runs a callback over the
 * registered variables and writes its answers to both the registry and SecurePrefs, where a later
 * registration finds them. SecurePrefs must be initialised before the first Add, since the
 * override check throws otherwise.
 */
#include "foundation/store/RemoteVars.h"

#include "engine/core/Log.h"
#include "foundation/store/SecurePrefs.h"

#include <optional>

namespace bm {

namespace {

std::map<std::string, std::map<std::string, std::string>>& Registry() {
    static std::map<std::string, std::map<std::string, std::string>> r;
    return r;
}

/// The type a variable was registered with, to check a stored override against.
enum class Kind { Int, Long, Float, Text };

// Tries the conversion that the matching getter will use and discards the result. Text meets none
// of the tests and so converts in every case. "3000000000" fails as an Int, being out of range,
// but passes as a Long.
bool Converts(const std::string& text, Kind kind) {
    try {
        if (kind == Kind::Int) StoreText::ToInt(text);
        if (kind == Kind::Long) StoreText::ToLong(text);
        if (kind == Kind::Float) StoreText::ToFloat(text);
        return true;
    } catch (const std::exception&) { return false; }
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Int:
        return "an int";
    case Kind::Long:
        return "a long";
    case Kind::Float:
        return "a float";
    case Kind::Text:
        return "a text";
    }
    return "a value";
}

void Register(const std::string& collection, const std::string& id, std::string text, Kind kind) {
    auto& map = RemoteVars::GetCollection(collection);
    if (map.count(id)) throw StoreError("An item with the same key has already been added. Key: " + id);
    std::string key = RemoteVars::GetSecurePrefsKey(collection, id);
    if (SecurePrefs::HasKey(key)) {
        // An override that cannot be read as the variable's type would fail
        // every later read, deep inside whatever set-up reads it; the code
        // default stands in, and the override is named once here.
        std::string stored = SecurePrefs::ReadString(key);
        // The override is kept exactly as stored: " 5 " passes for an int and stays " 5 ", and the
        // getter trims it again.
        if (Converts(stored, kind))
            text = std::move(stored);
        else
            Log::Warning("RemoteVars override " + key + " of collection " + collection + ", id " + id + ": \"" +
                         stored + "\" is not " + KindName(kind) + "; the default " + text + " applies");
    }
    map.emplace(id, std::move(text));
}

std::optional<std::string> Lookup(const std::string& collection, const std::string& id) {
    auto& map = RemoteVars::GetCollection(collection);
    auto it = map.find(id);
    if (it == map.end()) {
        Log::Error("RemoteVars " + id + " does not exist in collection " + collection);
        return std::nullopt;
    }
    return it->second;
}

} // namespace

void RemoteVars::Add(const std::string& c, const std::string& id, int32_t v) {
    Register(c, id, std::to_string(v), Kind::Int);
}
void RemoteVars::Add(const std::string& c, const std::string& id, int64_t v) {
    Register(c, id, std::to_string(v), Kind::Long);
}
void RemoteVars::Add(const std::string& c, const std::string& id, float v) {
    // The text keeps seven significant digits, so GetFloat may answer a close neighbour of the
    // default instead of the same value.
    Register(c, id, StoreText::FromFloat(v), Kind::Float);
}
void RemoteVars::Add(const std::string& c, const std::string& id, const std::string& v) {
    Register(c, id, v, Kind::Text);
}

int32_t RemoteVars::GetInt(const std::string& c, const std::string& id) {
    auto t = Lookup(c, id);
    return t ? StoreText::ToInt(*t) : 0;
}
int64_t RemoteVars::GetLong(const std::string& c, const std::string& id) {
    auto t = Lookup(c, id);
    return t ? StoreText::ToLong(*t) : 0;
}
float RemoteVars::GetFloat(const std::string& c, const std::string& id) {
    auto t = Lookup(c, id);
    return t ? StoreText::ToFloat(*t) : 0.0f;
}
std::string RemoteVars::GetString(const std::string& c, const std::string& id) { return Lookup(c, id).value_or(""); }

std::map<std::string, std::string>& RemoteVars::GetCollection(const std::string& collection) {
    // Lookup comes through here too, so a read from an unknown collection leaves an empty one
    // behind, which Load then walks without effect.
    return Registry()[collection];
}

std::string RemoteVars::GetSecurePrefsKey(const std::string& collection, const std::string& id) {
    return "rv_" + collection + ":" + id;
}

void RemoteVars::Load(
    const std::function<std::string(const std::string&, const std::string&, const std::string&)>& fn) {
    if (!SecurePrefs::IsInitialized()) {
        Log::Error("RemoteVars requires SecurePrefs to be initialized.");
        return;
    }
    std::vector<std::string> names;
    // The names are copied before a callback runs, so the walk holds no iterator into the registry
    // while fn is free to change it. Collections that fn adds are not visited in this call.
    for (auto& [name, vars] : Registry()) names.push_back(name);
    for (auto& name : names) {
        std::vector<std::string> ids;
        for (auto& [id, text] : Registry()[name]) ids.push_back(id);
        for (auto& id : ids) {
            // If fn throws, the variables handled so far stay replaced and the rest keep their
            // values.
            std::string next = fn(name, id, Registry()[name][id]);
            // The answer is taken as given, with no conversion tried; Register makes that test
            // when the variable is next registered.
            Registry()[name][id] = next;
            SecurePrefs::SetString(GetSecurePrefsKey(name, id), next);
        }
    }
}

void RemoteVars::Reset() { Registry().clear(); }

} // namespace bm
