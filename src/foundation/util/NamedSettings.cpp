/*
 * Looks a name up by scanning its list; a missing number reads as 0, the same as a stored 0, while
 * a missing text gives null.
 */
#include "foundation/util/NamedSettings.h"

namespace bm {

namespace {
template <typename V>
const V* Last(const std::vector<NamedSettings::Item<V>>& items, const std::string& name) {
    const V* found = nullptr;
    for (auto& i : items)
        if (i.name == name) found = &i.value;
    return found;
}
} // namespace

// The pointer refers into the list itself, so changing strings can invalidate it.
const std::string* NamedSettings::GetString(const std::string& name) const { return Last(strings, name); }
int NamedSettings::GetInt(const std::string& name) const {
    const int* v = Last(ints, name);
    return v ? *v : 0;
}
float NamedSettings::GetFloat(const std::string& name) const {
    const float* v = Last(floats, name);
    return v ? *v : 0.0f;
}

} // namespace bm
