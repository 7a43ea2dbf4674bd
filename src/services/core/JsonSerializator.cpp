/*
 * Keeps records as JSON text in Preferences, with the type's short name as key, so two types with
 * the same short name would share one record.
 */
#include "services/core/JsonSerializator.h"

#include "engine/core/Log.h"
#include "engine/device/Preferences.h"

namespace bm {

Preferences& JsonSerializator::Store() { return store ? *store : Preferences::Shared(); }

std::optional<std::string> JsonSerializator::ReadRecord(const TypeId& type) {
    if (!Store().HasKey(type.shortName)) return std::nullopt;
    std::string json = Store().GetString(type.shortName);
    try {
        // Parsed only as a check; the stored text is what is returned. Valid JSON that is not an
        // object, such as a list, is thrown into the same handler.
        Node parsed = Node::ParseJson(json);
        if (!parsed.IsMap()) throw std::runtime_error("not a JSON object");
    } catch (const std::exception& e) {
        Log::Error("Cannot deserialize object of type <b>" + type.shortName + "</b>: " + e.what());
        return std::nullopt;
    }
    return json;
}

void JsonSerializator::WriteRecord(const TypeId& type, const std::string& json, bool overwrite) {
    // Without overwrite an existing record stays untouched, and the caller learns of it only
    // through the log.
    if (!overwrite && Store().HasKey(type.shortName)) {
        Log::Error("Cannot serialize object of type <b>" + type.shortName + "</b>. Already exists!");
        return;
    }
    Store().SetString(type.shortName, json);
    Store().Flush();
}

bool JsonSerializator::Exists(const TypeId& type) { return Store().HasKey(type.shortName); }

void JsonSerializator::Delete(const TypeId& type) { Store().DeleteKey(type.shortName); }

} // namespace bm
