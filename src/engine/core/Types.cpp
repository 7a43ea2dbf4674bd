/*
 * Keeps the process-wide table of registered types and answers lookups by name, by C++ type and by
 * base. Each entry has its own heap block, so pointers handed out stay valid as more types
 * register.
 */
#include "engine/core/Types.h"

namespace bm {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

std::string TypeRegistry::ShortOf(const std::string& fullName) {
    auto dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void TypeRegistry::Insert(TypeEntry e) {
    if (auto it = byType.find(e.type); it != byType.end()) {
        *it->second = e; // registering twice (a test that starts afresh) replaces
        return;
    }
    entries.push_back(std::make_unique<TypeEntry>(std::move(e)));
    TypeEntry* p = entries.back().get();
    byType[p->type] = p;
    byName[p->fullName] = p;
    // The first type keeps a short name: after "A.Item" and "B.Item", "Item" finds the former.
    byName.try_emplace(p->shortName, p);
}

const TypeEntry* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

const TypeEntry* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

bool TypeRegistry::IsA(const TypeEntry& type, const TypeEntry& base) const {
    if (type.type == base.type) return true;
    if (!type.table) return false;
    for (std::type_index b : type.table->bases)
        if (const TypeEntry* e = Find(b); e && IsA(*e, base)) return true;
    return false;
}

std::vector<const TypeEntry*> TypeRegistry::All() const {
    std::vector<const TypeEntry*> out;
    for (auto& e : entries) out.push_back(e.get());
    return out;
}

} // namespace bm
