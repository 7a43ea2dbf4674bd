#pragma once
// A settings asset of named texts, whole numbers and floats, authored as three
// lists of name and value; a later item of the same name wins.
#include "engine/core/Types.h"

#include <map>
#include <vector>

namespace bm {

class NamedSettings : public Asset {
public:
    template <typename V>
    struct Item {
        std::string name;
        V value{};
        static void Describe(Fields<Item>& f) { f("name", &Item::name)("value", &Item::value); }
    };
    using StringItem = Item<std::string>;
    using IntItem = Item<int>;
    using FloatItem = Item<float>;
    std::vector<Item<std::string>> strings;
    std::vector<Item<int>> ints;
    std::vector<Item<float>> floats;

    /// Null when there is no such name.
    const std::string* GetString(const std::string& name) const;
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    static void Describe(Fields<NamedSettings>& f) {
        f("strings", &NamedSettings::strings)("ints", &NamedSettings::ints)("floats", &NamedSettings::floats);
    }
};

/// The asset's name in templates.
using Settings = NamedSettings;

} // namespace bm
