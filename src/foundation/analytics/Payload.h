#pragma once
// Analytics payloads: text-keyed maps that keep their insertion order, with
// values that are texts, whole numbers or floats. Setting a key again keeps
// its place and replaces its value.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bm {

template <typename V>
class OrderedMap {
public:
    void Set(const std::string& key, V value) {
        for (auto& [k, v] : entries)
            if (k == key) {
                v = std::move(value);
                return;
            }
        entries.emplace_back(key, std::move(value));
    }
    const V* Find(const std::string& key) const {
        for (auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    size_t Size() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<std::pair<std::string, V>> entries;
};

using PayloadValue = std::variant<std::string, int32_t, int64_t, float>;
using Payload = OrderedMap<PayloadValue>;
using TextMap = OrderedMap<std::string>;

/// A value as the flattened text: numbers in invariant form.
std::string PayloadText(const PayloadValue& value);

} // namespace bm
