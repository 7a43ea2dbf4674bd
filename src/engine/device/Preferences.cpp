/*
 * Keeps named texts and integers in memory and stores them as one flat JSON object. The
 * constructor loads the file, the setters change only the map and mark it dirty, and Flush, which
 * the destructor also calls, writes it back. One mutex per object guards the map and the dirty
 * flag, while sharedMutex guards the making and closing of the shared instance. A damaged file is
 * set aside and the store starts empty.
 */
#include "engine/device/Preferences.h"

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"

#include <climits>
#include <memory>
#include <nlohmann/json.hpp>

namespace bm {

namespace {

std::mutex sharedMutex;
std::unique_ptr<Preferences> shared;

} // namespace

Preferences& Preferences::Shared() {
    std::lock_guard lock(sharedMutex);
    if (!shared) {
        // The folder is prepared first because the constructor reads the file at once.
        DataFolder::Ensure();
        shared = std::make_unique<Preferences>(DataFolder::Path() / "preferences.json");
    }
    return *shared;
}

// Destroying the instance flushes it. References handed out by Shared dangle afterwards, and the
// next Shared call reads the file again.
void Preferences::CloseShared() {
    std::lock_guard lock(sharedMutex);
    shared.reset();
}

Preferences::Preferences(std::filesystem::path f) : file(std::move(f)) { Load(); }

Preferences::~Preferences() { Flush(); }

// Takes no lock, as it runs in the constructor before another thread can know the object.
void Preferences::Load() {
    std::error_code ec;
    if (IsDanglingLink(file)) {
        Log::Warningf("The preferences file {} is a link to {}, which does not exist; starting with empty "
                      "preferences, and the next save replaces the link with a file",
                      file.string(), std::filesystem::read_symlink(file, ec).string());
        return;
    }
    // A missing file is an ordinary first start, so it returns without a warning.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
    // Anything that does not read whole (a pipe, a device, a huge file) is
    // damage like bad text: kept aside, never read again or overwritten.
    std::string reason;
    const std::optional<std::string> text = ReadWholeFile(file, &reason);
    try {
        // Thrown inside the try so that an unreadable file takes the same path as bad JSON.
        if (!text) throw std::runtime_error(reason);
        // The store is flat: anything nested is damage, and deep nesting is
        // refused while it is read rather than built and walked.
        const nlohmann::json doc =
            nlohmann::json::parse(*text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                if (depth >= MaxJsonDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                              event == nlohmann::json::parse_event_t::array_start))
                    throw std::runtime_error("nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
                return true;
            });
        if (!doc.is_object()) throw std::runtime_error("not an object");
        std::map<std::string, Value> read;
        for (const auto& [key, value] : doc.items()) {
            if (value.is_string())
                read[key] = value.get<std::string>();
            else if (value.is_number_unsigned() ? value.get<uint64_t>() <= INT_MAX
                                                : value.is_number_integer() && value.get<int64_t>() >= INT_MIN &&
                                                      value.get<int64_t>() <= INT_MAX)
                read[key] = value.get<int>();
            else
                throw std::runtime_error("value of " + key + " is neither text nor a 32-bit integer");
        }
        // Reached only when every entry passed, so one bad value leaves the store empty rather
        // than half filled.
        values = std::move(read);
    } catch (const std::exception& e) {
        keptAside = KeepAside(file);
        Log::Warningf("The preferences file {} is damaged ({}); kept as {}; starting with empty preferences",
                      file.string(), e.what(), keptAside.empty() ? "nothing" : keptAside.string());
    }
}

// A key holding an integer counts as absent here and gives the fallback; nothing is converted.
// GetInt treats texts the same way.
std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : fallback;
}

// Replaces an earlier value of either type, and marks the store dirty even when the value is
// unchanged.
void Preferences::SetString(const std::string& key, std::string value) {
    std::lock_guard lock(mutex);
    values[key] = std::move(value);
    dirty = true;
}

void Preferences::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex);
    values[key] = value;
    dirty = true;
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex);
    return values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex);
    // Deleting an absent key changes nothing, so it causes no write.
    if (values.erase(key)) dirty = true;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex);
    if (!values.empty()) dirty = true;
    values.clear();
}

// Holds the lock through the write, so no setter can slip a change in between the copy and the
// clearing of dirty, where it would be lost. A store without changes succeeds without touching the
// file.
bool Preferences::Flush(std::string* error) {
    std::lock_guard lock(mutex);
    if (!dirty) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const std::string* text = std::get_if<std::string>(&value))
            doc[key] = *text;
        else
            doc[key] = std::get<int>(value);
    }
    std::string reason;
    // Replace broken UTF-8 rather than fail: a key must never block the write.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    // On failure dirty stays set, so a later Flush tries again.
    if (!WriteFileAtomically(file, text, &reason)) {
        Log::Errorf("Cannot save the preferences: {}", reason);
        if (error) *error = reason;
        return false;
    }
    dirty = false;
    return true;
}

} // namespace bm
