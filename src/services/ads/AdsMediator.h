/*
 * Declares a mediator that is itself an IAdsManager, so users of the interface need not know
 * whether one manager or several stand behind it, and a logger that works on that same interface.
 * The mediator owns its events but not its managers, which it holds as plain pointers filled in by
 * AddManager. The logger keeps one pending request and a set of counters that shrink only when a
 * report is confirmed. Both give their callbacks a weak token in place of ownership. The remaining
 * classes are plain settings.
 */
#pragma once
// The ad managers behind one ads module: calls go to the first manager that
// is ready, events of every manager come out as the mediator's own. A manager
// that cannot be created is skipped. Beside it, the ad-request logger reports
// how long rewarded loads stay unanswered.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

#include <optional>

namespace bm {

// Settings of AdsMediator: which modules to create as ad managers.
class AdsMediatorConfig : public ModuleConfig {
public:
    // Order matters: shows go to the earliest ready manager, and banner calls go to the first one
    // created.
    std::vector<ModuleLink> adManagers;
    static void Describe(Fields<AdsMediatorConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("adManagers", &AdsMediatorConfig::adManagers);
    }
};

// Joins several managers into one. Callers subscribe to the mediator's own events, so they can do
// so before any manager exists and miss nothing that is passed on later.
class AdsMediator : public Module, public IAdsManager {
public:
    using Config = AdsMediatorConfig;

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
    bool IsRewardedReady() override;
    void SetBannerShown(bool shown) override;
    IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) override;
    IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override;
    IPromisePtr<> ShowInterstitial(const std::string& placementId) override;
    bool IsInterstitialReady() override;
    bool IsBannerEnabled() const override;

    /// Adds a created manager: its events are passed on from now on.
    void AddManager(IAdsManager& manager);
    // Counts the managers really added, which can be fewer than the links in the settings.
    size_t ManagerCount() const { return managers.size(); }

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    void CreateNextManager(size_t index, PromisePtr<> done);
    // Returns null when no manager has a rewarded ad ready, and callers must check for it.
    IAdsManager* FirstRewardedReady();

    Event<const std::string&> onRewardedShowStarted, onRewardedSuccessfully, onRewardedClosed, onRewardedAttemptToShow;
    Event<> onRewardedAdLoaded, onRewardedAdRequested, onRewardedAdLoadingFailed, onInterstitialWatched;
    Event<const RewardedAdErrorArgs&> onRewardedError;
    StatefulEvent<bool> bannerShown{false};
    // Not owned. Entries are only ever appended, in the order of creation, and that order is the
    // preference.
    std::vector<IAdsManager*> managers;
    // Callbacks keep a weak_ptr to this and stop once it expires. As the last member it is
    // destroyed first, before the events and the list they use.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// Measures how long rewarded loads wait for an answer. It follows one request at a time and sends
// the sums through the cloud script module.
class AdsLogger : public Module, public IAdsLogger {
public:
    using DependsOn = TypeList<ICloudScriptManager, IAdsManager>;
    struct AdRequest {
        int64_t startTime = 0;
        int32_t id = 0;
    };
    // Least number of seconds between two reports. It sets no timer: a report goes out with the
    // first answer after the interval has passed.
    static constexpr int64_t reportFrequency = 125;

    // Sums not yet confirmed by a successful report. The buckets overlap: a request that waited 35
    // seconds is in after10, after20 and after30, so they must not be added up.
    struct Counters {
        int32_t totalRequests = 0, after10 = 0, after20 = 0, after30 = 0, after60 = 0;
    };
    const Counters& Counted() const { return counters; }
    /// Wires the logger to its modules (done at initialisation from the application).
    void Attach(ICloudScriptManager* gateway, IAdsManager& ads);

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    void RequestMade();
    void RequestAnswered();
    void CheckTimeout(int32_t id, int seconds);
    void TryReportAds();
    int64_t UnixNow();

    ICloudScriptManager* cloudScript = nullptr;
    // Gives each request its own number, by which a late wait can tell that its request is no
    // longer the current one.
    int32_t autoId = 0;
    int64_t lastReportTime = 0;
    Counters counters;
    // Empty when no load is waiting for an answer; CheckTimeout and RequestAnswered both do
    // nothing then.
    std::optional<AdRequest> currentRequest;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

/// Settings of ad networks this game has no manager for; nothing reads them.
class AppLovinMaxConfig : public ModuleConfig {
public:
    std::string key;
    bool useBanner = false;
    std::string rewardedId, interstitialId, bannerId;
    bool showMediationDebugger = true;
    float minTimeBetweenLoadingAttempts = 3;
    static void Describe(Fields<AppLovinMaxConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("key", &AppLovinMaxConfig::key)("useBanner", &AppLovinMaxConfig::useBanner)(
            "rewardedId", &AppLovinMaxConfig::rewardedId)("interstitialId", &AppLovinMaxConfig::interstitialId)(
            "bannerId", &AppLovinMaxConfig::bannerId)("showMediationDebugger",
                                                      &AppLovinMaxConfig::showMediationDebugger)(
            "minTimeBetweenLoadingAttempts", &AppLovinMaxConfig::minTimeBetweenLoadingAttempts);
    }
};
class IronSourceConfig : public ModuleConfig {
public:
    std::string appKey;
    bool validateIntegration = false;
    bool useBanner = false;
    static void Describe(Fields<IronSourceConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("appKey", &IronSourceConfig::appKey)("validateIntegration", &IronSourceConfig::validateIntegration)(
            "useBanner", &IronSourceConfig::useBanner);
    }
};

} // namespace bm
