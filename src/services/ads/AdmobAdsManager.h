/*
 * Declares an ad manager built on StandInAd objects, together with the settings it reads. Rewarded
 * ads and interstitials each have a loading slot and a queue of loaded ads, and
 * IsInterstitialReady looks at its queue alone. A show is answered through a promise, while what
 * must be remembered between an ad's separate events (opening, reward, close, failure) sits in
 * private members. The events handed out are members returned by reference, so a subscriber is
 * tied to this object. Handlers attached through Listen hold only a weak token, because ads are
 * shared objects that can live on after the manager.
 */
#pragma once
// Rewarded ads, interstitials and a banner from the ad network, with a small
// cache of loaded ads of each kind. Every rewarded show answers a result and
// settles once; a reward reported by the network makes it a success. An
// interstitial that fails to show rejects its promise.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"
#include "services/ads/StandInAds.h"

#include <deque>

namespace bm {

// Settings of AdmobAdsManager. A field takes part in the config data only if Describe names it, so
// a new setting needs both a member with a default and an entry there.
class AdmobConfig : public ModuleConfig {
public:
    // Ids and banner place for one platform. AdmobConfig holds two of these, so Android and iOS
    // can differ in every field.
    struct AdsConfig {
        std::string appId;
        std::string rewardedAdUnitId;
        std::string interstitialUnitId;
        std::string bannerUnitId;
        AdBannerPosition bannerPosition = AdBannerPosition::Top;
        static void Describe(Fields<AdsConfig>& f) {
            f("appId", &AdsConfig::appId)("rewardedAdUnitId", &AdsConfig::rewardedAdUnitId)(
                "interstitialUnitId", &AdsConfig::interstitialUnitId)("bannerUnitId", &AdsConfig::bannerUnitId)(
                "bannerPosition", &AdsConfig::bannerPosition);
        }
    };
    int32_t rewardedCacheSize = 3;
    int32_t interstitialCacheSize = 3;
    float loadDelayAfterLoadingFailure = 5;
    bool useTestAds = true;
    bool showBanner = false;
    AdsConfig androidConfig;
    AdsConfig iOSConfig;
    static void Describe(Fields<AdmobConfig>& f) {
        // Brings in the fields of the base config; without it only the fields named below would be
        // described.
        f.Inherit<ModuleConfig>();
        f("rewardedCacheSize", &AdmobConfig::rewardedCacheSize)("interstitialCacheSize",
                                                                &AdmobConfig::interstitialCacheSize);
        f("loadDelayAfterLoadingFailure", &AdmobConfig::loadDelayAfterLoadingFailure)("useTestAds",
                                                                                      &AdmobConfig::useTestAds);
        f("showBanner", &AdmobConfig::showBanner)("androidConfig",
                                                  &AdmobConfig::androidConfig)("iOSConfig", &AdmobConfig::iOSConfig);
    }
};

// One ad network behind the IAdsManager interface, so AdsMediator can hold it beside others and
// treat them alike.
class AdmobAdsManager : public Module, public IAdsManager {
public:
    using Config = AdmobConfig;
    using DependsOn = TypeList<ITimer>;
    AdmobAdsManager();

    IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
    Event<const std::string&>& OnRewardedShowStarted() override { return onRewardedShowStarted; }
    Event<>& OnRewardedAdLoaded() override { return onRewardedAdLoaded; }
    Event<const std::string&>& OnRewardedSuccessfully() override { return onRewardedSuccessfully; }
    Event<const std::string&>& OnRewardedClosed() override { return onRewardedClosed; }
    Event<const std::string&>& OnRewardedAttemptToShow() override { return onRewardedAttemptToShow; }
    Event<>& OnRewardedAdRequested() override { return onRewardedAdRequested; }
    Event<>& OnRewardedAdLoadingFailed() override { return onRewardedAdLoadingFailed; }
    Event<const RewardedAdErrorArgs&>& OnRewardedError() override { return onRewardedError; }
    Event<>& OnInterstitialWatched() override { return onInterstitialWatched; }
    // Not part of the IAdsManager overrides, so it is reached through the concrete class, and
    // AdsMediator::AddManager does not pass it on.
    Event<>& OnBannerStateChanged() { return onBannerStateChanged; }
    bool IsRewardedReady() override;
    void SetBannerShown(bool shown) override;
    IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) override;
    IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override;
    IPromisePtr<> ShowInterstitial(const std::string& placementId) override;
    // Tests only that the queue has an entry. An interstitial still in the loading slot does not
    // count.
    bool IsInterstitialReady() override { return !loadedInterstitialAds.empty(); }
    bool IsBannerEnabled() const override { return Settings().showBanner; }

    // Counts the queue alone: with two ads ready and a third in the loading slot the answer is 2.
    size_t ReadyRewardedCount() const { return readyRewardedAds.size(); }

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    const AdmobConfig& Settings() const;
    const AdmobConfig::AdsConfig& GetConfig() const;
    void TryAddRewardedToCache();
    void TryAddInterstitialToCache();
    void TryResolveRewardedPromise(RewardedShowResult result);
    void TryInitBanner();
    void After(float realSeconds, std::function<void()> action);
    void NextFrame(std::function<void()> action);
    std::function<void()> Guard(std::function<void()> action);
    /// Adds a handler to an ad object's event that falls silent once the
    /// manager is gone (ad objects may outlive it at exit).
    template <typename... A, typename F>
    void Listen(Event<A...>& event, F handler) {
        // The lambda copies a weak_ptr and not the shared_ptr, since a shared copy inside an ad
        // would keep the token alive and the check would never fail. The handler itself may
        // therefore use the manager freely.
        event.Subscribe([life = std::weak_ptr<int>(alive), handler](A... args) {
            if (!life.expired()) handler(args...);
        });
    }

    // The ad network's events, rewarded ad in the loading slot.
    void HandleRewardedAdLoaded(const std::shared_ptr<StandInAd>& loaded);
    void HandleRewardedAdFailedToLoad(const std::shared_ptr<StandInAd>& failed, const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void LoadingRewardedAd_OnAdFailedToLoad(const std::string& message);
    void LoadingRewardedAd_OnAdFailedToShow(const std::string& message);
    // Interstitials and the banner.
    void HandleInterstitialAdLoaded(const std::shared_ptr<StandInAd>& loaded);
    void HandleInterstitialAdClosed();
    void HandleInterstitialAdFailedToLoad(const std::shared_ptr<StandInAd>& failed, const std::string& message);
    void HandleInterstitialAdFailedToShow(const std::string& message);
    void Banner_OnAdFailedToLoad(const std::shared_ptr<StandInBanner>& failed);
    void Banner_OnAdOpening();

    Event<> onInterstitialWatched, onRewardedAdLoaded, onBannerStateChanged, onRewardedAdRequested,
        onRewardedAdLoadingFailed;
    Event<const std::string&> onRewardedShowStarted, onRewardedSuccessfully, onRewardedClosed, onRewardedAttemptToShow;
    Event<const RewardedAdErrorArgs&> onRewardedError;
    // Kept in the manager and absent from AdmobConfig::Describe, so the config data does not fill
    // them.
    AdmobConfig::AdsConfig androidTestConfig, iOSTestConfig;
    // Loaded ads waiting for a show. Each entry is good for one show: StandInAd::Show marks the ad
    // as shown, and a second call on it ends in OnAdFailedToShow.
    std::deque<std::shared_ptr<StandInAd>> readyRewardedAds;
    // Must be owned by a shared_ptr, because StandInAd::LoadAd and Show call shared_from_this.
    std::shared_ptr<StandInAd> loadingRewardedAd;
    std::shared_ptr<StandInAd> loadingInterstitialAd;
    std::deque<std::shared_ptr<StandInAd>> loadedInterstitialAds;
    PromisePtr<RewardedShowResult> rewardedShowPromise;
    PromisePtr<> interstitialPromise;
    std::string currentPlacementId;
    // The reward and the close arrive as two events, the reward first and possibly many frames
    // earlier, so the fact has to be kept in between.
    bool rewardEarned = false;
    StatefulEvent<bool> bannerShown{false};
    std::shared_ptr<StandInBanner> banner;
    bool rewardedRetryPlanned = false, interstitialRetryPlanned = false;
    // Life token watched by Listen. Keep it the last member: members are destroyed in reverse
    // order, so it expires before the queues, promises and events above are torn down.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
