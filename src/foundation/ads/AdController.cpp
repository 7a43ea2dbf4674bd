/*
 * Forwards ad requests to the rewards client and turns its answers into the callers' callbacks,
 * counting the quest for rewarded ads.
 */
#include "foundation/ads/AdController.h"

#include "foundation/analytics/FireBase.h"
#include "foundation/app/CountedProgress.h"
#include "rewards/Quillory.h"

namespace bm {

void AdController::ShowRewardAd(std::function<void()> onSuccess) {
    if (!Quillory::Connected().Value()) return;
    Quillory::ShowRewardedAd(std::nullopt, true)->Done([onSuccess](const bool& watched) {
        // This callback carries no result, so an unwatched ad ends here without a call.
        if (!watched) return;
        if (onSuccess) onSuccess();
        Quillory::IncrementQuest(std::string(counted_progress::WatchRewardQuest), 1);
    });
}

void AdController::ShowRewardAd(std::function<void(bool)> onResult) {
    if (!Quillory::Connected().Value()) return;
    Quillory::ShowRewardedAd(std::nullopt, false)->Done([onResult](const bool& watched) {
        if (onResult) onResult(watched);
        // A failed or cancelled ad is no watched ad.
        if (watched) Quillory::IncrementQuest(std::string(counted_progress::WatchRewardQuest), 1);
    });
}

void AdController::ShowInterstitialAd(std::function<void()> onDone) {
    // Reported before the ad is asked for, so the request counts even when nothing is shown.
    if (FireBase* f = FireBase::Instance()) f->InterestialAdRequest();
    // Always also runs when the answer is a failure, so the caller can go on either way.
    Quillory::ShowInterstitial(std::nullopt)->Always([onDone] {
        if (onDone) onDone();
    });
}

} // namespace bm
