#pragma once
// The mobile shell: when its object is created it opens the store from the
// save file, writes the first-run settings, announces that the store is ready
// and starts the device-facing services. For the rest of the run it owns the
// input blocker, the sound, vibration and consent settings, sessions and
// notifications around pause, and the rewarded-ad entry of the game screens.
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "foundation/core/Singleton.h"
#include "foundation/shell/EzLauncher.h"
#include "foundation/shell/OlderInterstitial.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace bm {

/// The invisible full-screen touch target that swallows touches while active.
class Touchable : public Component {
public:
    static void Describe(Fields<Touchable>&) {}
};

/// What the shell asks of the audio manager; it fills these in when it starts.
struct AudioControls {
    std::function<void()> muteMusic, unmuteMusic, muteSfx, unmuteSfx;
    std::function<void(const std::string& clip)> play;
    static AudioControls& Get();
};

class HapticManager {
public:
    bool Execute(float) { return false; }
};

class MobileController : public Singleton<MobileController> {
public:
    enum class SessionState { Uninitialized = 0, Started = 1, Closed = 2 };
    /// The input blocker draws above every game screen (those sort below
    /// 1000) and below the framework's windows and the ads.
    static constexpr int InputBlockerSortOrder = 1000;

    // Authored settings. The two key texts come from the store's settings file.
    std::string securePrefsFilename = "save.dat";
    std::string soundClick;
    int interstitialRepeat = 3;
    float interstitialDelay = 60;
    bool disableFirebase = false;
    std::vector<std::string> segmentClasses{"class_a", "class_b", "class_c", "class_d", "class_e"};

    /// Raised after every ButtonEx click with the clicked button's object.
    using ButtonExClickedEvent = Event<Object*>;
    /// The data a push notification carries, by name.
    using PushPayload = std::map<std::string, Node>;

    /// 1970-01-01 00:00:00 UTC, as ticks.
    static constexpr int64_t UnixDate = WallClock::UnixEpochTicks;

    Event<> onSecurePrefsInitialized;
    ButtonExClickedEvent onButtonExClicked;
    Event<> onSDKInitialized;
    Event<> onShouldShowGDPRConsent;
    Event<> onRemoteVarsUpdated;
    Event<const PushPayload&> onPushNotificationReceived;
    Event<const PushPayload&> onPushNotificationOpened;

    static bool IsReady();
    /// The shell if one exists, without making one.
    static MobileController* Shell() { return Existing(); }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Store and save file.
    void SaveProgress();
    std::filesystem::path PersistentDataPath() const;
    std::filesystem::path SaveFilePath() const;
    bool IsSecurePrefsLoaded() const { return isSecurePrefsLoaded; }

    // Sound and vibration.
    bool IsMuted() const;
    bool IsSFXMuted() const;
    bool IsVibrationEnabled() const;
    void ToggleMuteMusic();
    void ToggleMuteSFX();
    void ToggleVibration();
    void PlayClickSound();
    void MuteAllSounds();
    void UnmuteAllSounds();
    void TriggerTaptic(float power);
    void Vibrate();

    // Input blocker.
    void EnableInput();
    void DisableInput();
    bool IsInputEnabled();

    // Consent.
    bool AnalyticsConsent() const;
    bool AdsConsent() const;
    bool IsGDPRConsentConfirmed() const;
    bool IsGDPRApplicable = false;
    bool IsAllowedToPreloadAds = false;
    void SetConsentEnabled(bool analytics, bool ads);
    void ConfirmGDPRConsent(bool analytics, bool ads);

    // Sessions and notifications.
    SessionState CurrentSessionState() const { return currentSessionState; }
    bool IsWatchingAd() const { return isWatchingAd; }
    void ScheduleNotification(int64_t localTicks, const std::string& title, const std::string& text, int id,
                              const std::map<std::string, std::string>* userData, const std::string& profile,
                              int badgeNumber);

    /// Relays of the push-notification service: each raises its event with the message's data.
    void OnNotificationReceived(const PushPayload& message) { onPushNotificationReceived.Raise(message); }
    void OnOpenedFromPushNotification(const PushPayload& message) { onPushNotificationOpened.Raise(message); }

    // Screen measures, from the window's size in pixels and its dots per inch.
    static float PxToDp(float px);
    static float DpToPx(float dp);
    static float ScreenSizeInInches();
    /// A screen of at least seven inches across.
    static bool IsTablet();

    // Launchers.
    void AddLauncher(std::shared_ptr<ILauncher> launcher);
    const std::vector<std::shared_ptr<ILauncher>>& Launchers() const { return launchers; }

    // Ads.
    void ShowRewardedAd(std::function<void(bool)> callback, const std::string& source);
    /// The same with no screen behind it: the result only goes to the log.
    void ShowRewardedAd();
    bool IsRewardedAdAvailable() const { return true; }
    void ShowInterstitialAd(std::function<void(bool)> callback);
    bool IsInterstitialAdAvailable() const { return interstitial && interstitial->IsLoaded(); }
    // Preloading belongs to the ads module; these entries of the shell do nothing.
    void LoadRewardedAd(bool force = false) { (void)force; }
    void LoadInterstitialAd(bool force = false) { (void)force; }
    bool IsBannerAdLoaded() const { return false; }
    void ShowBannerAd() {}
    void HideBannerAd() {}

    void ShowRateUs(const std::string& urlOrAppId, const std::string& title, const std::string& message,
                    const std::string& rateUs, const std::string& decline, const std::string& remind,
                    std::function<void()> onRate, std::function<void()> onDecline, std::function<void()> onRemind,
                    std::function<void()> onDismiss);

    /// The API number after the first "-" of the system's description; 0 when there is none.
    static int GetAndroidAPILevel(const std::string& osDescription);
    int GetAndroidAPILevel() const;

    // Remote events: a collection's "start" and "finish" in Unix seconds.
    void ScheduleRemoteEvent(const std::string& collection, int64_t start, int64_t finish);
    /// The event's start and expiry as UTC ticks; 0 (the empty date) for an empty collection name.
    int64_t GetRemoteEventStartDate(const std::string& collection) const;
    int64_t GetRemoteEventExpiredDate(const std::string& collection) const;
    bool IsRemoteEventActive(const std::string& collection) const;
    int64_t GetRemoteEventDuration(const std::string& collection) const;

    static void Describe(Fields<MobileController>& f) {
        f("securePrefsFilename", &MobileController::securePrefsFilename)("soundClick", &MobileController::soundClick);
        f("interstitialRepeat", &MobileController::interstitialRepeat)("interstitialDelay",
                                                                       &MobileController::interstitialDelay);
        f("disableFirebase", &MobileController::disableFirebase)("segmentClasses", &MobileController::segmentClasses);
        f.Op("ToggleMuteMusic", &MobileController::ToggleMuteMusic);
        f.Op("ToggleMuteSFX", &MobileController::ToggleMuteSFX);
        f.Op("EnableInput", &MobileController::EnableInput);
        f.Op("DisableInput", &MobileController::DisableInput);
    }

    static void ResetState();

private:
    void LoadStore();
    void OnSdkProgress(float progress);
    void UpdateSDKConsentSettings(bool analytics, bool ads);
    void LaunchLaunchers();
    void InitAdmob();
    /// A fresh interstitial of the older road, with the shell's handlers, loading.
    void RequestInterstitial();
    Touchable* InputBlocker();

    bool isSecurePrefsLoaded = false;
    bool isWatchingAd = false;
    SessionState currentSessionState = SessionState::Uninitialized;
    Ref<Touchable> inputBlocker;
    std::unique_ptr<HapticManager> hapticManager;
    std::vector<std::shared_ptr<ILauncher>> launchers;
    std::shared_ptr<ILauncher> facebookLauncher, firebaseLauncher;
    std::function<void(bool)> rewardedAdCallback;
    std::string rewardedAdSource;
    std::function<void(bool)> interstitialAdCallback;
    std::shared_ptr<OlderInterstitial> interstitial;
};

} // namespace bm
