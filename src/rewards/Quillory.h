#pragma once
// The rewards client as the game sees it: one static facade that boots the
// framework once, hands out rewarded ads and interstitials under the
// interstitial-frequency rules, counts quests and achievements, and reaches the
// reward-currency wallet and the client's windows. Main thread only; nothing of
// it is stored on the device.
#include "framework/contracts/ServiceModules.h"

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace bm {

/// The facade's settings, at "Configs/QuilloryConfig".
class QuilloryConfig : public Asset {
public:
    static constexpr const char* Path = "Configs/QuilloryConfig";
    /// Every how many answers an interstitial follows; 0 or less switches a rule off.
    struct InterstitialsConfig {
        int32_t adFrequencyAfterRewardedAdRefused = 1;
        int32_t adFrequencyAfterRewardedAd = 1;
        static void Describe(Fields<InterstitialsConfig>& f) {
            f("adFrequencyAfterRewardedAdRefused", &InterstitialsConfig::adFrequencyAfterRewardedAdRefused);
            f("adFrequencyAfterRewardedAd", &InterstitialsConfig::adFrequencyAfterRewardedAd);
        }
    };
    int32_t adFrequencyAfterRewardedAdRefused = 0; // obsolete: read by nothing
    int32_t adFrequencyAfterRewardedAd = 0;        // obsolete: read by nothing
    /// Wallet countries (exact text) that get the custom rules.
    std::vector<std::string> customCountries;
    InterstitialsConfig customInterstitialsConfig;
    InterstitialsConfig defaultInterstitialsConfig;
    static void Describe(Fields<QuilloryConfig>& f) {
        f("adFrequencyAfterRewardedAdRefused", &QuilloryConfig::adFrequencyAfterRewardedAdRefused);
        f("adFrequencyAfterRewardedAd", &QuilloryConfig::adFrequencyAfterRewardedAd);
        f("customCountries", &QuilloryConfig::customCountries);
        f("customInterstitialsConfig", &QuilloryConfig::customInterstitialsConfig);
        f("defaultInterstitialsConfig", &QuilloryConfig::defaultInterstitialsConfig);
    }
};

struct SpendGlimmetsRequest {
    int32_t amount = 0;
    static void Describe(Fields<SpendGlimmetsRequest>& f) { f("amount", &SpendGlimmetsRequest::amount); }
};
struct SpendGlimmetsResponse {
    int32_t code = 0;
    Wallet wallet;
    static void Describe(Fields<SpendGlimmetsResponse>& f) {
        f("code", &SpendGlimmetsResponse::code)("wallet", &SpendGlimmetsResponse::wallet);
    }
};

class Quillory {
public:
    using ErrorCallback = std::function<void(const Exception&)>;
    static constexpr const char* NOT_INITIALIZED_ERROR =
        "Quillory is not initialized. Call Quillory.Init() and wait for promise resolve!";

    // ---- boot and state
    /// Boots the framework once. A call made while booting is answered (success
    /// only) when the boot succeeds, ahead of the one that started it; a call
    /// after a successful boot is answered at once.
    static void Init(std::function<void()> success = {}, ErrorCallback error = {});
    static bool Initialized();
    /// Raised once when a boot succeeds, before Initialized turns true.
    static Event<>& OnInitialize();
    /// Raised whenever the tracker reports a changed quest or achievement.
    static Event<>& OnAchievementOrQuestUpdated();
    /// False until a successful boot; then it follows the login module.
    static IStatefulEvent<bool>& Connected();
    /// The tracker's live-version gate; false until the tracker exists.
    static IStatefulEvent<bool>& IsLive();
    /// Logs in again with the device id; throws while not initialized.
    static void Reconnect();
    /// The settings asset, loaded on first use; nothing while it is missing.
    static QuilloryConfig* Config();

    // ---- ads ("general_ad" when no placement is given)
    static IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement = std::nullopt,
                                            bool showInterstitialAfter = false);
    static IPromisePtr<> ShowInterstitial(const std::optional<std::string>& placement = std::nullopt);
    static IPromisePtr<>
    ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>& placement = std::nullopt);
    static QuilloryConfig::InterstitialsConfig GetInterstitialsConfig();
    static bool IsRewardedReady();
    static void SetAdsRemoved(std::function<bool()> predicate);
    static bool AdsRemoved();
    static void SetBannerShown(bool shown);
    static IStatefulEvent<bool>& IsBannerShown();

    // ---- tracker
    static IPromisePtr<> IncrementQuest(const std::string& questId, int32_t amount);
    static IPromisePtr<> IncrementAchievement(const std::string& achievementId, int32_t amount);
    static IPromisePtr<> ClaimQuestReward(const std::string& questId);
    static IPromisePtr<> ClaimAchievementReward(const std::string& achievementId);
    static TimeSpan GetQuestCooldown(const std::string& questId);
    static std::pair<int32_t, int32_t> GetQuestProgress(const std::string& questId);
    static std::tuple<int32_t, int32_t, int32_t> GetAchievementProgress(const std::string& achievementId);
    /// Shows the tracker window; nothing before the framework is initialized.
    static void OpenInterface();

    // ---- reward currency and offers
    /// The wallet's balance; throws while the framework is not initialized.
    static IStatefulEvent<int32_t>& Glimmets();
    static void RefreshGlimmetsAmount();
    static IPromisePtr<bool> SpendGlimmets(int32_t amount);
    static IPromisePtr<> CompleteOfferWallAction(const std::string& offerId);

    // ---- other services
    /// Shows the message pop-up; resolves once it has been hidden.
    static IPromisePtr<> ShowMessage(const std::string& localizationKey);
    static void ShowFortuneWheel();
    static void ShowRateUsWindow();
    static void OpenWebsite();
    static void SetLanguage(const SystemLanguage& language);
    /// The language the player reads, by the localization module's rule, so
    /// that the game's own texts agree with the client's windows before the
    /// framework has started: the stored choice, else the device's language.
    static SystemLanguage PlayerLanguage();
    static std::vector<SystemLanguage> GetAvailableLanguages();
    static void ScheduleNotification(const ILink& notification, int64_t secondsDelay);
    static void ScheduleNotification(const std::string& titleKey, const std::string& descriptionKey,
                                     int64_t secondsDelay);

    /// How the client's own windows are shown: the window code fills these in
    /// when its types are registered. Unset, the call logs and shows nothing.
    struct WindowSeams {
        std::function<void(IWindowsManager&, IProgressTracker&)> showTracker;
        std::function<void(IWindowsManager&)> showFortuneWheel;
    };
    static WindowSeams& Windows();

    /// Forgets every static field and counter: a fresh program start, for tests.
    static void ResetState();
};

} // namespace bm
