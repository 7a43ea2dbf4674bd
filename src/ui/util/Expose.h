#pragma once
// A run-time wrapper around a registered object, a plain value or a type, that
// reaches fields and members by name through the types' own field tables, and
// compares and adds numbers as base-10 decimals. Every access gives another
// wrapper, so accesses chain. Only registered types and what their Describe
// declares are reachable; a generic type exists only as a registered
// instantiation named "Definition`N[Arg1,Arg2]".
#include "engine/core/Fields.h"
#include "engine/core/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

/// A base-10 number with nine decimals, exact for sums and comparisons of
/// the decimal texts that the wrapper reads.
__extension__ typedef __int128 WideInt; // wide enough for 18 digits on each side of the point

struct Decimal {
    WideInt units = 0; // value × 10^9
    static constexpr int64_t Scale = 1'000'000'000;
    /// Reads "12", "-3.25"; nothing for other texts (exponents included).
    static std::optional<Decimal> Parse(const std::string& text);
    std::string ToString() const;
    Decimal operator+(Decimal o) const { return {units + o.units}; }
    Decimal operator-(Decimal o) const { return {units - o.units}; }
    bool operator==(const Decimal&) const = default;
    bool operator<(const Decimal& o) const { return units < o.units; }
};

struct MissingMember : std::runtime_error {
    MissingMember(const std::string& type, const std::string& member) : std::runtime_error(type + "." + member) {}
};
struct AmbiguousType : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct InvalidCast : std::runtime_error {
    using std::runtime_error::runtime_error;
};
/// A bad argument; `parameter` names it.
struct InvalidArgument : std::invalid_argument {
    InvalidArgument(const std::string& message, std::string parameter)
        : std::invalid_argument(message + " (Parameter '" + parameter + "')"), parameter(std::move(parameter)) {}
    std::string parameter;
};

/// Which members a lookup sees, and what kind of access it makes.
enum class MemberFlags : unsigned {
    None = 0,
    Instance = 1,
    Static = 2,
    Public = 4,
    NonPublic = 8,
    FlattenHierarchy = 16,
    GetProperty = 32,
    GetField = 64,
    SetProperty = 128,
    SetField = 256,
    InvokeMethod = 512,
};
constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) {
    return static_cast<MemberFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(MemberFlags set, MemberFlags f) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(f)) != 0;
}

class Expose {
public:
    static constexpr MemberFlags k_InstanceMemberFlags =
        MemberFlags::Instance | MemberFlags::Public | MemberFlags::NonPublic | MemberFlags::FlattenHierarchy;
    static constexpr MemberFlags k_StaticMemberFlags =
        MemberFlags::Static | MemberFlags::Public | MemberFlags::NonPublic | MemberFlags::FlattenHierarchy;

    // ---- construction ----
    /// A wrapper of a registered object (not owned); a wrapper of none for null.
    static Expose FromObject(EngineObject* object);
    /// A wrapper is its own wrapper.
    static Expose FromObject(const Expose& wrapper) { return wrapper; }
    /// A wrapper of a plain value; a record's value may name its registered
    /// type, for its class-wide members and operators.
    static Expose FromValue(Node value, const TypeEntry* type = nullptr);
    /// A wrapper of a type, for its class-wide members and for New. A generic
    /// definition given type arguments is first constructed with them; none
    /// gives none.
    static std::optional<Expose> FromType(const TypeEntry* type,
                                          const std::vector<const TypeEntry*>& genericTypes = {});
    /// A new instance of a registered type, owned by the wrapper.
    static Expose New(const std::string& typeName);
    /// A new instance of this wrapper's type. Only the constructor without
    /// arguments is registered; any other fails naming ".ctor(types)".
    Expose New(const std::vector<Node>& args) const;

    // ---- types ----
    /// By exact full name first, then by the shared name table; a key shared
    /// by two types fails as ambiguous; none when unknown.
    static const TypeEntry* GetType(const std::string& name);
    static const TypeEntry* GetType(const std::vector<std::string>& genericTypes);
    static const TypeEntry* GetType(const std::vector<const TypeEntry*>& genericTypes);
    /// Whether a value of `actual` passes where `expected` is asked for:
    /// the same type, one of its bases, or a generic instantiation of a definition.
    static bool Is(const std::string& actual, const std::string& expected);
    /// Every registered type, and each full or short name to its type (null
    /// where the name is ambiguous). Rebuilt when more types are registered.
    static const std::vector<const TypeEntry*>& s_AllTypes();
    static const std::map<std::string, const TypeEntry*>& s_TypeByName();

    // ---- members ----
    Expose Get(const std::string& member) const;
    void Set(const std::string& member, const Node& value) const;
    Expose Get(const char* member) const { return Get(std::string(member)); }
    void Set(const char* member, const Node& value) const { Set(std::string(member), value); }
    Expose Get(const Node& index) const;
    Expose Get(const std::vector<Node>& index) const;
    void Set(const Node& index, const Node& value) const;
    /// A member that accepts the arguments; one taking as many values as given
    /// is preferred, and none is ever invoked with a wrong count.
    Expose Call(const std::string& methodName, const std::vector<Node>& args = {}) const;
    /// A generic member instantiated with these type arguments, registered as
    /// "Name[Arg1,Arg2]"; candidates that fail are skipped.
    Expose Call(const std::vector<const TypeEntry*>& genericTypes, const std::string& methodName,
                const std::vector<Node>& args = {}) const;

    // ---- the wrapped ----
    const Node& Value() const { return value; }
    EngineObject* Object() const { return object; }
    const TypeEntry* Type() const { return type; }
    MemberFlags Flag() const { return flag; }
    bool IsTypeWrapper() const { return typeWrapper; }
    template <typename T>
    T* As() const {
        if (!object) return nullptr;
        if (T* t = dynamic_cast<T*>(object)) return t;
        throw InvalidCast("not a " + std::string(typeid(T).name()));
    }

    // ---- numbers, order, equality, text ----
    static bool IsNumber(const Node& v);
    static bool IsNumber(const Expose& v) { return IsNumber(v.value); }
    static Decimal ToDecimal(const Node& v);
    static Decimal ToDecimal(const Expose& v) { return ToDecimal(v.value); }
    static int32_t ToInt(const Node& v);
    static int32_t ToInt(const Expose& v) { return ToInt(v.value); }
    /// -1, 0 or 1; none orders first; values of no order give -1.
    static int Compare(const Expose& left, const Node& right);
    static int Compare(const Expose& left, const Expose& right) { return Compare(left, right.value); }
    static bool Equals(const Expose& left, const Node& right);
    static bool Equals(const Expose& left, const Expose& right);
    bool Equals(const Node& right) const { return Equals(*this, right); }
    bool Equals(const Expose& right) const { return Equals(*this, right); }
    size_t GetHashCode() const;
    std::string ToString() const;
    /// The items of a wrapped list or map, each wrapped; nothing otherwise.
    std::vector<Expose> Items() const;
    std::vector<Expose> GetEnumerator() const { return Items(); }

    static bool GreaterThan(const Expose& left, const Node& right);
    static bool LessThan(const Expose& left, const Node& right);
    static Expose Add(const Expose& left, const Node& right);
    static Expose Subtract(const Expose& left, const Node& right);

    bool operator==(const Node& r) const { return Equals(*this, r); }
    bool operator==(const Expose& r) const { return Equals(*this, r); }
    bool operator!=(const Node& r) const { return !(*this == r); }
    bool operator!=(const Expose& r) const { return !(*this == r); }
    bool operator>(const Node& r) const { return GreaterThan(*this, r); }
    bool operator<(const Node& r) const { return LessThan(*this, r); }
    // Not less-than and not greater-than: the two chains need not agree.
    bool operator>=(const Node& r) const { return !LessThan(*this, r); }
    bool operator<=(const Node& r) const { return !GreaterThan(*this, r); }
    bool operator>(const Expose& r) const { return GreaterThan(*this, r.value); }
    bool operator<(const Expose& r) const { return LessThan(*this, r.value); }
    bool operator>=(const Expose& r) const { return !LessThan(*this, r.value); }
    bool operator<=(const Expose& r) const { return !GreaterThan(*this, r.value); }
    /// Numbers add as decimals and the result is a number again; then the
    /// type's own operator; with text on either side, the texts join;
    /// otherwise no result (a wrapper of none).
    Expose operator+(const Node& r) const { return Add(*this, r); }
    Expose operator-(const Node& r) const { return Subtract(*this, r); }
    Expose operator+(const Expose& r) const { return Add(*this, r.value); }
    Expose operator-(const Expose& r) const { return Subtract(*this, r.value); }

private:
    EngineObject* object = nullptr;
    std::shared_ptr<EngineObject> owned;
    const TypeEntry* type = nullptr;
    Node value;
    MemberFlags flag = k_InstanceMemberFlags;
    bool typeWrapper = false;
    std::string TypeName() const;
    std::string RuntimeTypeName() const;
    const MethodInfo* FindMethod(const std::string& name, const std::vector<Node>& args) const;
    Node Invoke(const MethodInfo& m, const std::vector<Node>& args) const;
};

// A plain value on the left compares with the wrapper on the right, left to right.
inline bool operator==(const Node& l, const Expose& r) { return Expose::Equals(r, l); }
inline bool operator!=(const Node& l, const Expose& r) { return !(l == r); }
inline bool operator>(const Node& l, const Expose& r) { return Expose::LessThan(r, l); }
inline bool operator<(const Node& l, const Expose& r) { return Expose::GreaterThan(r, l); }
inline bool operator>=(const Node& l, const Expose& r) { return !Expose::GreaterThan(r, l); }
inline bool operator<=(const Node& l, const Expose& r) { return !Expose::LessThan(r, l); }
inline Expose operator+(const Node& l, const Expose& r) { return Expose::Add(Expose::FromValue(l), r.Value()); }
inline Expose operator-(const Node& l, const Expose& r) { return Expose::Subtract(Expose::FromValue(l), r.Value()); }

} // namespace bm
