/*
 * Looks up table entries by name and runs their stored closures on an untyped object pointer, so
 * that pointer must address the type the table was built for. Bulk loading is driven by the
 * members of the data, while saving and copying walk the declared fields in order. Vector and
 * colour parsing sits here too, turning several data shapes into components.
 */
#include "engine/core/Fields.h"

namespace bm {

const FieldInfo* FieldTable::Field(std::string_view name) const {
    // The first match wins, so a name declared twice resolves to its earlier entry.
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* FieldTable::Operation(std::string_view name) const {
    for (auto& o : operations)
        if (o.name == name) return &o;
    return nullptr;
}

void FieldTable::Load(void* target, const Node& data, LoadContext* ctx, std::string_view typeName) const {
    // Null data leaves the target as it was.
    if (data.IsNull()) return;
    if (!data.IsMap()) throw DataError(data, "expected the fields of " + std::string(typeName));
    for (auto& [name, value] : data.Members()) {
        const FieldInfo* f = Field(name);
        // Record JSON (no load context) comes from stores and servers that may
        // know more members than this build: those are ignored. Assets stay strict.
        if (!f && !ctx) continue;
        if (!f) throw DataError(value, "unknown field '" + name + "' of " + std::string(typeName));
        try {
            // Fields are written one by one, so a throw keeps those already loaded. A DataError
            // passes unchanged; others, such as a number out of range, gain the node and field
            // name.
            f->load(target, value, ctx);
        } catch (const DataError&) { throw; } catch (const std::exception& e) {
            throw DataError(value, "field '" + name + "': " + e.what());
        }
    }
}

Node FieldTable::Save(const void* target) const {
    Node n = Node::MakeMap();
    for (auto& f : fields) n.Set(f.name, f.save(target));
    return n;
}

void FieldTable::Copy(void* dst, const void* src, const CloneContext* ctx) const {
    for (auto& f : fields) f.copy(dst, src, ctx);
}

Node FieldTable::Get(const void* target, std::string_view field) const {
    const FieldInfo* f = Field(field);
    if (!f) throw DataError("unknown field '" + std::string(field) + "'");
    return f->save(target);
}

void FieldTable::Set(void* target, std::string_view field, const Node& value) const {
    const FieldInfo* f = Field(field);
    if (!f) throw DataError("unknown field '" + std::string(field) + "'");
    // With no load context, a non-empty reference throws here.
    f->load(target, value, nullptr);
}

bool FieldTable::Invoke(void* target, std::string_view op, const Node& argument) const {
    const OperationInfo* o = Operation(op);
    if (!o) return false;
    // A null argument reaches a one-parameter operation as a default-constructed value.
    o->call(target, argument);
    return true;
}

Vec4 LoadVector(const Node& n, int size) {
    Vec4 v(0);
    if (n.IsList()) {
        if (static_cast<int>(n.Size()) != size) throw DataError(n, "expected " + std::to_string(size) + " numbers");
        for (int i = 0; i < size; i++) v[i] = static_cast<float>(n[i].AsFloat());
        return v;
    }
    if (n.IsMap()) {
        // Absent components stay 0: {"y": 2} at size 3 gives (0, 2, 0). Size must not exceed these
        // four names.
        static const char* names[] = {"x", "y", "z", "w"};
        for (int i = 0; i < size; i++)
            if (const Node* c = n.Find(names[i])) v[i] = static_cast<float>(c->AsFloat());
        return v;
    }
    if (n.GetKind() == Node::Kind::Int || n.GetKind() == Node::Kind::Float) {
        float f = static_cast<float>(n.AsFloat()); // one number fills every component
        return Vec4(f);
    }
    throw DataError(n, "expected " + std::to_string(size) + " numbers");
}

void Codec<Color>::Load(Color& v, const Node& n, LoadContext*) {
    if (n.GetKind() == Node::Kind::String) {
        auto c = Color::FromHex(n.AsString());
        if (!c) throw DataError(n, "expected a colour such as #35B6F2");
        v = *c;
        return;
    }
    // Three numbers mean an opaque colour; LoadVector would refuse them because it needs exactly
    // four.
    if (n.IsList() && n.Size() == 3) {
        v = {static_cast<float>(n[0].AsFloat()), static_cast<float>(n[1].AsFloat()), static_cast<float>(n[2].AsFloat()),
             1};
        return;
    }
    Vec4 t = LoadVector(n, 4);
    v = {t.x, t.y, t.z, t.w};
}

} // namespace bm
