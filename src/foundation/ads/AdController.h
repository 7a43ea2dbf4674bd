#pragma once
// The game's ad facade over the rewards client. Rewarded ads go on only while
// the client is connected (otherwise nothing is shown and no answer comes);
// the quest "watch_reward" counts only ads watched to their reward.
#include <functional>

namespace bm {

class AdController {
public:
    /// For screens that act only on success; an interstitial may follow.
    static void ShowRewardAd(std::function<void()> onSuccess);
    /// The callback receives the result.
    static void ShowRewardAd(std::function<void(bool)> onResult);
    /// The callback runs once the interstitial is over, shown or not.
    static void ShowInterstitialAd(std::function<void()> onDone);
};

} // namespace bm
