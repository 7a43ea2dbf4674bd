#pragma once
// Field tables. A type names its fields and bindable operations once, in a
// static Describe(Fields<T>&); that one table loads it from asset data, clones
// it with references remapped, writes it as JSON in declared order and serves
// by-name access.
//
//   static void Describe(Fields<Coin>& f) {
//       f("value", &Coin::value)("icon", &Coin::icon);
//       f.Op("Collect", &Coin::Collect);
//   }
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

namespace bm {

class Asset;

/// Resolves references while data loads. References are texts: a path of
/// object names inside the file being loaded ("Panel/Play", "Panel/Play:Button"
/// for a component), or a resources path for an asset ("Sprites/coin").
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Finds the target: the object at the path if `accepts` takes it, else
    /// its first component that `accepts` takes. Throws DataError naming `at`
    /// when there is none.
    virtual EngineObject* ResolveObject(const Node& at, const std::string& path,
                                        const std::function<bool(EngineObject*)>& accepts) = 0;
    /// An asset by resources path; throws DataError naming `at` when missing.
    virtual EngineObject* ResolveAsset(const Node& at, const std::string& path,
                                       const std::function<bool(EngineObject*)>& accepts) = 0;
    /// Runs fn once every object of the load exists; references need that.
    virtual void Defer(std::function<void()> fn) = 0;
};

/// Remaps references from an original tree to its clone.
class CloneContext {
public:
    std::map<uint32_t, EngineObject*> map; // original slot index -> clone
    EngineObject* Remap(handles::Id id) const {
        auto it = map.find(id.index);
        return it == map.end() ? nullptr : it->second;
    }
};

/// Optional enum names: specialise with `static constexpr std::array names{...}`.
template <typename E>
struct EnumNames;

template <typename V, typename = void>
struct Codec;

/// The type-erased table of one type. Entries act on a pointer to that type.
struct FieldInfo {
    std::string name;
    std::function<void(void*, const Node&, LoadContext*)> load;
    std::function<Node(const void*)> save;
    std::function<void(void*, const void*, const CloneContext*)> copy;
};
struct OperationInfo {
    std::string name;
    std::function<void(void*, const Node&)> call; // argument may be null
    int parameterCount = 0;                       // 0, or 1 for an operation that takes a value
};

/// A member reached by name with any number of values, giving one back (none
/// for void). Parameter types are named as run-time lookups compare them:
/// "Boolean", "Int32", "Int64", "Single", "Double", "String", else "Object".
struct MethodInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    bool isStatic = false; // needs no object
    std::function<Node(void*, const std::vector<Node>&)> invoke;
};

template <typename V>
const char* ValueTypeName() {
    if constexpr (std::is_same_v<V, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<V, int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<V, int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<V, float>)
        return "Single";
    else if constexpr (std::is_same_v<V, double>)
        return "Double";
    else if constexpr (std::is_same_v<V, std::string>)
        return "String";
    else
        return "Object";
}

class FieldTable {
public:
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Members for by-name callers at run time, base classes' included.
    std::vector<MethodInfo> methods;
    /// The classes taken in with Inherit, nearest first.
    std::vector<std::type_index> bases;

    const FieldInfo* Field(std::string_view name) const;
    const OperationInfo* Operation(std::string_view name) const;

    /// Applies each member of a map node to its field; unknown names are errors.
    void Load(void* target, const Node& data, LoadContext* ctx, std::string_view typeName) const;
    /// All fields as a map in declared order.
    Node Save(const void* target) const;
    void Copy(void* dst, const void* src, const CloneContext* ctx) const;
    Node Get(const void* target, std::string_view field) const;
    void Set(void* target, std::string_view field, const Node& value) const;
    bool Invoke(void* target, std::string_view op, const Node& argument = {}) const;
};

template <typename T>
class Fields {
public:
    explicit Fields(FieldTable& t) : table(t) {}

    template <typename V, typename C>
    Fields& operator()(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated type");
        table.fields.push_back(FieldInfo{
            name, [member](void* obj, const Node& n, LoadContext* ctx) { Codec<V>::Load(Self(obj)->*member, n, ctx); },
            [member](const void* obj) { return Codec<V>::Save(Self(obj)->*member); },
            [member](void* dst, const void* src, const CloneContext* ctx) {
                Codec<V>::Copy(Self(dst)->*member, Self(src)->*member, ctx);
            }});
        return *this;
    }

    /// A bindable operation with no argument, or with one value argument.
    template <typename C>
    Fields& Op(const char* name, void (C::*fn)()) {
        table.operations.push_back({name, [fn](void* obj, const Node&) { (Self(obj)->*fn)(); }});
        return *this;
    }
    template <typename C, typename A>
    Fields& Op(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        table.operations.push_back({name,
                                    [fn](void* obj, const Node& n) {
                                        Arg a{};
                                        if (!n.IsNull()) Codec<Arg>::Load(a, n, nullptr);
                                        (Self(obj)->*fn)(a);
                                    },
                                    1});
        return *this;
    }

    /// A member for by-name callers: any count of values in, one value or none out.
    template <typename C, typename R, typename... A>
    Fields& Method(const char* name, R (C::*fn)(A...)) {
        return AddMethod<R, A...>(name, false, [fn](void* o, auto&... a) { return (Self(o)->*fn)(a...); });
    }
    template <typename C, typename R, typename... A>
    Fields& Method(const char* name, R (C::*fn)(A...) const) {
        return AddMethod<R, A...>(name, false, [fn](void* o, auto&... a) { return (Self(o)->*fn)(a...); });
    }
    /// A class-wide member: operators are named "op_Addition", "op_GreaterThan" and so on.
    template <typename R, typename... A>
    Fields& Static(const char* name, R (*fn)(A...)) {
        return AddMethod<R, A...>(name, true, [fn](void*, auto&... a) { return fn(a...); });
    }

    /// Takes the fields and operations of a base class that has its own Describe.
    template <typename B>
    Fields& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        FieldTable base;
        Fields<B> bf(base);
        B::Describe(bf);
        for (auto& f : base.fields) {
            table.fields.push_back(FieldInfo{
                f.name, [l = f.load](void* o, const Node& n, LoadContext* c) { l(Up<B>(o), n, c); },
                [s = f.save](const void* o) { return s(UpC<B>(o)); },
                [c = f.copy](void* d, const void* s, const CloneContext* ctx) { c(Up<B>(d), UpC<B>(s), ctx); }});
        }
        for (auto& op : base.operations)
            table.operations.push_back(
                {op.name, [c = op.call](void* o, const Node& n) { c(Up<B>(o), n); }, op.parameterCount});
        for (auto& m : base.methods) {
            MethodInfo up = m;
            up.invoke = [c = m.invoke](void* o, const std::vector<Node>& a) { return c(o ? Up<B>(o) : nullptr, a); };
            table.methods.push_back(std::move(up));
        }
        table.bases.push_back(typeid(B));
        return *this;
    }

private:
    template <typename R, typename... A, typename F>
    Fields& AddMethod(const char* name, bool isStatic, F call) {
        MethodInfo m{name, {ValueTypeName<std::remove_cvref_t<A>>()...}, isStatic, nullptr};
        m.invoke = [call](void* obj, const std::vector<Node>& args) -> Node {
            if (args.size() != sizeof...(A))
                throw std::invalid_argument("parameter count mismatch: " + std::to_string(args.size()) + " for " +
                                            std::to_string(sizeof...(A)));
            return InvokeWith<R, A...>(call, obj, args, std::index_sequence_for<A...>{});
        };
        table.methods.push_back(std::move(m));
        return *this;
    }
    template <typename R, typename... A, typename F, size_t... I>
    static Node InvokeWith(const F& call, void* obj, [[maybe_unused]] const std::vector<Node>& args,
                           std::index_sequence<I...>) {
        std::tuple<std::remove_cvref_t<A>...> values;
        (Codec<std::remove_cvref_t<A>>::Load(std::get<I>(values), args[I], nullptr), ...);
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... v) { call(obj, v...); }, values);
            return Node();
        } else {
            return Codec<std::remove_cvref_t<R>>::Save(std::apply([&](auto&... v) { return call(obj, v...); }, values));
        }
    }
    static T* Self(void* p) { return static_cast<T*>(p); }
    static const T* Self(const void* p) { return static_cast<const T*>(p); }
    template <typename B>
    static void* Up(void* p) {
        return static_cast<B*>(static_cast<T*>(p));
    }
    template <typename B>
    static const void* UpC(const void* p) {
        return static_cast<const B*>(static_cast<const T*>(p));
    }
    FieldTable& table;
};

/// The table of T, built once from T::Describe.
template <typename T>
const FieldTable& TableOf() {
    static const FieldTable table = [] {
        FieldTable t;
        Fields<T> f(t);
        if constexpr (requires(Fields<T> & g) { T::Describe(g); }) T::Describe(f);
        return t;
    }();
    return table;
}

/// Loads, saves and copies a record type through its table.
template <typename T>
void LoadFields(T& target, const Node& data, LoadContext* ctx = nullptr) {
    TableOf<T>().Load(&target, data, ctx, typeid(T).name());
}
template <typename T>
Node SaveFields(const T& target) {
    return TableOf<T>().Save(&target);
}
template <typename T>
std::string ToJson(const T& target) {
    return SaveFields(target).ToJson();
}
/// Reads JSON into an existing record: absent members keep their values.
template <typename T>
void FromJson(T& target, std::string_view json) {
    LoadFields(target, Node::ParseJson(json));
}

// ---- codecs ---------------------------------------------------------------

template <typename V>
struct Codec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Load(V& v, const Node& n, LoadContext*) {
        if constexpr (std::is_floating_point_v<V>) {
            v = static_cast<V>(n.AsFloat());
        } else {
            int64_t whole = n.AsInt();
            // A narrower field refuses a number it cannot hold rather than
            // keep its low bits. 64-bit fields take the stored bits as they are.
            if constexpr (sizeof(V) < sizeof(int64_t)) {
                if (whole < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
                    whole > static_cast<int64_t>(std::numeric_limits<V>::max()))
                    throw std::out_of_range(
                        std::to_string(whole) + " does not fit in " +
                        (std::is_same_v<V, int32_t> ? std::string("Int32") : std::to_string(sizeof(V) * 8) + " bits"));
            }
            v = static_cast<V>(whole);
        }
    }
    static Node Save(const V& v) {
        if constexpr (std::is_floating_point_v<V>)
            return Node(static_cast<double>(v));
        else
            return Node(static_cast<int64_t>(v));
    }
    static void Copy(V& d, const V& s, const CloneContext*) { d = s; }
};

template <>
struct Codec<bool> {
    static void Load(bool& v, const Node& n, LoadContext*) { v = n.AsBool(); }
    static Node Save(const bool& v) { return Node(v); }
    static void Copy(bool& d, const bool& s, const CloneContext*) { d = s; }
};

template <>
struct Codec<std::string> {
    static void Load(std::string& v, const Node& n, LoadContext*) { v = n.IsNull() ? std::string() : n.ToText(); }
    static Node Save(const std::string& v) { return Node(v); }
    static void Copy(std::string& d, const std::string& s, const CloneContext*) { d = s; }
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(E& v, const Node& n, LoadContext*) {
        if constexpr (requires { EnumNames<E>::names; }) {
            if (n.GetKind() == Node::Kind::String) {
                const auto& names = EnumNames<E>::names;
                for (size_t i = 0; i < names.size(); i++)
                    if (n.AsString() == names[i]) {
                        v = static_cast<E>(i);
                        return;
                    }
                throw DataError(n, "unknown value '" + n.AsString() + "'");
            }
        }
        v = static_cast<E>(n.AsInt());
    }
    static Node Save(const E& v) { return Node(static_cast<int64_t>(v)); }
    static void Copy(E& d, const E& s, const CloneContext*) { d = s; }
};

Vec4 LoadVector(const Node& n, int size);

template <>
struct Codec<Vec2> {
    static void Load(Vec2& v, const Node& n, LoadContext*) {
        Vec4 t = LoadVector(n, 2);
        v = {t.x, t.y};
    }
    static Node Save(const Vec2& v) {
        Node n = Node::MakeList();
        n.Push(v.x);
        n.Push(v.y);
        return n;
    }
    static void Copy(Vec2& d, const Vec2& s, const CloneContext*) { d = s; }
};
template <>
struct Codec<Vec3> {
    static void Load(Vec3& v, const Node& n, LoadContext*) {
        Vec4 t = LoadVector(n, 3);
        v = {t.x, t.y, t.z};
    }
    static Node Save(const Vec3& v) {
        Node n = Node::MakeList();
        n.Push(v.x);
        n.Push(v.y);
        n.Push(v.z);
        return n;
    }
    static void Copy(Vec3& d, const Vec3& s, const CloneContext*) { d = s; }
};
template <>
struct Codec<Vec4> {
    static void Load(Vec4& v, const Node& n, LoadContext*) { v = LoadVector(n, 4); }
    static Node Save(const Vec4& v) {
        Node n = Node::MakeList();
        n.Push(v.x);
        n.Push(v.y);
        n.Push(v.z);
        n.Push(v.w);
        return n;
    }
    static void Copy(Vec4& d, const Vec4& s, const CloneContext*) { d = s; }
};
/// Rotations are written as Euler degrees [x, y, z].
template <>
struct Codec<Quat> {
    static void Load(Quat& v, const Node& n, LoadContext*) {
        Vec4 t = LoadVector(n, 3);
        v = EulerDegrees({t.x, t.y, t.z});
    }
    static Node Save(const Quat& v) { return Codec<Vec3>::Save(ToEulerDegrees(v)); }
    static void Copy(Quat& d, const Quat& s, const CloneContext*) { d = s; }
};
/// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
template <>
struct Codec<Color> {
    static void Load(Color& v, const Node& n, LoadContext*);
    static Node Save(const Color& v) { return Node(v.ToHex()); }
    static void Copy(Color& d, const Color& s, const CloneContext*) { d = s; }
};
template <>
struct Codec<Rect> {
    static void Load(Rect& v, const Node& n, LoadContext*) {
        Vec4 t = LoadVector(n, 4);
        v = {t.x, t.y, t.z, t.w};
    }
    static Node Save(const Rect& v) { return Codec<Vec4>::Save({v.x, v.y, v.width, v.height}); }
    static void Copy(Rect& d, const Rect& s, const CloneContext*) { d = s; }
};
/// Free-form data kept as it stands.
template <>
struct Codec<Node> {
    static void Load(Node& v, const Node& n, LoadContext*) { v = n; }
    static Node Save(const Node& v) { return v; }
    static void Copy(Node& d, const Node& s, const CloneContext*) { d = s; }
};

template <typename V>
struct Codec<std::vector<V>> {
    static void Load(std::vector<V>& v, const Node& n, LoadContext* ctx) {
        v.clear();
        if (n.IsNull()) return;
        if (!n.IsList()) throw DataError(n, "expected a list");
        v.resize(n.Size());
        for (size_t i = 0; i < n.Size(); i++) Codec<V>::Load(v[i], n[i], ctx);
    }
    static Node Save(const std::vector<V>& v) {
        Node n = Node::MakeList();
        for (const auto& item : v) n.Push(Codec<V>::Save(item));
        return n;
    }
    static void Copy(std::vector<V>& d, const std::vector<V>& s, const CloneContext* ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); i++) Codec<V>::Copy(d[i], s[i], ctx);
    }
};

template <typename V>
struct Codec<std::optional<V>> {
    static void Load(std::optional<V>& v, const Node& n, LoadContext* ctx) {
        if (n.IsNull()) {
            v.reset();
            return;
        }
        v.emplace();
        Codec<V>::Load(*v, n, ctx);
    }
    static Node Save(const std::optional<V>& v) { return v ? Codec<V>::Save(*v) : Node(); }
    static void Copy(std::optional<V>& d, const std::optional<V>& s, const CloneContext* ctx) {
        if (!s) {
            d.reset();
            return;
        }
        d.emplace();
        Codec<V>::Copy(*d, *s, ctx);
    }
};

template <typename V>
struct Codec<std::map<std::string, V>> {
    static void Load(std::map<std::string, V>& v, const Node& n, LoadContext* ctx) {
        v.clear();
        if (n.IsNull()) return;
        if (!n.IsMap()) throw DataError(n, "expected a map");
        for (auto& [k, item] : n.Members()) Codec<V>::Load(v[k], item, ctx);
    }
    static Node Save(const std::map<std::string, V>& v) {
        Node n = Node::MakeMap();
        for (auto& [k, item] : v) n.Set(k, Codec<V>::Save(item));
        return n;
    }
    static void Copy(std::map<std::string, V>& d, const std::map<std::string, V>& s, const CloneContext* ctx) {
        d.clear();
        for (auto& [k, item] : s) Codec<V>::Copy(d[k], item, ctx);
    }
};

/// Records with their own Describe nest as maps.
template <typename V>
    struct Codec < V,
    std::enable_if_t < std::is_class_v<V>&& requires(Fields<V>& f) {
    V::Describe(f);
} >> {static void Load(V & v, const Node& n, LoadContext* ctx){if (n.IsNull()) return;
TableOf<V>().Load(&v, n, ctx, typeid(V).name());
} // namespace bm
static Node Save(const V& v) { return TableOf<V>().Save(&v); }
static void Copy(V& d, const V& s, const CloneContext* ctx) { TableOf<V>().Copy(&d, &s, ctx); }
}
;

/// Shared records (framework records are shared and changed in place).
template <typename V>
struct Codec<std::shared_ptr<V>> {
    static void Load(std::shared_ptr<V>& v, const Node& n, LoadContext* ctx) {
        if (n.IsNull()) {
            v.reset();
            return;
        }
        if (!v) v = std::make_shared<V>();
        Codec<V>::Load(*v, n, ctx);
    }
    static Node Save(const std::shared_ptr<V>& v) { return v ? Codec<V>::Save(*v) : Node(); }
    static void Copy(std::shared_ptr<V>& d, const std::shared_ptr<V>& s, const CloneContext*) { d = s; }
};

/// References: objects and components by path inside the loaded file, assets
/// by resources path. A clone points at the cloned target when there is one.
template <typename T>
struct Codec<Ref<T>> {
    static void Load(Ref<T>& v, const Node& n, LoadContext* ctx) {
        if (n.IsNull() || (n.GetKind() == Node::Kind::String && n.AsString().empty())) {
            v.Reset();
            return;
        }
        if (!ctx) throw DataError(n, "a reference cannot be read here");
        std::string path = n.ToText();
        auto accepts = [](EngineObject* e) { return dynamic_cast<T*>(e) != nullptr; };
        if constexpr (std::is_base_of_v<Asset, T>) {
            v = Ref<T>(dynamic_cast<T*>(ctx->ResolveAsset(n, path, accepts)));
        } else {
            Node at = n;
            ctx->Defer(
                [&v, at, path, ctx, accepts] { v = Ref<T>(dynamic_cast<T*>(ctx->ResolveObject(at, path, accepts))); });
        }
    }
    static Node Save(const Ref<T>& v);
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext* ctx) {
        if (ctx)
            if (EngineObject* mapped = ctx->Remap(s.RawId())) {
                d = Ref<T>(dynamic_cast<T*>(mapped));
                return;
            }
        d = s;
    }
};

/// A name for JSON output of references; defined by the scene layer.
Node DescribeReference(const EngineObject* target);
template <typename T>
Node Codec<Ref<T>>::Save(const Ref<T>& v) {
    return DescribeReference(v.Get());
}

} // namespace bm
