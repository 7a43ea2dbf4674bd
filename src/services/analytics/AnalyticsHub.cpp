/*
 * Each hub method logs a line and then hands its arguments to FanOut, whether it was reached by a
 * signal from the ads module or by a direct call. A rewarded success takes one more step: a mark
 * in Preferences decides whether it is also reported as the first. The AppMetrica methods forward
 * to the platform service, while Appsflyer and Tenjin have only their start-up here. The two
 * referrer providers stand apart from the hub and answer with a promise of the same tuple.
 */
#include "services/analytics/AnalyticsHub.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Preferences.h"
#include "platform/Analytics.h"
#include "platform/InstallReferrer.h"

namespace bm {

template <typename F>
void AnalyticsHub::FanOut(F call) {
    // The hub is an IAnalyticsManager too, so if the list held the hub itself, a call would
    // re-enter the same method without end; the check below rules that out.
    for (auto* sub : GetSubmodules<IAnalyticsManager>())
        if (sub != this) call(*sub);
}

void AnalyticsHub::OnInit() {
    // Without an app or an ads module nothing is subscribed, and the hub then serves direct calls
    // alone.
    if (auto* ads = App() ? App()->GetModule<IAdsManager>() : nullptr) Listen(*ads);
}

void AnalyticsHub::Listen(IAdsManager& ads) {
    // The handlers go through the hub's own methods, so ad signals get the same logging and
    // first-ad check as direct calls. They hold a bare this and must not run once the hub is gone.
    ads.OnRewardedShowStarted().Subscribe(this, [this](const std::string& p) { LogRewardedVideoStarted(p); });
    ads.OnRewardedSuccessfully().Subscribe(this, [this](const std::string& p) { LogRewardedVideoSuccess(p); });
    ads.OnRewardedAttemptToShow().Subscribe(this, [this](const std::string& p) { LogRewardedVideoAttemptToShow(p); });
    ads.OnInterstitialWatched().Subscribe(this, [this] { LogInterstitialWatched(); });
    ads.OnRewardedError().Subscribe(this, [this](const RewardedAdErrorArgs& e) {
        LogRewardedVideoError(e.placementId, e.errorType, e.errorMessage);
    });
}

void AnalyticsHub::LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, Node>>& args) {
    Log::Info("ANALYTICS EVENT: " + eventName);
    FanOut([&](IAnalyticsManager& m) { m.LogEvent(eventName, args); });
}

void AnalyticsHub::LogRewardedVideoStarted(const std::string& placementId) {
    Log::Info("ANALYTICS REWARDED STARTED: " + placementId);
    FanOut([&](IAnalyticsManager& m) { m.LogRewardedVideoStarted(placementId); });
}

void AnalyticsHub::LogFirstAdWatched(const std::string& placementId) {
    Log::Info("ANALYTICS FIRST REWARDED SUCCESS: " + placementId);
    FanOut([&](IAnalyticsManager& m) { m.LogFirstAdWatched(placementId); });
}

void AnalyticsHub::LogRewardedVideoSuccess(const std::string& placementId) {
    Log::Info("ANALYTICS REWARDED SUCCESS: " + placementId);
    // The presence of the key is the test, not its value, so a stored 0 would also count as
    // watched. On the first success the submodules receive LogFirstAdWatched and then
    // LogRewardedVideoSuccess; later ones bring the second call alone.
    if (!Preferences::Shared().HasKey(WATCHED_AD)) {
        LogFirstAdWatched(placementId);
        // The mark is set after the report, so an exception thrown while reporting leaves the next
        // success to count as the first.
        Preferences::Shared().SetInt(WATCHED_AD, 1);
        Preferences::Shared().Flush();
    }
    FanOut([&](IAnalyticsManager& m) { m.LogRewardedVideoSuccess(placementId); });
}

void AnalyticsHub::LogRewardedVideoAttemptToShow(const std::string& placementId) {
    Log::Info("ANALYTICS REWARDED ATTEMPT: " + placementId);
    FanOut([&](IAnalyticsManager& m) { m.LogRewardedVideoAttemptToShow(placementId); });
}

void AnalyticsHub::LogInterstitialWatched() {
    Log::Info("ANALYTICS INTERSTITIAL WATCHED");
    FanOut([&](IAnalyticsManager& m) { m.LogInterstitialWatched(); });
}

void AnalyticsHub::LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                                         const std::string& errorCode) {
    Log::Info("ANALYTICS REWARDED ERROR: " + placementId);
    FanOut([&](IAnalyticsManager& m) { m.LogRewardedVideoError(placementId, errorType, errorCode); });
}

void AnalyticsHub::LogLevelUp(int32_t level) {
    Log::Info("ANALYTICS LEVEL UP: " + std::to_string(level));
    FanOut([&](IAnalyticsManager& m) { m.LogLevelUp(level); });
}

void AppMetricaManager::LogRewardedVideoSuccess(const std::string&) {
    // The placement is dropped: successes from different placements send the same event name.
    Analytics::Service("appmetrica").LogEvent("rewarded_ad_success");
}

void AppMetricaManager::LogInterstitialWatched() { Analytics::Service("appmetrica").LogEvent("interstitial_watched"); }

IPromisePtr<> AppsflyerManager::GetInitPromise() {
    Log::Info("Appsflyer is disabled. Ignoring...");
    return Promise<>::Resolved();
}

IPromisePtr<> TenjinManager::GetInitPromise() {
    // Stays off until a config record arrives; if none does, this value stands.
    config.enabled = false;
    Ref<TenjinManager> self(this);
    bm::App<>::WaitForState(AppState::ModulesInitialized, [self] {
        // Both callbacks run later, so each asks the Ref again and gives up on null.
        TenjinManager* me = self.Get();
        auto* configs = me && me->App() ? me->App()->GetModule<ICloudConfigManager>() : nullptr;
        if (!configs) return;
        configs->LoadConfig<TenjinConfig>()->Done([self](const std::shared_ptr<TenjinConfig>& record) {
            TenjinManager* me = self.Get();
            if (!me || !record) return;
            Log::Info(std::string("Tenjin config loaded: enabled: ") + (record->enabled ? "True" : "False") +
                      ". Log custom events: " + (me->logCustomEvents ? "True" : "False"));
            me->config = *record;
            if (me->config.enabled) Log::Info("Tenjin is disabled. Ignoring...");
        });
    });
    // Already settled: start-up does not wait for the config, whose load begins once the app
    // reaches ModulesInitialized.
    return Promise<>::Resolved();
}

IPromisePtr<std::tuple<std::string, DateTime, DateTime>> AndroidReferrerProvider::GetReferrer() {
    using Answer = std::tuple<std::string, DateTime, DateTime>;
    auto result = Promise<Answer>::Create();
    InstallReferrer::Get().Fetch([result](const InstallReferrerAnswer& a) {
        Log::Info("AndroidReferrerProvider referrer: " + a.referrer);
        // An empty referrer counts as a failure even without an error text, so a resolved answer
        // always carries a non-empty one.
        if (!a.error.empty() || a.referrer.empty()) {
            Log::Error("Deferred Deep Link Error!\n" + a.error + "\nIs Exception: False");
            result->Reject(MakeException(a.error.empty() ? "Empty referrer" : a.error));
            return;
        }
        result->Resolve(Answer{a.referrer, a.clickUtcTicks, a.installUtcTicks});
    });
    return result;
}

IPromisePtr<std::tuple<std::string, DateTime, DateTime>> ReferrerProviderIOS::GetReferrer() {
    using Answer = std::tuple<std::string, DateTime, DateTime>;
    // Both times are the moment of this call, read one after the other, not a recorded click or
    // installation.
    DateTime click = WallClock::UtcTicks();
    DateTime install = WallClock::UtcTicks();
    return Promise<Answer>::Resolved(Answer{"organic", click, install});
}

} // namespace bm
