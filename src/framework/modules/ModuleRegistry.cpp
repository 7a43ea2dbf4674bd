/*
 * Keeps the known module interfaces and classes in two lists and finds them by stored name or by
 * run-time type. Both Insert overloads go through Put, so a list holds at most one entry per type,
 * and the Find methods scan linearly and return pointers into the lists. Do not keep such a
 * pointer across a later insertion, which may move the entries.
 */
#include "framework/modules/ModuleRegistry.h"

#include "engine/core/Types.h"

namespace bm {
namespace {
std::string_view Stored(std::string_view name) {
    auto comma = name.find(',');
    if (comma != std::string_view::npos) name = name.substr(0, comma);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return name;
}
template <typename E>
const E* ByName(const std::vector<E>& list, std::string_view storedName) {
    std::string_view name = Stored(storedName);
    if (name.empty()) return nullptr;
    // Full names are tried across the whole list before short names, so another entry's short name
    // cannot hide an exact match.
    for (auto& e : list)
        if (e.name == name) return &e;
    for (auto& e : list)
        if (e.shortName == name) return &e;
    return nullptr;
}
template <typename E>
const E* ByType(const std::vector<E>& list, std::type_index type) {
    for (auto& e : list)
        if (e.type == type) return &e;
    return nullptr;
}
template <typename E>
void Put(std::vector<E>& list, E info) {
    for (auto& e : list)
        if (e.type == info.type) {
            // Replacing in place keeps the entry's position, so registration order survives.
            e = std::move(info); // registering again (a fresh start) replaces
            return;
        }
    list.push_back(std::move(info));
}
} // namespace

ModuleRegistry& ModuleRegistry::Get() {
    // Never deleted, so the registry stays usable while other statics are destroyed at exit.
    static auto* r = new ModuleRegistry;
    return *r;
}

// "Vendor.Foo, Lib" gives "Foo"; a name without a dot comes back whole, trimmed.
std::string ModuleRegistry::ShortOf(const std::string& name) {
    std::string_view s = Stored(name);
    auto dot = s.rfind('.');
    return std::string(dot == std::string_view::npos ? s : s.substr(dot + 1));
}

void ModuleRegistry::Insert(ModuleInterfaceInfo info) { Put(interfaces, std::move(info)); }
void ModuleRegistry::Insert(ModuleClassInfo info) { Put(classes, std::move(info)); }

const ModuleInterfaceInfo* ModuleRegistry::FindInterface(std::string_view n) const { return ByName(interfaces, n); }
const ModuleInterfaceInfo* ModuleRegistry::FindInterface(std::type_index t) const { return ByType(interfaces, t); }
const ModuleClassInfo* ModuleRegistry::FindClass(std::string_view n) const { return ByName(classes, n); }
const ModuleClassInfo* ModuleRegistry::FindClass(std::type_index t) const { return ByType(classes, t); }

std::string ModuleRegistry::ShortName(std::type_index type) const {
    if (auto* i = FindInterface(type)) return i->shortName;
    if (auto* c = FindClass(type)) return c->shortName;
    if (auto* e = TypeRegistry::Get().Find(type)) return e->shortName;
    return "?";
}

} // namespace bm
