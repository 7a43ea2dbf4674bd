/*
 * Reads, writes, calls and compares things by name at run time. An Expose wraps an engine object,
 * a plain Node value or a type itself, and the From functions build these three kinds. Type names
 * are resolved through a table cached from TypeRegistry; calls go through FindMethod, which
 * chooses by argument types, and Invoke, which checks the argument count and the instance.
 * Failures are exceptions, and the lookups, comparisons and sums that have several ways to an
 * answer catch them and try the next way. Numbers meet as Decimal, a fixed-point value with nine
 * decimal places.
 */
#include "ui/util/Expose.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>

namespace bm {

// ---- Decimal ------------------------------------------------------------------

std::optional<Decimal> Decimal::Parse(const std::string& text) {
    // Scans a sign, digits and an optional point with more digits. For "-1.5" the whole part is 1
    // and the fraction 5, which is padded to 500,000,000, so the units come to -1,500,000,000.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    WideInt whole = 0, fraction = 0;
    int digits = 0, fractionDigits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++, digits++)
        whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        // Digits past the ninth are read but dropped without rounding; they still count as digits,
        // so a long fraction remains valid input.
        for (i++; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++, digits++)
            if (fractionDigits < 9) fraction = fraction * 10 + (text[i] - '0'), fractionDigits++;
    }
    // "5." and ".5" pass, since one digit on either side is enough. A lone sign or point fails,
    // and so does trailing text such as the exponent in "1e5".
    if (digits == 0 || i != text.size()) return std::nullopt;
    for (int k = fractionDigits; k < 9; k++) fraction *= 10;
    WideInt units = whole * Scale + fraction;
    return Decimal{negative ? -units : units};
}

std::string Decimal::ToString() const {
    WideInt u = units < 0 ? -units : units;
    auto whole = static_cast<unsigned long long>(u / Scale);
    auto fraction = static_cast<unsigned long long>(u % Scale);
    std::string s = (units < 0 ? "-" : "") + std::to_string(whole);
    if (fraction) {
        std::string f = std::to_string(fraction);
        // to_string loses the leading zeros, which carry the place value. For 1.05 the fraction is
        // 50,000,000, padded to "050000000" and then stripped at the end to "05".
        f = std::string(9 - f.size(), '0') + f;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

namespace {

constexpr const char* kRootType = "Object";

/// The run-time type of a plain value, as parameter types are named.
std::string TypeOfValue(const Node& v) {
    switch (v.GetKind()) {
    case Node::Kind::Null:
        return kRootType;
    case Node::Kind::Bool:
        return "Boolean";
    case Node::Kind::Int: {
        int64_t i = v.AsInt();
        // An integer gets the narrowest name that holds it: 5 is "Int32" and 3,000,000,000 is
        // "Int64".
        return i >= INT32_MIN && i <= INT32_MAX ? "Int32" : "Int64";
    }
    case Node::Kind::Float:
        return "Double";
    case Node::Kind::String:
        return "String";
    case Node::Kind::List:
        return "List";
    case Node::Kind::Map:
        return "Map";
    }
    return kRootType;
}

/// A plain value reads as a number of any width: the data form keeps no
/// distinction between them.
bool NumberAccepts(const std::string& actual, const std::string& expected) {
    auto isNumber = [](const std::string& t) { return t == "Int32" || t == "Int64" || t == "Single" || t == "Double"; };
    if (!isNumber(expected) || !isNumber(actual)) return false;
    // An integer fits a parameter of any number type, but a "Double" does not fit an integer one,
    // so no fraction is lost silently.
    bool integral = expected == "Int32" || expected == "Int64";
    return !integral || actual == "Int32" || actual == "Int64";
}

/// "Box`1[Int32]" → "Box`1".
std::string GenericDefinitionOf(const std::string& name) {
    size_t open = name.find('[');
    return open == std::string::npos ? std::string() : name.substr(0, open);
}
// "Box`1" is a definition, "Box`1[Int32]" is an instantiation and so is not. A null type gives
// false.
bool IsGenericDefinition(const TypeEntry* t) {
    return t && t->fullName.find('`') != std::string::npos && t->fullName.find('[') == std::string::npos;
}

// Takes the first match and does not throw on a shared short name, unlike GetType.
const TypeEntry* TypeNamed(const std::string& name) {
    for (const TypeEntry* t : Expose::s_AllTypes())
        if (t->fullName == name || t->shortName == name) return t;
    return nullptr;
}

std::string MissingText(const Node& v) { return v.IsNull() ? std::string("null") : v.ToText(); }

/// Puts each argument in place of its "{n}".
std::string Fill(std::string format, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); i++) {
        std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on after the inserted text, so an argument that contains its own mark is
        // not replaced again without end.
        for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + args[i].size()))
            format.replace(at, mark.size(), args[i]);
    }
    return format;
}

} // namespace

// ---- the shared type table ------------------------------------------------------

namespace {
struct TypeTable {
    // A count no registry reaches, so that the first use builds the table.
    size_t registered = static_cast<size_t>(-1);
    std::vector<const TypeEntry*> all;
    std::map<std::string, const TypeEntry*> byName;
};
TypeTable& Table() {
    static TypeTable table;
    std::vector<const TypeEntry*> now = TypeRegistry::Get().All();
    // The count of registered types is the sign of change, so types registered later are picked up
    // on the next access. A rebuild refills the same static table: references handed out earlier
    // then see the new content, but iterators into it do not survive.
    if (now.size() == table.registered) return table;
    table.registered = now.size();
    table.all = std::move(now);
    // Group by full name and by short name; a group of one gives its type,
    // a larger one nothing. A key given by both groupings keeps its type only
    // when just one of them gave it.
    std::map<std::string, std::vector<const TypeEntry*>> full, brief;
    for (const TypeEntry* t : table.all) {
        full[t->fullName].push_back(t);
        brief[t->shortName].push_back(t);
    }
    std::map<std::string, std::vector<const TypeEntry*>> pairs;
    for (auto* groups : {&full, &brief})
        for (auto& [key, types] : *groups) pairs[key].push_back(types.size() == 1 ? types[0] : nullptr);
    table.byName.clear();
    // When two types share a short name, that key holds null while their full names still resolve.
    // A type whose short and full names are equal is found by both groupings, so its key holds
    // null too; GetType(name) therefore compares full names before it looks here.
    for (auto& [key, found] : pairs) table.byName[key] = found.size() == 1 ? found[0] : nullptr;
    return table;
}
} // namespace

const std::vector<const TypeEntry*>& Expose::s_AllTypes() { return Table().all; }
const std::map<std::string, const TypeEntry*>& Expose::s_TypeByName() { return Table().byName; }

// An unknown name gives null, while a name that fits several types throws AmbiguousType.
const TypeEntry* Expose::GetType(const std::string& name) {
    // An exact full name first: a type without a namespace is not ambiguous with itself.
    for (const TypeEntry* t : s_AllTypes())
        if (t->fullName == name) return t;
    const auto& byName = s_TypeByName();
    auto it = byName.find(name);
    if (it == byName.end()) return nullptr;
    if (!it->second)
        throw AmbiguousType(Fill("Type '{0}' is ambigous. Use full name or assembly qualified name.", {name}));
    return it->second;
}

const TypeEntry* Expose::GetType(const std::vector<std::string>& genericTypes) {
    std::vector<const TypeEntry*> types;
    for (const std::string& name : genericTypes) types.push_back(GetType(name));
    return GetType(types);
}

// The first entry is the generic definition and the rest are its arguments: "Box`1" with "Int32"
// looks for the registered full name "Box`1[Int32]". A single entry is returned as it is unless it
// is a definition. A null argument after the definition gives null, not an exception.
const TypeEntry* Expose::GetType(const std::vector<const TypeEntry*>& genericTypes) {
    if (genericTypes.empty()) throw InvalidArgument("Requires one or more Type objects", "genericTypes");
    const TypeEntry* first = genericTypes[0];
    if (genericTypes.size() == 1) {
        if (IsGenericDefinition(first)) throw InvalidArgument("Missing generic type parameter", "genericTypes");
        return first;
    }
    if (!IsGenericDefinition(first)) throw InvalidArgument("Missing generic type definition", "genericTypes");
    std::string name = first->fullName + "[";
    for (size_t i = 1; i < genericTypes.size(); i++) {
        if (!genericTypes[i]) return nullptr;
        name += (i > 1 ? "," : "") + genericTypes[i]->fullName;
    }
    for (const TypeEntry* t : s_AllTypes())
        if (t->fullName == name + "]") return t;
    return nullptr; // only registered instantiations exist
}

// Tells whether a value of one named type can go where another is expected. Everything fits the
// root type, and numbers follow NumberAccepts before any base is looked at.
bool Expose::Is(const std::string& actual, const std::string& expected) {
    if (expected == kRootType || actual == expected || NumberAccepts(actual, expected)) return true;
    // Walk the bases of a registered type; a generic instantiation counts as its definition.
    const TypeEntry* t = TypeNamed(actual);
    // Starts with a null entry when the name is not registered; the loop skips it and the answer
    // is false. Bases that Find does not know are passed over in the same way.
    std::vector<const TypeEntry*> walk{t};
    while (!walk.empty()) {
        const TypeEntry* at = walk.back();
        walk.pop_back();
        if (!at) continue;
        if (at->fullName == expected || at->shortName == expected) return true;
        std::string definition = GenericDefinitionOf(at->fullName);
        if (!definition.empty() && (definition == expected || TypeRegistry::ShortOf(definition) == expected))
            return true;
        for (std::type_index base : at->table->bases) walk.push_back(TypeRegistry::Get().Find(base));
    }
    return false;
}

// ---- construction -------------------------------------------------------------------

Expose Expose::FromObject(EngineObject* object) {
    Expose e;
    // The wrapper does not take ownership here, so the object has to outlive it; New fills the
    // owning pointer as well.
    e.object = object;
    e.type = object ? TypeRegistry::Get().Of(*object) : nullptr;
    return e;
}

Expose Expose::FromValue(Node value, const TypeEntry* type) {
    Expose e;
    e.value = std::move(value);
    e.type = type;
    return e;
}

std::optional<Expose> Expose::FromType(const TypeEntry* type, const std::vector<const TypeEntry*>& genericTypes) {
    // Arguments are combined with the type only when it is a definition; for any other type they
    // are ignored.
    if (type && IsGenericDefinition(type) && !genericTypes.empty()) {
        std::vector<const TypeEntry*> all{type};
        all.insert(all.end(), genericTypes.begin(), genericTypes.end());
        type = GetType(all);
    }
    if (!type) return std::nullopt;
    Expose e;
    e.type = type;
    // FindMethod compares this flag with each method's isStatic, so a type wrapper reaches static
    // methods and no instance ones.
    e.flag = k_StaticMemberFlags;
    e.typeWrapper = true;
    return e;
}

Expose Expose::New(const std::string& typeName) {
    const TypeEntry* t = GetType(typeName);
    if (!t) throw MissingMember(typeName, ".ctor()");
    // Safe to dereference: the type is not null here and no generic arguments are passed, so
    // FromType returns a value.
    return FromType(t)->New(std::vector<Node>{});
}

// Only construction without arguments is supported. Given 5 and a string, it throws for the member
// ".ctor(Int32, String)".
Expose Expose::New(const std::vector<Node>& args) const {
    if (!type || !type->create || !args.empty()) {
        std::string joined;
        for (size_t i = 0; i < args.size(); i++) joined += (i ? ", " : "") + TypeOfValue(args[i]);
        throw MissingMember(type ? type->fullName : kRootType, Fill(".ctor({0})", {joined}));
    }
    Expose e;
    // Ownership is shared, so copies of this wrapper keep the new object alive until the last of
    // them goes.
    e.owned = std::shared_ptr<EngineObject>(type->create().release());
    e.object = e.owned.get();
    e.type = type;
    return e;
}

std::string Expose::TypeName() const {
    if (type) return type->shortName;
    return value.IsNull() ? kRootType : TypeOfValue(value);
}

std::string Expose::RuntimeTypeName() const {
    if (type) return type->fullName;
    return TypeOfValue(value);
}

// ---- members ------------------------------------------------------------------

Expose Expose::Get(const std::string& member) const {
    // A declared field comes first, then a map key, then the indexer. The result is a plain value
    // without a type, so further lookups on it go by map key or list index.
    if (object && type && type->table->Field(member)) return FromValue(type->table->Get(object, member));
    if (value.IsMap())
        if (const Node* n = value.Find(member)) return FromValue(*n);
    // Whatever the indexer throws is replaced by MissingMember below, so the caller sees one kind
    // of failure for a name that cannot be read.
    try {
        return Get(Node(member)); // the indexer by that name
    } catch (const std::exception&) {}
    throw MissingMember(TypeName(), member);
}

void Expose::Set(const std::string& member, const Node& v) const {
    if (object && type && type->table->Field(member)) {
        type->table->Set(object, member, v);
        return;
    }
    try {
        // Without such a field, just an object's "set_Item" can take the value; a wrapped plain
        // map is not changed through Set.
        Set(Node(member), v);
        return;
    } catch (const std::exception&) {}
    throw MissingMember(TypeName(), member);
}

Expose Expose::Get(const Node& index) const { return Get(std::vector<Node>{index}); }

Expose Expose::Get(const std::vector<Node>& index) const {
    for (const Node& i : index)
        if (i.IsNull()) throw std::invalid_argument("an index value is none");
    // A registered type's indexer is its member "get_Item"; lists and maps index themselves.
    if (object && type)
        if (const MethodInfo* m = FindMethod("get_Item", index)) return FromValue(Invoke(*m, index));
    if (index.size() == 1 && value.IsList() && index[0].GetKind() == Node::Kind::Int) {
        int64_t i = index[0].AsInt();
        // A list index out of range throws out_of_range, whereas an absent map key falls through
        // to MissingMember.
        if (i < 0 || static_cast<size_t>(i) >= value.Size()) throw std::out_of_range("index " + std::to_string(i));
        return FromValue(value[static_cast<size_t>(i)]);
    }
    if (index.size() == 1 && value.IsMap() && index[0].GetKind() == Node::Kind::String)
        if (const Node* n = value.Find(index[0].AsString())) return FromValue(*n);
    throw MissingMember(TypeName(), "Indexer");
}

void Expose::Set(const Node& index, const Node& v) const {
    if (index.IsNull()) throw std::invalid_argument("an index value is none");
    // The index comes first and the new value last, which is the parameter order "set_Item" has to
    // declare.
    std::vector<Node> args{index, v};
    if (object && type)
        if (const MethodInfo* m = FindMethod("set_Item", args)) {
            Invoke(*m, args);
            return;
        }
    throw MissingMember(TypeName(), "Indexer");
}

const MethodInfo* Expose::FindMethod(const std::string& name, const std::vector<Node>& args) const {
    if (!type) return nullptr;
    // Accepting compares the leading pairs only; among those that accept, one of
    // the right count wins, so that a fitting member is not shadowed.
    const MethodInfo* leading = nullptr;
    for (const MethodInfo& m : type->table->methods) {
        if (m.name != name) continue;
        if (m.isStatic != Has(flag, MemberFlags::Static)) continue;
        bool accepts = true;
        // Only the pairs present on both sides are compared. With the single argument 5, f(Int32,
        // String) accepts and is remembered, but a later f(Int32) is returned since its count
        // fits.
        for (size_t i = 0; i < std::min(args.size(), m.parameterTypes.size()) && accepts; i++)
            accepts = Is(TypeOfValue(args[i]), m.parameterTypes[i]);
        if (!accepts) continue;
        if (m.parameterTypes.size() == args.size()) return &m;
        if (!leading) leading = &m;
    }
    // This may be a method with another parameter count, or null when none accepts.
    return leading;
}

Node Expose::Invoke(const MethodInfo& m, const std::vector<Node>& args) const {
    // FindMethod can hand over a method of the wrong count, so the check has to stand before the
    // call.
    if (m.parameterTypes.size() != args.size())
        throw std::invalid_argument(
            Fill("Parameter count mismatch: {0} takes {1}, given {2}",
                 {m.name, std::to_string(m.parameterTypes.size()), std::to_string(args.size())}));
    if (!m.isStatic && !object) throw std::invalid_argument(m.name + " needs an instance");
    return m.invoke(m.isStatic ? nullptr : object, args);
}

Expose Expose::Call(const std::string& methodName, const std::vector<Node>& args) const {
    if (const MethodInfo* m = FindMethod(methodName, args)) return FromValue(Invoke(*m, args));
    // The operations that templates bind take none or one value and give nothing.
    if (object && type && !typeWrapper && args.size() <= 1)
        for (const OperationInfo& op : type->table->operations)
            if (op.name == methodName && op.parameterCount == static_cast<int>(args.size())) {
                // An operation without a parameter is still passed an empty node, and the call's
                // result is an empty value.
                op.call(object, args.empty() ? Node() : args[0]);
                return FromValue({});
            }
    throw MissingMember(TypeName(), methodName);
}

Expose Expose::Call(const std::vector<const TypeEntry*>& genericTypes, const std::string& methodName,
                    const std::vector<Node>& args) const {
    std::vector<std::string> candidates;
    // Without type arguments, the plain name and every instantiation of it are candidates, in the
    // order of the method table. With them there is one candidate, such as "Make[Int32,String]";
    // the names are joined by commas without spaces and must match exactly.
    if (genericTypes.empty()) {
        if (type)
            for (const MethodInfo& m : type->table->methods)
                if (m.name == methodName || m.name.rfind(methodName + "[", 0) == 0) candidates.push_back(m.name);
    } else {
        std::string name = methodName + "[";
        for (size_t i = 0; i < genericTypes.size(); i++) {
            if (!genericTypes[i]) throw MissingMember(TypeName(), methodName);
            name += (i ? "," : "") + genericTypes[i]->fullName;
        }
        candidates.push_back(name + "]");
    }
    for (const std::string& name : candidates) {
        // The first candidate that completes gives the result. Exceptions from the called method
        // are caught here too, not just those from a mismatch.
        try {
            if (const MethodInfo* m = FindMethod(name, args)) return FromValue(Invoke(*m, args));
        } catch (const std::exception&) {} // a candidate that fails is skipped
    }
    throw MissingMember(TypeName(), methodName);
}

// ---- numbers, order, equality -------------------------------------------------

bool Expose::IsNumber(const Node& v) { return v.GetKind() == Node::Kind::Int || v.GetKind() == Node::Kind::Float; }

Decimal Expose::ToDecimal(const Node& v) {
    if (!IsNumber(v))
        throw InvalidCast(Fill("{0} ({1}) can not cast to {2}.", {MissingText(v), TypeOfValue(v), "Decimal"}));
    // Converts through the number's text, so a float counts as the decimal it prints as. Text in
    // exponent form does not parse and throws.
    auto d = Decimal::Parse(v.ToText());
    if (!d) throw std::invalid_argument("Input string was not in a correct format: " + v.ToText());
    return *d;
}

int32_t Expose::ToInt(const Node& v) {
    if (!IsNumber(v))
        throw InvalidCast(Fill("{0} ({1}) can not cast to {2}.", {MissingText(v), TypeOfValue(v), "Int32"}));
    std::string t = v.ToText();
    int32_t out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // All of the text must be used, so a fractional number throws instead of being cut to its
    // whole part. A value outside 32 bits sets the error code and throws as well.
    if (ec != std::errc() || end != t.data() + t.size())
        throw std::invalid_argument("Input string was not in a correct format: " + t);
    return out;
}

int Expose::Compare(const Expose& left, const Node& right) {
    const Node& l = left.value;
    // Null sorts before everything else and equals null.
    if (l.IsNull() && right.IsNull()) return 0;
    if (l.IsNull()) return -1;
    if (right.IsNull()) return 1;
    if (IsNumber(l) && IsNumber(right)) {
        Decimal a = ToDecimal(l), b = ToDecimal(right);
        return a < b ? -1 : b < a ? 1 : 0;
    }
    if (l.GetKind() == Node::Kind::String && right.GetKind() == Node::Kind::String)
        return l.AsString() < right.AsString() ? -1 : right.AsString() < l.AsString() ? 1 : 0;
    return -1;
}

bool Expose::Equals(const Expose& left, const Expose& right) {
    // Objects compare by identity, and an object never equals a wrapper that holds none.
    if (left.object || right.object) return left.object == right.object;
    if (left.value.IsNull()) return right.value.IsNull();
    return Equals(left, right.value);
}

bool Expose::Equals(const Expose& left, const Node& right) {
    // Each try that cannot answer hands on to the next.
    try {
        // Comes first so that the integer 2 and the float 2.0 are equal despite their different
        // kinds. Anything that is not a number throws and moves on.
        return ToDecimal(left.value) == ToDecimal(right);
    } catch (const std::exception&) {}
    if (left.object) try {
            Expose r = left.Call("Equals", {right});
            if (r.value.GetKind() == Node::Kind::Bool) return r.value.AsBool();
        } catch (const std::exception&) {}
    if (left.object) return false; // an object is equal to no plain value
    if (left.value.IsNull()) return right.IsNull();
    // What remains must match in kind and text; lists and maps are not scalars, so they compare
    // unequal here.
    return left.value.IsScalar() && right.IsScalar() && left.value.GetKind() == right.GetKind() &&
           left.value.ToText() == right.ToText();
}

size_t Expose::GetHashCode() const {
    // Hashes the address, in keeping with the identity comparison in Equals.
    if (object) return std::hash<const void*>()(object);
    if (value.IsNull()) return 0;
    return std::hash<std::string>()(value.IsScalar() ? value.ToText() : value.ToJson());
}

std::string Expose::ToString() const {
    if (object) return type ? type->fullName : kRootType;
    if (!value.IsNull()) return value.IsScalar() ? value.ToText() : value.ToJson();
    if (type) return type->fullName;
    return "null";
}

std::vector<Expose> Expose::Items() const {
    std::vector<Expose> out;
    if (value.IsList())
        for (const Node& n : value.Items()) out.push_back(FromValue(n));
    // A map gives its values alone; the keys are dropped.
    if (value.IsMap())
        for (const auto& [key, n] : value.Members()) out.push_back(FromValue(n));
    return out;
}

namespace {
/// The type's own operator, reached through a wrapper of the type.
std::optional<Node> Operator(const Expose& left, const char* name, const Node& right) {
    const TypeEntry* t = left.Type();
    // Plain values wrapped without a type leave here, so callers go straight on to their numeric
    // or text handling. An operator that is missing or throws ends the same way, as no result.
    if (!t) return std::nullopt;
    try {
        if (left.Object()) return std::nullopt; // operators take values, not scene objects
        Expose result = Expose::FromType(t)->Call(name, {left.Value(), right});
        return result.Value();
    } catch (const std::exception&) { return std::nullopt; }
}
} // namespace

bool Expose::GreaterThan(const Expose& left, const Node& right) {
    if (auto r = Operator(left, "op_GreaterThan", right); r && r->GetKind() == Node::Kind::Bool) return r->AsBool();
    try {
        // The operands are swapped so that the comparison needs nothing but less-than.
        return ToDecimal(right) < ToDecimal(left.value);
    } catch (const std::exception&) {}
    // Reached when a side is not a number; two strings, for instance, are ordered by Compare.
    return Compare(left, right) > 0;
}

bool Expose::LessThan(const Expose& left, const Node& right) {
    if (auto r = Operator(left, "op_LessThan", right); r && r->GetKind() == Node::Kind::Bool) return r->AsBool();
    try {
        return ToDecimal(left.value) < ToDecimal(right);
    } catch (const std::exception&) {}
    return Compare(left, right) < 0;
}

namespace {
/// A sum or difference as the number it is, so that it compares and adds
/// again like any other: whole values as integers, others as the float whose
/// shortest text is the decimal's own.
Node NumberNode(const Decimal& d) {
    // 0.5 plus 1.5 has no fraction left and becomes the integer 2. For 0.1 plus 0.2 the decimal is
    // exactly 0.3, and reading its text back gives the float 0.3 without the usual binary error.
    if (d.units % Decimal::Scale == 0) {
        WideInt whole = d.units / Decimal::Scale;
        if (whole >= std::numeric_limits<int64_t>::min() && whole <= std::numeric_limits<int64_t>::max())
            return Node(static_cast<int64_t>(whole));
    }
    return Node(std::strtod(d.ToString().c_str(), nullptr));
}
} // namespace

Expose Expose::Add(const Expose& left, const Node& right) {
    // Two numbers are added before any operator is looked up; the operator comes next, then text.
    if (IsNumber(left.value) && IsNumber(right)) return FromValue(NumberNode(ToDecimal(left.value) + ToDecimal(right)));
    if (auto r = Operator(left, "op_Addition", right)) return FromValue(*r);
    bool text = left.value.GetKind() == Node::Kind::String || right.GetKind() == Node::Kind::String;
    // One string is enough to join both sides as text: "a" and 1 give "a1", and null joins as
    // nothing.
    if (text)
        return FromValue(
            Node((left.value.IsNull() ? "" : left.value.ToText()) + (right.IsNull() ? "" : right.ToText())));
    try {
        return FromValue(NumberNode(ToDecimal(left.value) + ToDecimal(right)));
    } catch (const std::exception&) { return FromValue({}); }
}

Expose Expose::Subtract(const Expose& left, const Node& right) {
    // Here the type's own operator is asked first, and there is no text form: a string on either
    // side ends as an empty value unless that operator gives a result.
    if (auto r = Operator(left, "op_Subtraction", right)) return FromValue(*r);
    try {
        return FromValue(NumberNode(ToDecimal(left.value) - ToDecimal(right)));
    } catch (const std::exception&) { return FromValue({}); }
}

} // namespace bm
