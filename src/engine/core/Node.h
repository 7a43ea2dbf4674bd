#pragma once
// A tree of plain data read from an asset or a JSON text: the one form that
// field tables load from and write to, so no parser's types leak into headers.
// Each node remembers the file and line it came from, for error messages.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bm {

struct SourceSpot {
    std::shared_ptr<const std::string> file;
    int line = 0;
    std::string Describe() const;
};

class Node {
public:
    enum class Kind { Null, Bool, Int, Float, String, List, Map };

    Node() = default;
    Node(std::nullptr_t) {}
    Node(bool v) : kind(Kind::Bool), b(v) {}
    Node(int v) : kind(Kind::Int), i(v) {}
    Node(int64_t v) : kind(Kind::Int), i(v) {}
    Node(uint32_t v) : kind(Kind::Int), i(v) {}
    Node(double v) : kind(Kind::Float), f(v) {}
    Node(float v) : kind(Kind::Float), f(v) {}
    Node(const char* v) : kind(Kind::String), s(v) {}
    Node(std::string v) : kind(Kind::String), s(std::move(v)) {}
    static Node MakeList() {
        Node n;
        n.kind = Kind::List;
        return n;
    }
    static Node MakeMap() {
        Node n;
        n.kind = Kind::Map;
        return n;
    }

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsMap() const { return kind == Kind::Map; }
    bool IsList() const { return kind == Kind::List; }
    bool IsScalar() const { return kind != Kind::Null && kind != Kind::List && kind != Kind::Map; }

    // Conversions throw DataError naming the source spot when the kind is wrong.
    bool AsBool() const;
    int64_t AsInt() const;
    double AsFloat() const;
    const std::string& AsString() const;
    /// Any scalar as text: "True"/"False", numbers in invariant form.
    std::string ToText() const;

    // Lists
    size_t Size() const { return kind == Kind::List ? items.size() : kind == Kind::Map ? members.size() : 0; }
    const Node& operator[](size_t index) const&;
    /// On a temporary the element comes back as a copy, so a reference bound
    /// to it cannot outlive the node it came from.
    Node operator[](size_t index) && { return static_cast<const Node&>(*this)[index]; }
    Node& Push(Node n);
    const std::vector<Node>& Items() const { return items; }
    std::vector<Node>& Items() { return items; }

    // Maps keep their insertion order.
    const Node* Find(std::string_view key) const;
    Node* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Node& operator[](std::string_view key) const&; // Null node when missing
    Node operator[](std::string_view key) && { return static_cast<const Node&>(*this)[key]; }
    Node& Set(std::string key, Node value);
    bool Remove(std::string_view key);
    const std::vector<std::pair<std::string, Node>>& Members() const { return members; }
    std::vector<std::pair<std::string, Node>>& Members() { return members; }

    const SourceSpot& Spot() const { return spot; }
    void SetSpot(SourceSpot s) { spot = std::move(s); }
    std::string Where() const { return spot.Describe(); }

    bool operator==(const Node& o) const;

    // Text forms. JSON output is compact and keeps member order.
    std::string ToJson(bool pretty = false) const;
    static Node ParseJson(std::string_view text, const std::string& fileName = "json");
    static Node ParseYaml(std::string_view text, const std::string& fileName);
    static Node LoadYamlFile(const std::string& path, const std::string& displayName);

private:
    Kind kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    double f = 0;
    std::string s;
    std::vector<Node> items;
    std::vector<std::pair<std::string, Node>> members;
    SourceSpot spot;
};

/// Bad content: names the file and line where it is.
struct DataError : std::runtime_error {
    DataError(const Node& at, const std::string& what) : std::runtime_error(at.Where() + ": " + what) {}
    explicit DataError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace bm
