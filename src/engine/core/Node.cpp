/*
 * Gives Node its typed reads and edits, and converts trees from JSON and YAML text and back to
 * JSON. Parsing runs in two steps: the library builds its own value, then FromJsonValue or
 * FromYaml walks it recursively and stamps every node with its source spot. Library parse errors
 * are rethrown as DataError with the file name. A Null node turns into a list or a map at its
 * first Push or Set; any other mismatch of kind throws there, while lookups answer with nothing.
 */
#include "engine/core/Node.h"

#include "engine/core/Format.h"
#include "engine/core/JsonDepth.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <yaml-cpp/yaml.h>

namespace bm {

std::string SourceSpot::Describe() const {
    if (!file) return "<data>";
    return line > 0 ? *file + ":" + std::to_string(line) : *file;
}

bool Node::AsBool() const {
    if (kind == Kind::Bool) return b;
    if (kind == Kind::Int) return i != 0;
    if (kind == Kind::String) {
        // Just these four spellings count; a text such as "yes" or "1" ends in the error below.
        if (s == "true" || s == "True") return true;
        if (s == "false" || s == "False") return false;
    }
    throw DataError(*this, "expected true or false");
}

int64_t Node::AsInt() const {
    if (kind == Kind::Int) return i;
    // The round trip through int64_t drops the fraction: 3.0 equals 3 and passes, 3.5 does not.
    if (kind == Kind::Float && f == static_cast<double>(static_cast<int64_t>(f))) return static_cast<int64_t>(f);
    if (kind == Kind::Bool) return b ? 1 : 0;
    if (kind == Kind::String) {
        if (auto v = ParseInvariantInt(s)) return *v;
    }
    throw DataError(*this, "expected a whole number");
}

double Node::AsFloat() const {
    if (kind == Kind::Float) return f;
    if (kind == Kind::Int) return static_cast<double>(i);
    if (kind == Kind::String) {
        if (auto v = ParseInvariantDouble(s)) return *v;
    }
    throw DataError(*this, "expected a number");
}

const std::string& Node::AsString() const {
    if (kind == Kind::String) return s;
    throw DataError(*this, "expected a text");
}

std::string Node::ToText() const {
    switch (kind) {
    case Kind::Null:
        return "";
    case Kind::Bool:
        // AsBool reads these capitalised forms back.
        return b ? "True" : "False";
    case Kind::Int:
        return std::to_string(i);
    case Kind::Float:
        return FormatShortest(f);
    case Kind::String:
        return s;
    default:
        throw DataError(*this, "expected a single value");
    }
}

const Node& Node::operator[](size_t index) const& {
    // Static, so the returned reference outlives the call; it answers for an index past the end
    // and for a node that is no list.
    static const Node null;
    return kind == Kind::List && index < items.size() ? items[index] : null;
}

Node& Node::Push(Node n) {
    if (kind == Kind::Null) kind = Kind::List;
    if (kind != Kind::List) throw DataError(*this, "expected a list");
    items.push_back(std::move(n));
    // The reference holds until the list grows again, since a later Push may move the items.
    return items.back();
}

const Node* Node::Find(std::string_view key) const {
    if (kind != Kind::Map) return nullptr;
    // A linear search, because members are a vector that keeps insertion order.
    for (auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

Node* Node::Find(std::string_view key) { return const_cast<Node*>(static_cast<const Node*>(this)->Find(key)); }

const Node& Node::operator[](std::string_view key) const& {
    // A miss gives this shared Null node, so a chain such as node["a"]["b"] ends in Null even when
    // "a" is missing.
    static const Node null;
    const Node* n = Find(key);
    return n ? *n : null;
}

Node& Node::Set(std::string key, Node value) {
    if (kind == Kind::Null) kind = Kind::Map;
    if (kind != Kind::Map) throw DataError(*this, "expected a map");
    // Replacing the value in place keeps the key's position, and so the order in which ToJson
    // writes it.
    if (Node* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

bool Node::Remove(std::string_view key) {
    return std::erase_if(members, [&](auto& m) { return m.first == key; }) > 0;
}

bool Node::operator==(const Node& o) const {
    if (kind != o.kind) {
        // Int 2 equals Float 2.0; other pairs of different kinds are unequal.
        bool numeric = (kind == Kind::Int || kind == Kind::Float) && (o.kind == Kind::Int || o.kind == Kind::Float);
        return numeric && AsFloat() == o.AsFloat();
    }
    switch (kind) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return b == o.b;
    case Kind::Int:
        return i == o.i;
    case Kind::Float:
        return f == o.f;
    case Kind::String:
        return s == o.s;
    case Kind::List:
        return items == o.items;
    case Kind::Map:
        // Order counts: the same members inserted in another order compare unequal. Source spots
        // are not compared.
        return members == o.members;
    }
    return false;
}

namespace {
using Json = nlohmann::ordered_json;

Json ToJsonValue(const Node& n) {
    switch (n.GetKind()) {
    case Node::Kind::Null:
        return nullptr;
    case Node::Kind::Bool:
        return n.AsBool();
    case Node::Kind::Int:
        return n.AsInt();
    case Node::Kind::Float:
        // The JSON library writes NaN and infinities as null, so these do not survive a round
        // trip.
        return n.AsFloat();
    case Node::Kind::String:
        return n.AsString();
    case Node::Kind::List: {
        Json j = Json::array();
        for (auto& item : n.Items()) j.push_back(ToJsonValue(item));
        return j;
    }
    case Node::Kind::Map: {
        Json j = Json::object();
        for (auto& [k, v] : n.Members()) j[k] = ToJsonValue(v);
        return j;
    }
    }
    return nullptr;
}

// The parser itself keeps its own stack, but turning its value into nodes, and
// every later walk of those nodes, recurses once per level: a text nested
// deeper than the limit is refused before any of that.
Json ParseJsonLimited(std::string_view text) {
    return Json::parse(text, [](int depth, Json::parse_event_t event, Json&) {
        // The outermost list or map opens at depth 0, so 128 levels pass and the opening of the
        // 129th stops the parse.
        if (depth >= MaxJsonDepth &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
            throw DataError("nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
        // Returning false would make the parser drop the value.
        return true;
    });
}

Node FromJsonValue(const Json& j, const SourceSpot& spot) {
    Node n;
    if (j.is_null())
        n = Node();
    else if (j.is_boolean())
        n = Node(j.get<bool>());
    else if (j.is_number_integer())
        n = Node(j.get<int64_t>());
    else if (j.is_number_unsigned())
        n = Node(static_cast<int64_t>(j.get<uint64_t>()));
    else if (j.is_number_float())
        n = Node(j.get<double>());
    else if (j.is_string())
        n = Node(j.get<std::string>());
    else if (j.is_array()) {
        n = Node::MakeList();
        for (auto& item : j) n.Push(FromJsonValue(item, spot));
    } else {
        n = Node::MakeMap();
        for (auto it = j.begin(); it != j.end(); ++it) n.Set(it.key(), FromJsonValue(it.value(), spot));
    }
    // Set last, because the assignments above replace the whole node, spot included.
    n.SetSpot(spot);
    return n;
}

Node FromYaml(const YAML::Node& y, const std::shared_ptr<const std::string>& file) {
    Node n;
    // yaml-cpp counts lines from 0 and gives -1 for no position; a SourceSpot counts from 1 and
    // uses 0 for none, so 4 becomes 5 and -1 becomes 0.
    SourceSpot spot{file, y.Mark().line >= 0 ? y.Mark().line + 1 : 0};
    switch (y.Type()) {
    case YAML::NodeType::Null:
    case YAML::NodeType::Undefined:
        break;
    case YAML::NodeType::Scalar: {
        const std::string& text = y.Scalar();
        if (y.Tag() == "!") { // quoted: always a text
            n = Node(text);
            break;
        }
        // Plain scalars go from the narrowest reading to the widest: a text that both number
        // readers accept becomes an Int, and one that nothing accepts stays a text.
        if (text == "true" || text == "True")
            n = Node(true);
        else if (text == "false" || text == "False")
            n = Node(false);
        else if (text == "null" || text == "~")
            n = Node();
        else if (auto iv = ParseInvariantInt(text))
            n = Node(*iv);
        else if (auto dv = ParseInvariantDouble(text))
            n = Node(*dv);
        else
            n = Node(text);
        break;
    }
    case YAML::NodeType::Sequence:
        n = Node::MakeList();
        for (const auto& item : y) n.Push(FromYaml(item, file));
        break;
    case YAML::NodeType::Map:
        n = Node::MakeMap();
        for (const auto& kv : y) {
            // Keys are typed like values and then turned back into text, so unquoted true and True
            // both become "True" and clash. A list or map used as a key makes ToText throw.
            Node key = FromYaml(kv.first, file);
            // Without this check Set would silently keep the later value.
            if (n.Has(key.ToText())) throw DataError(key, "repeated key '" + key.ToText() + "'");
            n.Set(key.ToText(), FromYaml(kv.second, file));
        }
        break;
    }
    n.SetSpot(spot);
    return n;
}
} // namespace

std::string Node::ToJson(bool pretty) const {
    // An indent of -1 means one compact line. The replace handler swaps invalid UTF-8 for the
    // replacement character, where the default would throw.
    return ToJsonValue(*this).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

Node Node::ParseJson(std::string_view text, const std::string& fileName) {
    // One shared copy of the name serves every node of the tree.
    auto file = std::make_shared<const std::string>(fileName);
    try {
        return FromJsonValue(ParseJsonLimited(text), SourceSpot{file, 0});
    } catch (const Json::exception& e) { throw DataError(fileName + ": " + e.what()); } catch (const DataError& e) {
        // The depth check's DataError carries no file name, so it is added here.
        throw DataError(fileName + ": " + e.what());
    }
}

Node Node::ParseYaml(std::string_view text, const std::string& fileName) {
    auto file = std::make_shared<const std::string>(fileName);
    try {
        return FromYaml(YAML::Load(std::string(text)), file);
    } catch (const YAML::Exception& e) {
        // Uses msg, not what(), which already holds a position and would repeat it. A DataError
        // from FromYaml passes through untouched, as it names its own spot.
        throw DataError(fileName + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
}

Node Node::LoadYamlFile(const std::string& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    // The path is only for opening the file; messages and source spots carry displayName.
    if (!in) throw DataError(displayName + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseYaml(ss.str(), displayName);
}

} // namespace bm
