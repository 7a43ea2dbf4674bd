#pragma once
// The stand-in for the ad network: rewarded ads, interstitials and a banner
// with the load, show and close events an ad network gives, always on the
// main thread and in a later frame. A shown ad is a plainly labelled
// full-screen placeholder above every scene; while it shows, game time stands
// still and the game hears a pause, then a resume when it closes.
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace bm {

/// How every ad goes: watched to its end, closed early, never loaded, or
/// failing to show.
enum class StandInAdMode { Reward, Early, NoFill, Fail };

struct StandInAdOptions {
    StandInAdMode mode = StandInAdMode::Reward;
    /// Ads end by themselves as the mode says (the driver); otherwise the
    /// player closes them with CloseAd.
    bool endsByItself = false;
    double loadSeconds = 0.5;
    double rewardedSeconds = 5;
    double interstitialSeconds = 3;
};

enum class StandInAdKind { Rewarded, Interstitial };

/// One ad object: load it, ask whether it is loaded, show it once.
class StandInAd : public std::enable_shared_from_this<StandInAd> {
public:
    explicit StandInAd(StandInAdKind kind, std::string unitId) : kind(kind), unitId(std::move(unitId)) {}
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<const std::string&> OnAdFailedToShow;
    Event<> OnUserEarnedReward;
    Event<> OnAdClosed;

    void LoadAd();
    bool IsLoaded() const { return loaded; }
    void Show();

    const StandInAdKind kind;
    const std::string unitId;

private:
    bool loaded = false;
    bool shown = false;
};

class StandInBanner {
public:
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    void LoadAd();
    void Show() { visible = true; }
    void Hide() { visible = false; }
    bool Visible() const { return visible; }

private:
    bool visible = false;
};

class StandInAds {
public:
    static void Configure(StandInAdOptions options);
    static const StandInAdOptions& Options();
    /// An ad is on screen.
    static bool Showing();
    /// What the player's CloseAd does; the driver's own road too.
    static void CloseShownAd();
    /// Runs work after that many real seconds, on the main thread.
    static void After(double seconds, std::function<void()> work);
    /// Forgets scheduled work and any ad on screen (tests).
    static void Reset();

private:
    friend class StandInAd;
    static void Present(std::shared_ptr<StandInAd> ad);
};

} // namespace bm
