/*
 * Passes a request for a rewarded ad to stand when that is set, and otherwise to the shell or the
 * ad facade.
 */
#include "meta/looks/LooksAds.h"

#include "foundation/ads/AdController.h"
#include "foundation/shell/MobileController.h"

namespace bm::looks {

void Ads::Rewarded(const std::string& source, std::function<void(bool)> answer) {
    if (stand) {
        stand(source, std::move(answer));
        return;
    }
    // With no shell the answer is dropped uncalled, so nothing may wait on it.
    if (MobileController* shell = MobileController::Shell()) shell->ShowRewardedAd(std::move(answer), source);
}

void Ads::ForPurchase(std::function<void()> paid) {
    if (stand) {
        stand("", [paid](bool ok) {
            if (ok && paid) paid();
        });
        return;
    }
    AdController::ShowRewardAd(std::move(paid));
}

} // namespace bm::looks
