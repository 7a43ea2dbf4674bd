#pragma once
// The ad object of the shell's older interstitial road. That road loads one ad
// at start-up and never shows it (its show entry answers false at once), so on
// this machine a load simply succeeds. Whoever answers a load keeps the ad
// alive while it raises the ad's events.
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace bm {

class OlderInterstitial {
public:
    explicit OlderInterstitial(std::string unitId) : unitId(std::move(unitId)) {}

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpened;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    /// Hands the ad to the loader; a destroyed ad stays unloaded.
    static void LoadAd(const std::shared_ptr<OlderInterstitial>& ad);
    bool IsLoaded() const { return loaded && !destroyed; }
    /// Marks the ad loaded and raises OnAdLoaded (the loader's answer).
    void Loaded();
    /// Drops every handler; the ad answers nothing more.
    void Destroy();

    /// Who answers a load; by default, loaded at once. An empty loader restores that.
    using Loader = std::function<void(std::shared_ptr<OlderInterstitial>)>;
    static void UseLoader(Loader loader);

    const std::string unitId;

private:
    bool loaded = false, destroyed = false;
};

} // namespace bm
