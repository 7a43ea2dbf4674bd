#include "ui/util/Expose.h"

#include <charconv>

namespace bm {

// ---- Decimal ------------------------------------------------------------------

std::optional<Decimal> Decimal::Parse(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    WideInt whole = 0, fraction = 0;
    int digits = 0, fractionDigits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++, digits++)
        whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (i++; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++, digits++)
            if (fractionDigits < 9) fraction = fraction * 10 + (text[i] - '0'), fractionDigits++;
    }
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
        f = std::string(9 - f.size(), '0') + f;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

// ---- wrappers -----------------------------------------------------------------

Expose Expose::FromObject(EngineObject* object) {
    Expose e;
    e.object = object;
    e.type = object ? TypeRegistry::Get().Of(*object) : nullptr;
    return e;
}

Expose Expose::FromValue(Node value) {
    Expose e;
    e.value = std::move(value);
    return e;
}

const TypeEntry* Expose::GetType(const std::string& name) {
    // An exact full name first: a type without a namespace is not ambiguous with itself.
    for (const TypeEntry* t : TypeRegistry::Get().All())
        if (t->fullName == name) return t;
    const TypeEntry* found = nullptr;
    for (const TypeEntry* t : TypeRegistry::Get().All())
        if (t->shortName == name) {
            if (found && found != t)
                throw AmbiguousType("Type '" + name + "' is ambigous. Use full name or assembly qualified name.");
            found = t;
        }
    return found;
}

Expose Expose::New(const std::string& typeName) {
    const TypeEntry* t = GetType(typeName);
    if (!t || !t->create) throw MissingMember(typeName, ".ctor()");
    Expose e;
    e.owned = std::shared_ptr<EngineObject>(t->create().release());
    e.object = e.owned.get();
    e.type = t;
    return e;
}

std::string Expose::TypeName() const {
    if (type) return type->shortName;
    return value.IsNull() ? "Object" : "Value";
}

Expose Expose::Get(const std::string& member) const {
    if (object && type && type->table->Field(member)) return FromValue(type->table->Get(object, member));
    if (value.IsMap() && !value[member].IsNull()) return FromValue(value[member]);
    throw MissingMember(TypeName(), member);
}

void Expose::Set(const std::string& member, const Node& v) const {
    if (object && type && type->table->Field(member)) {
        type->table->Set(object, member, v);
        return;
    }
    throw MissingMember(TypeName(), member);
}

Expose Expose::Get(size_t index) const {
    if (!value.IsList()) throw MissingMember(TypeName(), "Indexer");
    if (index >= value.Size()) throw std::out_of_range("index " + std::to_string(index));
    return FromValue(value[index]);
}

Expose Expose::Call(const std::string& operation, const std::vector<Node>& args) const {
    if (object && type)
        for (const OperationInfo& op : type->table->operations)
            if (op.name == operation && op.parameterCount == static_cast<int>(args.size())) {
                op.call(object, args.empty() ? Node() : args[0]);
                return FromValue({});
            }
    throw MissingMember(TypeName(), operation);
}

// ---- numbers, order, equality -------------------------------------------------

bool Expose::IsNumber(const Node& v) { return v.GetKind() == Node::Kind::Int || v.GetKind() == Node::Kind::Float; }

Decimal Expose::ToDecimal(const Node& v) {
    if (!IsNumber(v))
        throw InvalidCast((v.IsNull() ? std::string("null") : v.ToText()) + " (" + (v.IsNull() ? "Object" : "Value") +
                          ") can not cast to Decimal.");
    auto d = Decimal::Parse(v.ToText());
    if (!d) throw std::invalid_argument("not a decimal number: " + v.ToText());
    return *d;
}

int32_t Expose::ToInt(const Node& v) {
    if (!IsNumber(v))
        throw InvalidCast((v.IsNull() ? std::string("null") : v.ToText()) + " (" + (v.IsNull() ? "Object" : "Value") +
                          ") can not cast to Int32.");
    std::string t = v.ToText();
    int32_t out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (ec != std::errc() || end != t.data() + t.size()) throw std::invalid_argument("not an integer: " + t);
    return out;
}

int Expose::Compare(const Expose& left, const Node& right) {
    const Node& l = left.value;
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

bool Expose::Equals(const Node& right) const {
    if (object) return false; // objects are equal only to themselves, not to values
    if (IsNumber(value) && IsNumber(right)) return ToDecimal(value) == ToDecimal(right);
    if (value.IsNull()) return right.IsNull();
    return value.IsScalar() && right.IsScalar() && value.GetKind() == right.GetKind() &&
           value.ToText() == right.ToText();
}

std::string Expose::ToString() const {
    if (!value.IsNull()) return value.IsScalar() ? value.ToText() : TypeName();
    if (type) return type->shortName;
    return "null";
}

std::vector<Expose> Expose::Items() const {
    std::vector<Expose> out;
    if (value.IsList())
        for (const Node& n : value.Items()) out.push_back(FromValue(n));
    return out;
}

Expose Expose::operator+(const Node& r) const {
    if (IsNumber(value) && IsNumber(r)) return FromValue(Node((ToDecimal(value) + ToDecimal(r)).ToString()));
    bool text = value.GetKind() == Node::Kind::String || r.GetKind() == Node::Kind::String;
    if (text) return FromValue(Node((value.IsNull() ? "" : value.ToText()) + (r.IsNull() ? "" : r.ToText())));
    return FromValue({});
}

Expose Expose::operator-(const Node& r) const {
    if (IsNumber(value) && IsNumber(r)) return FromValue(Node((ToDecimal(value) - ToDecimal(r)).ToString()));
    return FromValue({});
}

} // namespace bm
