#pragma once
// The explicit type registry: each layer has one Register...Types function
// that lists its component, asset and record types by name. Nothing registers
// itself from a static initialiser.
#include "engine/core/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace bm {

/// A loaded resource: settings, texture, sound, mesh... Found by resources path.
class Asset : public EngineObject {
public:
    std::string name; // the file name without folder or extension
    std::string path; // the resources path it was loaded from
};

struct TypeEntry {
    std::string fullName;  // "Vorn.AudioManager"
    std::string shortName; // "AudioManager"
    std::type_index type;
    const FieldTable* table = nullptr;
    std::function<std::unique_ptr<EngineObject>()> create;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <typename T>
    TypeRegistry& Add(const std::string& fullName) {
        TypeEntry e{fullName, ShortOf(fullName), typeid(T), &TableOf<T>(), nullptr};
        if constexpr (std::is_base_of_v<EngineObject, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>)
            e.create = [] { return std::unique_ptr<EngineObject>(new T()); };
        Insert(std::move(e));
        return *this;
    }
    /// By full or short name.
    const TypeEntry* Find(std::string_view name) const;
    const TypeEntry* Find(std::type_index type) const;
    template <typename T>
    const TypeEntry* Find() const {
        return Find(typeid(T));
    }
    /// The registered entry of an object's dynamic type.
    const TypeEntry* Of(const EngineObject& object) const { return Find(typeid(object)); }
    /// Whether the type is `base` or takes it in, directly or through its
    /// bases: data that names a button also finds a button of a subclass.
    bool IsA(const TypeEntry& type, const TypeEntry& base) const;
    std::vector<const TypeEntry*> All() const;

    static std::string ShortOf(const std::string& fullName);

private:
    void Insert(TypeEntry e);
    std::vector<std::unique_ptr<TypeEntry>> entries;
    std::unordered_map<std::string, TypeEntry*> byName;
    std::unordered_map<std::type_index, TypeEntry*> byType;
};

/// The short registered name of T, for logs and storage keys.
template <typename T>
std::string TypeName() {
    const TypeEntry* e = TypeRegistry::Get().Find<T>();
    return e ? e->shortName : std::string("?");
}

} // namespace bm
