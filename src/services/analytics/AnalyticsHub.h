/*
 * Declares the hub and its receivers around one interface, IAnalyticsManager, which the hub
 * implements as well as calls. The receivers derive from a base with empty bodies, so each
 * overrides just the calls it handles and the rest end there. Their settings are public fields
 * that Describe lists by name. Start-up differs by type: the hub hooks in through OnInit,
 * Appsflyer and Tenjin through GetInitPromise.
 */
#pragma once
// The analytics module: turns the ads module's events into analytics calls
// and fans every call out to its submodules, the active children of its
// object. Only the AppMetrica submodule sends anything. Beside it, the
// install-referrer providers.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

namespace bm {

class AnalyticsHub : public CompositeModule, public IAnalyticsManager {
public:
    // Preferences key that marks the first rewarded success as reported. Renaming it would make
    // installations that already have the mark report a first ad again.
    static constexpr const char* WATCHED_AD = "WatchedAd";

    void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, Node>>& args) override;
    void LogRewardedVideoStarted(const std::string& placementId) override;
    // LogRewardedVideoSuccess calls this while the mark is absent. A direct call fans out as well
    // but does not set the mark.
    void LogFirstAdWatched(const std::string& placementId) override;
    void LogRewardedVideoSuccess(const std::string& placementId) override;
    void LogRewardedVideoAttemptToShow(const std::string& placementId) override;
    void LogInterstitialWatched() override;
    void LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                               const std::string& errorCode) override;
    // No ads signal leads here or to LogEvent; Listen does not subscribe them, so other code has
    // to call them.
    void LogLevelUp(int32_t level) override;
    /// Subscribes to the ads module's events.
    void Listen(IAdsManager& ads);
    static void Describe(Fields<AnalyticsHub>&) {}

protected:
    void OnInit() override;

private:
    // The body is in the .cpp, so only code in that file can instantiate it.
    template <typename F>
    void FanOut(F call);
};

/// A submodule that sends nothing: every operation is ignored.
class SilentAnalytics : public BehaviourModule, public IAnalyticsManager {
public:
    void LogEvent(const std::string&, const std::vector<std::pair<std::string, Node>>&) override {}
    void LogRewardedVideoStarted(const std::string&) override {}
    void LogFirstAdWatched(const std::string&) override {}
    void LogRewardedVideoSuccess(const std::string&) override {}
    void LogRewardedVideoAttemptToShow(const std::string&) override {}
    void LogInterstitialWatched() override {}
    void LogRewardedVideoError(const std::string&, const std::string&, const std::string&) override {}
    void LogLevelUp(int32_t) override {}
};

// Handles rewarded successes and watched interstitials; the other calls, the first-ad report among
// them, end in the inherited empty bodies.
class AppMetricaManager : public SilentAnalytics {
public:
    Ref<Object> appMetrica;
    void LogRewardedVideoSuccess(const std::string&) override;
    void LogInterstitialWatched() override;
    static void Describe(Fields<AppMetricaManager>& f) { f("appMetrica", &AppMetricaManager::appMetrica); }
};

// Overrides no logging call, so what the hub fans out to it is ignored whatever trackCustomEvents
// says.
class AppsflyerManager : public SilentAnalytics {
public:
    std::string devKey;
    std::string iOSAppId;
    bool trackCustomEvents = true;
    static void Describe(Fields<AppsflyerManager>& f) {
        f("devKey", &AppsflyerManager::devKey)("iOSAppId", &AppsflyerManager::iOSAppId)(
            "trackCustomEvents", &AppsflyerManager::trackCustomEvents);
    }

protected:
    IPromisePtr<> GetInitPromise() override;
};

class FacebookAnalytics : public SilentAnalytics {
public:
    using DependsOn = TypeList<ITimer>;
    bool logCustomEvents = true;
    static void Describe(Fields<FacebookAnalytics>& f) { f("logCustomEvents", &FacebookAnalytics::logCustomEvents); }
};

class TenjinManager : public SilentAnalytics {
public:
    // The record that GetInitPromise loads through the cloud config module. A default-built one is
    // enabled, which is why GetInitPromise switches the flag off before loading.
    struct TenjinConfig {
        bool logRewardedAds = false;
        bool enabled = true;
        static void Describe(Fields<TenjinConfig>& f) {
            f("logRewardedAds", &TenjinConfig::logRewardedAds)("enabled", &TenjinConfig::enabled);
        }
    };
    std::string apiKey;
    bool logCustomEvents = false;
    // Replaced as a whole when a record arrives, so logRewardedAds changes together with enabled.
    TenjinConfig config;
    static void Describe(Fields<TenjinManager>& f) {
        f("apiKey", &TenjinManager::apiKey)("logCustomEvents", &TenjinManager::logCustomEvents)("config",
                                                                                                &TenjinManager::config);
    }

protected:
    IPromisePtr<> GetInitPromise() override;
};

/// Where the installation came from, from the platform's referrer service.
class AndroidReferrerProvider : public Module, public IInstallReferrerProvider {
public:
    IPromisePtr<std::tuple<std::string, DateTime, DateTime>> GetReferrer() override;
};

class ReferrerProviderIOS : public Module, public IInstallReferrerProvider {
public:
    IPromisePtr<std::tuple<std::string, DateTime, DateTime>> GetReferrer() override;
};

} // namespace bm
