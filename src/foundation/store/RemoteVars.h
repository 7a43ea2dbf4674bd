#pragma once
// Tuning variables by collection and id, registered in code with a typed
// default and read by any type: values are held as text and converted on
// each read. A text stored under "rv_COLLECTION:ID" overrides the default
// when the variable is registered; that is how dormant features are switched on.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace bm {

class RemoteVars {
public:
    static constexpr const char* PrefsRemoteVarsPrefix = "rv_{0}:{1}";

    /// Registers a variable. A second registration of an id throws and the
    /// first value stays. A stored override that does not convert to the
    /// default's type is logged and the default applies. Needs the store
    /// initialised.
    static void Add(const std::string& collection, const std::string& id, int32_t value);
    static void Add(const std::string& collection, const std::string& id, int64_t value);
    static void Add(const std::string& collection, const std::string& id, float value);
    static void Add(const std::string& collection, const std::string& id, const std::string& value);
    static void Add(const std::string& collection, const std::string& id, const char* value) {
        Add(collection, id, std::string(value ? value : ""));
    }

    /// An unknown variable logs "RemoteVars ID does not exist in collection C"
    /// and answers zero; a text that does not convert throws.
    static int32_t GetInt(const std::string& collection, const std::string& id);
    static int64_t GetLong(const std::string& collection, const std::string& id);
    static float GetFloat(const std::string& collection, const std::string& id);
    static std::string GetString(const std::string& collection, const std::string& id);

    /// The collection's map; an unknown one is created empty.
    static std::map<std::string, std::string>& GetCollection(const std::string& collection);
    static std::string GetSecurePrefsKey(const std::string& collection, const std::string& id);
    /// Replaces every value by the callback's answer and stores it as an override.
    static void Load(const std::function<std::string(const std::string&, const std::string&, const std::string&)>& fn);

    static void Reset();
};

} // namespace bm
