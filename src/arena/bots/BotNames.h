#pragma once
// The names the bots carry. The list is made by a fixed generator of our own:
// the same 2,784 entries in the same order on every run, 2,775 of them
// distinct, each 2 to 21 characters of ASCII letters, digits and '-'.
#include <string>
#include <vector>

namespace bm {

struct BotNames {
    static constexpr size_t Count = 2784;
    static constexpr size_t Distinct = 2775;
    /// The full list, in its fixed order; every match starts from it.
    static const std::vector<std::string>& All();
    /// Whether a text has the shape of a bot name.
    static bool IsValid(const std::string& name);
};

} // namespace bm
