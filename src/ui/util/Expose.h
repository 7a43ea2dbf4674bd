#pragma once
// A run-time wrapper around a registered object or a plain value that reaches
// fields and operations by name through the types' own field tables, and
// compares and adds numbers as base-10 decimals. Every access gives another
// wrapper, so accesses chain. Only registered types and their declared
// fields and operations are reachable.
#include "engine/core/Fields.h"
#include "engine/core/Types.h"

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

class Expose {
public:
    /// A wrapper of a registered object (not owned).
    static Expose FromObject(EngineObject* object);
    /// A wrapper of a plain value.
    static Expose FromValue(Node value);
    /// A new instance of a registered type, owned by the wrapper.
    static Expose New(const std::string& typeName);
    /// By full name first, then by short name; a short name shared by two
    /// types is ambiguous; none when unknown.
    static const TypeEntry* GetType(const std::string& name);

    Expose Get(const std::string& member) const;
    void Set(const std::string& member, const Node& value) const;
    Expose Get(size_t index) const;
    /// An operation of that name taking as many arguments as given; one of
    /// another count is never invoked with a wrong count.
    Expose Call(const std::string& operation, const std::vector<Node>& args = {}) const;

    const Node& Value() const { return value; }
    EngineObject* Object() const { return object; }
    const TypeEntry* Type() const { return type; }
    template <typename T>
    T* As() const {
        if (!object) return nullptr;
        if (T* t = dynamic_cast<T*>(object)) return t;
        throw InvalidCast("not a " + std::string(typeid(T).name()));
    }

    static bool IsNumber(const Node& v);
    static Decimal ToDecimal(const Node& v);
    static int32_t ToInt(const Node& v);
    /// -1, 0 or 1; none orders first; values of no order give -1.
    static int Compare(const Expose& left, const Node& right);
    bool Equals(const Node& right) const;
    std::string ToString() const;
    /// The items of a wrapped list, each wrapped.
    std::vector<Expose> Items() const;

    bool operator==(const Node& r) const { return Equals(r); }
    bool operator!=(const Node& r) const { return !Equals(r); }
    bool operator<(const Node& r) const { return Compare(*this, r) < 0; }
    bool operator>(const Node& r) const { return Compare(*this, r) > 0; }
    bool operator<=(const Node& r) const { return !(*this > r); }
    bool operator>=(const Node& r) const { return !(*this < r); }
    /// Numbers add as decimals; with text on either side, the texts join;
    /// otherwise no result (a wrapper of none).
    Expose operator+(const Node& r) const;
    Expose operator-(const Node& r) const;

private:
    EngineObject* object = nullptr;
    std::shared_ptr<EngineObject> owned;
    const TypeEntry* type = nullptr;
    Node value;
    std::string TypeName() const;
};

} // namespace bm
