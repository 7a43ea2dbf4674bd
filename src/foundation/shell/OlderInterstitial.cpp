/*
 * Takes an ad from load request to answer: the replaceable loader gets it, or Loaded is called
 * directly when none is set.
 */
#include "foundation/shell/OlderInterstitial.h"

namespace bm {

namespace {
OlderInterstitial::Loader& CurrentLoader() {
    static OlderInterstitial::Loader loader;
    return loader;
}
} // namespace

void OlderInterstitial::UseLoader(Loader loader) { CurrentLoader() = std::move(loader); }

void OlderInterstitial::LoadAd(const std::shared_ptr<OlderInterstitial>& ad) {
    if (!ad || ad->destroyed) return;
    if (auto& loader = CurrentLoader())
        loader(ad);
    else
        ad->Loaded();
}

void OlderInterstitial::Loaded() {
    if (destroyed) return;
    loaded = true;
    OnAdLoaded.Raise();
}

void OlderInterstitial::Destroy() {
    // Nothing here clears this flag again, so a loader that answers late finds Loaded doing
    // nothing.
    destroyed = true;
    loaded = false;
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpened.Clear();
    OnAdClosed.Clear();
    OnAdLeavingApplication.Clear();
}

} // namespace bm
