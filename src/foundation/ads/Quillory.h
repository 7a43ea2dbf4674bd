#pragma once
// The rewards client's facade as the game sees it. Until the client itself
// stands this is a placeholder: Init succeeds at once, the client is never
// connected (so rewarded ads show nothing and never answer) and every
// interstitial settles, as "no interstitial ready".
#include "foundation/ads/Answer.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace bm {

class Quillory {
public:
    static void Init(std::function<void()> success, std::function<void(const std::exception&)> error = {});
    static void OpenInterface();
    /// The current value of the connected state.
    static bool Connected();
    static Answer<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool showInterstitialAfter);
    static Answer<Nothing> ShowInterstitial(const std::optional<std::string>& placement);
    static Answer<Nothing> IncrementQuest(const std::string& questId, int amount);

    /// The placeholder's behaviour, for tests and tools: connected or not,
    /// the answer of rewarded ads, and a record of quest increments.
    struct Placeholder {
        bool connected = false;
        bool rewardResult = true;
        int rewardedShown = 0;
        int interstitialsShown = 0;
        std::vector<std::pair<std::string, int>> quests;
    };
    static Placeholder& Stand();
    static void Reset();
};

} // namespace bm
