#pragma once
// The local record cache: one JSON record per type, in the player
// preferences under the type's short name. Every write reaches the disk at
// once; a delete waits for the next write. A record that does not parse is
// logged and reads as absent.
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/modules/Module.h"

namespace bm {

class Preferences;

class JsonSerializator : public Module, public ISerializator {
public:
    /// Uses the shared preferences unless a store is given (tests).
    explicit JsonSerializator(Preferences* store = nullptr) : store(store) {}
    using ISerializator::Delete;
    using ISerializator::Exists;

    std::optional<std::string> ReadRecord(const TypeId& type) override;
    void WriteRecord(const TypeId& type, const std::string& json, bool overwrite) override;
    bool Exists(const TypeId& type) override;
    void Delete(const TypeId& type) override;

private:
    Preferences& Store();
    Preferences* store;
};

/// Reads the cached record of T into `record`; false (and logged) when it is
/// absent or unreadable, `record` then reset to a new one. Record types that
/// are values have no "none", so callers use this instead of Deserialize.
template <typename T>
bool ReadCachedRecord(ISerializator& cache, T& record) {
    if (!cache.Exists<T>()) return false;
    auto json = cache.ReadRecord(TypeIdOf<T>());
    if (json) {
        try {
            T read{};
            FromJson(read, *json);
            record = std::move(read);
            return true;
        } catch (const std::exception& e) {
            Log::Error("Cannot deserialize object of type <b>" + ShortTypeName<T>() + "</b>: " + e.what());
        }
    }
    record = T{};
    return false;
}

} // namespace bm
