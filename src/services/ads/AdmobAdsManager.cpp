/*
 * Keeps loaded rewarded and interstitial ads in two small queues, shows them on request, answers
 * through promises, and runs an optional banner. Each kind of ad has one loading slot: a loaded ad
 * moves from the slot to the queue, a failed load plans a delayed retry, and a show takes the
 * front ad and starts a refill. Rewarded shows are settled in TryResolveRewardedPromise, where the
 * first settlement wins and an earned reward outranks the result passed in. Delayed work goes
 * through Guard, which ties it to the manager's life.
 */
#include "services/ads/AdmobAdsManager.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "framework/app/AppBoot.h"
#include "services/core/CompositeFormat.h"
#include "ui/stock/AdLoadingWindow.h"

#include <algorithm>

namespace bm {

namespace {
// Lives as long as the program, so that Settings can return a reference even when the module has
// no config.
const AdmobConfig kNoAdsSettings{};
std::string Count(size_t n) { return std::to_string(n); }
} // namespace

AdmobAdsManager::AdmobAdsManager() {
    // The published sample units of the ad network, for test builds.
    androidTestConfig.rewardedAdUnitId = "ca-app-pub-3940256099942544/5224354917";
    androidTestConfig.interstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
    androidTestConfig.bannerUnitId = "ca-app-pub-3940256099942544/6300978111";
    androidTestConfig.bannerPosition = AdBannerPosition::Bottom;
    iOSTestConfig.rewardedAdUnitId = "ca-app-pub-3940256099942544/1712485313";
    iOSTestConfig.interstitialUnitId = "ca-app-pub-3940256099942544/4411468910";
    iOSTestConfig.bannerUnitId = "ca-app-pub-3940256099942544/2934735716";
    iOSTestConfig.bannerPosition = AdBannerPosition::Bottom;
}

const AdmobConfig& AdmobAdsManager::Settings() const {
    auto* c = GetModuleConfig<AdmobConfig>();
    return c ? *c : kNoAdsSettings;
}

const AdmobConfig::AdsConfig& AdmobAdsManager::GetConfig() const {
    return Settings().useTestAds ? androidTestConfig : Settings().androidConfig;
}

// The actions capture a bare this and may come due after the manager is gone. The wrapper holds
// the alive token weakly and skips the action once the token has expired.
std::function<void()> AdmobAdsManager::Guard(std::function<void()> action) {
    return [life = std::weak_ptr<int>(alive), action = std::move(action)] {
        if (!life.expired()) action();
    };
}

// Without an app or its timer the delay runs through StandInAds, so load retries still happen
// there.
void AdmobAdsManager::After(float realSeconds, std::function<void()> action) {
    if (ITimer* t = App() ? App()->Timer() : nullptr)
        t->WaitForUnscaled(realSeconds)->Done(Guard(std::move(action)));
    else
        StandInAds::After(realSeconds, Guard(std::move(action)));
}

// Puts the work off to the next frame, so that the handlers of the ad event that asked for it
// finish first.
void AdmobAdsManager::NextFrame(std::function<void()> action) {
    if (ITimer* t = App() ? App()->Timer() : nullptr)
        t->WaitForNextFrame()->Done(Guard(std::move(action)));
    else
        StandInAds::After(0, Guard(std::move(action)));
}

IPromisePtr<> AdmobAdsManager::GetInitPromise() {
    // Nothing is preloaded in the editor, where IsRewardedReady and ShowRewarded answer without an
    // ad.
    if (DeviceInfo::IsEditor()) return Promise<>::Resolved();
    Log("Admob adapters fully initialized");
    TryAddRewardedToCache();
    TryAddInterstitialToCache();
    // The loads just started are not awaited, so a show soon after this may still be answered with
    // NotReady.
    return Promise<>::Resolved();
}

bool AdmobAdsManager::IsRewardedReady() { return DeviceInfo::IsEditor() || !readyRewardedAds.empty(); }

void AdmobAdsManager::TryAddRewardedToCache() {
    // A cache size of 0 stops loading altogether, since an empty queue already meets it.
    if (static_cast<int>(readyRewardedAds.size()) >= Settings().rewardedCacheSize) return;
    if (loadingRewardedAd) return; // one load of a kind at a time
    auto ad = std::make_shared<StandInAd>(StandInAdKind::Rewarded, GetConfig().rewardedAdUnitId);
    loadingRewardedAd = ad;
    // The handlers are stored in the ad's own events. A shared pointer captured there would make
    // the ad keep itself alive.
    std::weak_ptr<StandInAd> weak = ad;
    // The network calls the handlers of one event in the order they were added.
    Listen(ad->OnAdLoaded, [this, weak] { HandleRewardedAdLoaded(weak.lock()); });
    Listen(ad->OnAdFailedToLoad, [this, weak](const std::string& m) { HandleRewardedAdFailedToLoad(weak.lock(), m); });
    Listen(ad->OnAdOpening, [this] { HandleRewardedAdOpening(); });
    Listen(ad->OnAdFailedToShow, [this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
    Listen(ad->OnUserEarnedReward, [this] { HandleUserEarnedReward(); });
    Listen(ad->OnAdClosed, [this] { HandleRewardedAdClosed(); });
    // Second handlers on the two failure events, added after the first ones on purpose: by the
    // time they raise the public error events, the retry is planned and the loading slot is free
    // again.
    Listen(ad->OnAdFailedToLoad, [this](const std::string& m) { LoadingRewardedAd_OnAdFailedToLoad(m); });
    Listen(ad->OnAdFailedToShow, [this](const std::string& m) { LoadingRewardedAd_OnAdFailedToShow(m); });
    // Comes after the handlers are attached, so that an early answer is not missed.
    ad->LoadAd();
    onRewardedAdRequested.Raise();
    Log("Adding rewarded ad to the cache... Current ready ads amount: " + Count(readyRewardedAds.size()));
}

void AdmobAdsManager::HandleRewardedAdLoaded(const std::shared_ptr<StandInAd>& loaded) {
    // The ad that raised the event is the one cached, whatever the slot holds now.
    if (loadingRewardedAd == loaded) loadingRewardedAd.reset();
    if (loaded && static_cast<int>(readyRewardedAds.size()) < Settings().rewardedCacheSize)
        readyRewardedAds.push_back(loaded);
    // Fills the cache one ad at a time, which needs the slot cleared above. With a size of 2, the
    // first loaded ad starts the second load, and the second one ends at the size check.
    TryAddRewardedToCache();
    // With a timer, listeners are told by way of the main thread; without one, directly from the
    // ad's event.
    if (ITimer* t = App() ? App()->Timer() : nullptr)
        t->WaitForMainThread()->Done(Guard([this] { onRewardedAdLoaded.Raise(); }));
    else
        onRewardedAdLoaded.Raise();
}

void AdmobAdsManager::HandleRewardedAdFailedToLoad(const std::shared_ptr<StandInAd>& failed,
                                                   const std::string& message) {
    // One retry waits at a time, or every failed attempt would add a chain of its own.
    if (!rewardedRetryPlanned) {
        rewardedRetryPlanned = true;
        After(Settings().loadDelayAfterLoadingFailure, [this] {
            // Cleared before the new attempt, so that its failure can plan the next retry.
            rewardedRetryPlanned = false;
            TryAddRewardedToCache();
        });
    }
    Log("Admob Ads Manager: Rewarded ad failed to load: " + message);
    // Compared first, so that a late failure of one ad does not throw a newer load out of the
    // slot.
    if (loadingRewardedAd == failed) loadingRewardedAd.reset();
}

void AdmobAdsManager::LoadingRewardedAd_OnAdFailedToLoad(const std::string& message) {
    // A load belongs to no placement, so the error carries the one from the most recent show.
    onRewardedError.Raise({currentPlacementId, "failed_to_load", message});
    onRewardedAdLoadingFailed.Raise();
}

void AdmobAdsManager::HandleRewardedAdOpening() { Log("Rewarded ad is opening..."); }

void AdmobAdsManager::HandleUserEarnedReward() {
    Log("Reward earned...");
    // Just noted here. The promise is settled when the ad closes or fails, and the flag is read
    // then.
    rewardEarned = true;
}

void AdmobAdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    Log("Rewarded ad failed to show! " + message);
    TryResolveRewardedPromise(RewardedShowResult::Error);
}

void AdmobAdsManager::LoadingRewardedAd_OnAdFailedToShow(const std::string& message) {
    // Reports the error and nothing else; HandleRewardedAdFailedToShow settles the promise for the
    // same event.
    onRewardedError.Raise({currentPlacementId, "failed_showing", message});
}

void AdmobAdsManager::HandleRewardedAdClosed() {
    Log(std::string("Reward ad closed. Reward earned: ") + (rewardEarned ? "True" : "False"));
    // With a timer, a frame passes here and another in TryResolveRewardedPromise, so a reward
    // reported shortly after the close still counts.
    NextFrame([this] {
        if (!rewardedShowPromise) Log("Reward ad closed, but promise is null!");
        TryResolveRewardedPromise(rewardEarned ? RewardedShowResult::Success : RewardedShowResult::Canceled);
    });
}

IPromisePtr<RewardedShowResult> AdmobAdsManager::ShowRewarded(const std::string& placementId) {
    // Raised before the checks, so attempts that end in NotReady are counted as well.
    onRewardedAttemptToShow.Raise(placementId);
    if (DeviceInfo::IsEditor()) {
        onRewardedSuccessfully.Raise(placementId);
        return Promise<RewardedShowResult>::Resolved(RewardedShowResult::Success);
    }
    if (!IsRewardedReady()) {
        // The caller is answered at once and the load is for a later try. A show already running
        // keeps its promise and placement.
        TryAddRewardedToCache();
        return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
    }
    currentPlacementId = placementId;
    rewardedShowPromise = Promise<RewardedShowResult>::Create();
    // The caller gets this copy, because settling moves the member away.
    auto promise = rewardedShowPromise;
    promise->Done([this, life = std::weak_ptr<int>(alive)](const RewardedShowResult& r) {
        if (!life.expired()) Log("Rewarded ad resolved. Reward earned: " + ToString(r));
    });
    // Must be cleared before the ad is shown, or a reward from the previous show would turn a
    // cancelled one into a Success.
    rewardEarned = false;
    onRewardedShowStarted.Raise(currentPlacementId);
    auto ad = readyRewardedAds.front();
    readyRewardedAds.pop_front();
    try {
        // An ad can stop being loaded while it sits in the queue. It has already been taken out,
        // so it is dropped, and settling the promise also starts a refill.
        if (!ad->IsLoaded()) {
            TryResolveRewardedPromise(RewardedShowResult::NotReady);
            return promise;
        }
        // Announced before Show, so that the pause a full-screen ad brings is not handled as an
        // ordinary one.
        if (IBoot* boot = App() ? App()->Boot() : nullptr) boot->IgnoreNextPauseEvent();
        ad->Show();
        Log("Admob Ads Manager: Showing rewarded from cache. Remaining ready ads amount: " +
            Count(readyRewardedAds.size()));
        TryAddRewardedToCache();
    } catch (const std::exception& e) {
        Log(std::string("Error while trying to show rewarded ad. ") + e.what());
        TryResolveRewardedPromise(RewardedShowResult::Error);
        TryAddRewardedToCache();
    }
    return promise;
}

void AdmobAdsManager::TryResolveRewardedPromise(RewardedShowResult result) {
    NextFrame([this, result] {
        if (!rewardedShowPromise) return; // the first settlement won
        // Emptied before Resolve, so that another settlement still queued for this show finds
        // nothing and returns.
        auto promise = std::move(rewardedShowPromise);
        rewardedShowPromise.reset();
        // An Error or Canceled passed in becomes Success if the reward was earned, for example
        // when the ad reported a failure after granting it.
        promise->Resolve(rewardEarned ? RewardedShowResult::Success : result);
        onRewardedClosed.Raise(currentPlacementId);
        TryAddRewardedToCache();
        if (rewardEarned) onRewardedSuccessfully.Raise(currentPlacementId);
    });
}

IPromisePtr<bool> AdmobAdsManager::ShowRewardedWithLoadingWindow(const std::string& placementId) {
    auto* windows = App() ? App()->GetModule<IWindowsManager>() : nullptr;
    if (windows) {
        AdLoadingArgs args;
        args.placementId = placementId;
        args.adsManager = this;
        return windows->Show<AdLoadingWindow, AdLoadingArgs, bool>(args);
    }
    Log::Error("Cannot show rewarded with loading window. IWindowsManager or AdLoadingWindow not found");
    auto answer = Promise<bool>::Create();
    // The fallback shows the ad without a window and narrows the result to a bool: Success gives
    // true, while NotReady, Canceled and Error give false.
    ShowRewarded(placementId)->Done([answer](const RewardedShowResult& r) {
        answer->Resolve(r == RewardedShowResult::Success);
    });
    return answer;
}

void AdmobAdsManager::TryAddInterstitialToCache() {
    if (static_cast<int>(loadedInterstitialAds.size()) >= Settings().interstitialCacheSize) return;
    if (loadingInterstitialAd) return;
    auto ad = std::make_shared<StandInAd>(StandInAdKind::Interstitial, GetConfig().interstitialUnitId);
    loadingInterstitialAd = ad;
    std::weak_ptr<StandInAd> weak = ad;
    Listen(ad->OnAdLoaded, [this, weak] { HandleInterstitialAdLoaded(weak.lock()); });
    Listen(ad->OnAdClosed, [this] { HandleInterstitialAdClosed(); });
    Listen(ad->OnAdFailedToLoad,
           [this, weak](const std::string& m) { HandleInterstitialAdFailedToLoad(weak.lock(), m); });
    Listen(ad->OnAdFailedToShow, [this](const std::string& m) { HandleInterstitialAdFailedToShow(m); });
    ad->LoadAd();
    Log("Admob Ads Manager: Adding interstitial ad to the cache... Current cache size: " +
        Count(loadedInterstitialAds.size()));
}

void AdmobAdsManager::HandleInterstitialAdLoaded(const std::shared_ptr<StandInAd>& loaded) {
    // Unlike its rewarded counterpart, this handler starts no further load. The next one comes
    // from a show, a close or a planned retry.
    if (loadingInterstitialAd == loaded) loadingInterstitialAd.reset();
    if (loaded && static_cast<int>(loadedInterstitialAds.size()) < Settings().interstitialCacheSize)
        loadedInterstitialAds.push_back(loaded);
    Log("Admob Ads Manager: Loaded interstitial. Cache size: " + Count(loadedInterstitialAds.size()));
}

void AdmobAdsManager::HandleInterstitialAdClosed() {
    NextFrame([this] {
        if (interstitialPromise) {
            // Taken out of the member before Resolve, so that a callback which starts another
            // interstitial can store its own promise without losing it here.
            auto p = std::move(interstitialPromise);
            interstitialPromise.reset();
            p->Resolve();
        }
        onInterstitialWatched.Raise();
        TryAddInterstitialToCache();
    });
}

void AdmobAdsManager::HandleInterstitialAdFailedToShow(const std::string& message) {
    // It answers the caller and loads another; it was no watch.
    if (interstitialPromise) {
        auto p = std::move(interstitialPromise);
        interstitialPromise.reset();
        p->Reject(MakeException("Interstitial failed to show: " + message));
    }
    TryAddInterstitialToCache();
}

void AdmobAdsManager::HandleInterstitialAdFailedToLoad(const std::shared_ptr<StandInAd>& failed,
                                                       const std::string& message) {
    Log("Admob Ads Manager: Failed to load interstitial ad: " + message);
    if (loadingInterstitialAd == failed) loadingInterstitialAd.reset();
    // The slot is freed before this return. Otherwise a failure during a waiting retry would leave
    // it occupied and block later loads.
    if (interstitialRetryPlanned) return;
    interstitialRetryPlanned = true;
    After(Settings().loadDelayAfterLoadingFailure, [this] {
        interstitialRetryPlanned = false;
        TryAddInterstitialToCache();
    });
}

IPromisePtr<> AdmobAdsManager::ShowInterstitial(const std::string&) {
    if (!IsInterstitialReady()) return Promise<>::Rejected(MakeException("Interstitial not ready"));
    try {
        if (IBoot* boot = App() ? App()->Boot() : nullptr) boot->IgnoreNextPauseEvent();
        auto ad = loadedInterstitialAds.front();
        loadedInterstitialAds.pop_front();
        if (!ad->IsLoaded()) {
            Log::Error("interstitial not yet loaded!");
            TryAddInterstitialToCache();
            return Promise<>::Rejected(MakeException("Interstitial not ready"));
        }
        // Set before Show, because the close and failure handlers answer the caller through the
        // member. The local copy is returned since those handlers empty it.
        interstitialPromise = Promise<>::Create();
        auto promise = interstitialPromise;
        ad->Show();
        TryAddInterstitialToCache();
        return promise;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
        TryAddInterstitialToCache();
        return Promise<>::Rejected(std::current_exception());
    }
}

void AdmobAdsManager::SetBannerShown(bool shown) {
    // The wish is stored even while there is no banner, and Banner_OnAdOpening reads it when one
    // opens.
    bannerShown.SetValue(shown);
    if (shown) {
        // The first request creates the banner; later ones reuse it, as hiding keeps the object.
        if (banner)
            banner->Show();
        else
            TryInitBanner();
    } else if (banner) {
        banner->Hide();
    }
}

void AdmobAdsManager::TryInitBanner() {
    if (!Settings().showBanner) return;
    // Replaces an earlier banner, whose late failures then no longer match the member and plan no
    // retry.
    banner = std::make_shared<StandInBanner>();
    std::weak_ptr<StandInBanner> weak = banner;
    Listen(banner->OnAdFailedToLoad, [this, weak](const std::string&) { Banner_OnAdFailedToLoad(weak.lock()); });
    Listen(banner->OnAdOpening, [this] { Banner_OnAdOpening(); });
    banner->LoadAd();
    onBannerStateChanged.Raise();
}

void AdmobAdsManager::Banner_OnAdFailedToLoad(const std::shared_ptr<StandInBanner>& failed) {
    if (failed != banner) return; // a banner already replaced retries nothing
    // Waits a fixed 3 seconds and not the configured delay of the ad caches. Each new banner can
    // plan its own retry, so attempts go on while loading fails.
    After(3, [this] { TryInitBanner(); });
}

void AdmobAdsManager::Banner_OnAdOpening() {
    onBannerStateChanged.Raise();
    // The banner exists by now, so this takes the Show path and does not create another.
    if (bannerShown.Value()) SetBannerShown(true);
}

} // namespace bm
