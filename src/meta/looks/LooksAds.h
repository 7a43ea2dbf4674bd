#pragma once
// The looks screens' and the shop's one road to rewarded ads. An answer may
// come long after the ask, when the screen that asked is gone: callers hold
// their screen by reference and check it. Tests put their own ad in place to
// answer whenever they choose.
#include <functional>
#include <string>

namespace bm::looks {

struct Ads {
    /// An ad through the shell, tagged with its source; answers whether it paid out.
    static void Rewarded(const std::string& source, std::function<void(bool)> answer);
    /// An ad through the game's ad facade that answers only when it paid out.
    static void ForPurchase(std::function<void()> paid);

    /// In place of the shell and the facade while set.
    static inline std::function<void(const std::string& source, std::function<void(bool)> answer)> stand;
};

} // namespace bm::looks
