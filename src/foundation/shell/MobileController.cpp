/*
 * Awake runs the start-up as one fixed sequence: store first, then saved settings, event wiring,
 * tracker and launchers, because the later steps read what the earlier ones stored. Player choices
 * live as flags in SecurePrefs, and the sound methods pass them on through the hooks in
 * AudioControls. A consent answer is stored, starts the launchers and comes back through
 * OnSdkProgress, which announces that the SDKs are ready. The ad methods and OnApplicationPause
 * share isWatchingAd, so that a pause caused by an ad does not end the play session.
 */
#include "foundation/shell/MobileController.h"

#include "engine/core/Clock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "foundation/ads/AdController.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/kit/SafeArea.h"
#include "foundation/media/AudioManager.h"
#include "foundation/shell/MobileGameSettings.h"
#include "foundation/store/PersistentData.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SaveFile.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/store/StoreConfig.h"
#include "platform/Analytics.h"
#include "platform/DialogQueue.h"
#include "platform/Notifications.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bm {

namespace {

// Ticks are 100 ns long, so a day is 86,400 s times 10,000,000, which gives 864,000,000,000.
constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t TicksPerDay = 864'000'000'000;

// State kept outside the controller object, so the static IsReady can be asked when no shell
// exists and ResetState can clear it without one.
struct ShellState {
    // Goes up early in Awake, before the store is opened. Code that needs the stored settings has
    // to ask IsSecurePrefsLoaded instead.
    bool isReady = false;
    bool isEzLauncherReady = false;
    // The engine's own usage-analytics switches: only ever lowered.
    bool analyticsEnabled = true, deviceStatsEnabled = true, limitUserTracking = false, performanceReporting = true;
};
ShellState& St() {
    static ShellState s;
    return s;
}

} // namespace

AudioControls& AudioControls::Get() {
    static AudioControls a;
    return a;
}

// The fallback is one static object, so the returned reference stays valid. Its ad ids are empty
// texts, while storeLink keeps its built-in prefix.
const MobileGameSettings& MobileGameSettings::Get() {
    if (auto* s = Resources::Load<MobileGameSettings>(Path)) return *s;
    static MobileGameSettings defaults;
    return defaults;
}

bool MobileController::IsReady() { return St().isReady; }

// Clears the shared state only; members of a living controller, such as its launchers and session
// state, keep their values. The audio hooks become empty functions, which is why their callers
// test them before calling.
void MobileController::ResetState() {
    St() = ShellState{};
    OlderInterstitial::UseLoader({});
    AudioControls::Get() = AudioControls{};
}

void MobileController::Awake() {
    Singleton<MobileController>::Awake();
    // A second controller stops here. Going on would load the store again over the current
    // settings and subscribe a second set of handlers.
    if (!IsTheInstance()) return;
    St().isReady = true;
    Engine::SetTargetFrameRate(60);

    // Must come before the first SecurePrefs access below. If the store's settings are missing,
    // the StoreError thrown here ends Awake, and none of the later steps run.
    LoadStore();

    // The class is drawn once and then kept, since the key exists on later launches. An empty
    // class list leaves the key unset, and the user-properties handler below checks for that.
    if (!SecurePrefs::HasKey("user_segment_class") && !segmentClasses.empty()) {
        int pick = Random::Shared().Range(0, static_cast<int>(segmentClasses.size()));
        SecurePrefs::SetString("user_segment_class", segmentClasses[static_cast<size_t>(pick)]);
    }
    // The "mute" key stands for all three settings: once it exists, none of them is written. A new
    // default added to this block would therefore not reach players who already have a save.
    if (!SecurePrefs::HasKey("mute")) {
        SecurePrefs::SetBool("mute", false);
        SecurePrefs::SetBool("mute_sfx", false);
        SecurePrefs::SetBool("vibration", true);
    }
    // The audio manager may be later in the root scene: reach it now.
    AudioManager::Instance().ConnectControls();
    auto& audio = AudioControls::Get();
    // The saved flags are applied to the audio manager here. An unset hook is skipped, because
    // calling an empty std::function throws.
    if (SecurePrefs::ReadBool("mute") && audio.muteMusic) audio.muteMusic();
    if (SecurePrefs::ReadBool("mute_sfx") && audio.muteSfx) audio.muteSfx();

    // The root scene's wiring of the app controller to the shell's events.
    AppController& app = AppController::Instance();
    // These subscriptions come before the Raise below, so that the app controller is already
    // listening when the store is announced.
    Ref<AppController> appRef(&app);
    onSecurePrefsInitialized.Subscribe(&app, [appRef] { appRef->OnSecurePrefsInitialized(); });
    onShouldShowGDPRConsent.Subscribe(&app, [appRef] { appRef->OnShouldShowGDPR(); });
    onSDKInitialized.Subscribe(&app, [appRef] { appRef->OnSDKInitialized(); });
    onRemoteVarsUpdated.Subscribe(&app, [appRef] { appRef->OnRemoteVarsUpdated(); });
    // Listeners can rely on the first-run settings and the applied mute flags, but not on the
    // steps below: the shell has not yet added its remote variables, initialized notifications or
    // created its launchers.
    onSecurePrefsInitialized.Raise();

    RemoteVars::Add("ads", "interstitial_repeat", static_cast<int32_t>(interstitialRepeat));
    RemoteVars::Add("ads", "interstitial_delay", interstitialDelay);
    RemoteVars::Add("ads", "applovin_max_android_api_level", static_cast<int32_t>(28));

    Notifications::Get().Initialize(false, 0, true);
    // Also builds the input blocker if the scene has none, so it exists, switched off, from
    // start-up.
    EnableInput();
    Tracker::InitializeSession();

    // The flag is read on each call rather than captured, so the answer turns true at the end of
    // Awake and false again after ResetState.
    Tracker::isReadyValidation = [] { return St().isEzLauncherReady; };
    Tracker::OnEventLogged().Subscribe(this, [this](const std::string&, const TextMap&) {
        if (!AnalyticsConsent()) return;
        // Counts whole days of accumulated play time, not calendar days: 30 hours played are
        // 1,080,000,000,000 ticks, and the integer division gives day 1. The value is written only
        // when it changes, since this runs for each logged event.
        int64_t day = Tracker::PlayTimeTotal() / TicksPerDay;
        if (SecurePrefs::ReadLong("user_launch_day") != day) SecurePrefs::SetLong("user_launch_day", day);
    });
    // The map comes by reference, so the handler adds its entry in place. Consent is read at each
    // update, so a withdrawn consent keeps the class out from the next one on.
    Tracker::OnUserPropertiesUpdated().Subscribe(this, [this](TextMap& props) {
        if (AnalyticsConsent() && SecurePrefs::HasKey("user_segment_class"))
            props.Set("user.segmentClass", SecurePrefs::ReadString("user_segment_class"));
    });
    Tracker::OnUserPropertiesReady().Subscribe(this, [this](const TextMap&) { (void)AnalyticsConsent(); });
    // Nothing leaves the machine: the tracker's events are kept in the data folder.
    Tracker::OnEventLogged().Subscribe(this, [](const std::string& name, const TextMap& flat) {
        Node params = Node::MakeMap();
        for (auto& [k, v] : flat) params.Set(k, Node(v));
        Analytics::Service("tracker").LogEvent(name, params);
    });

    // Both launchers must exist before SetConsentEnabled below, because AddLauncher ignores null.
    // Facebook joins the list at once; Firebase waits there for analytics consent.
    firebaseLauncher = std::make_shared<FirebaseLauncher>();
    facebookLauncher = std::make_shared<FacebookLauncher>();
    AddLauncher(facebookLauncher);
    InitAdmob();
    // Subscribed before the launch that SetConsentEnabled starts, so that a progress of 1 raised
    // during that call is not missed.
    EzLauncher::OnProgress().Subscribe(this, [this](float p) { OnSdkProgress(p); });
    // Writes the stored answers back unchanged; the call is needed here for starting the launchers
    // and setting the SDK switches. It leaves "gdpr_consent_confirmed" alone, so start-up does not
    // count as the player's answer.
    SetConsentEnabled(AnalyticsConsent(), AdsConsent());
    if (IsGDPRConsentConfirmed()) IsAllowedToPreloadAds = true;
    St().isEzLauncherReady = true;
    Log::Info("Android API Level: " + std::to_string(GetAndroidAPILevel()));
    hapticManager = std::make_unique<HapticManager>();
    // A play session runs from here on, so that the first pause can close it.
    currentSessionState = SessionState::Started;
}

// The keys are set before the save file is read, and isSecurePrefsLoaded goes up last. If anything
// here throws, the flag stays down and SaveProgress cannot overwrite a save that was not read.
void MobileController::LoadStore() {
    const StoreConfig* config = Resources::Load<StoreConfig>(StoreConfig::Path);
    if (!config) throw StoreError(std::string("the store's settings are missing: ") + StoreConfig::Path);
    SecurePrefs::Init(config->securePrefsKey, config->securePrefsSerializeKey);
    // Must precede SaveFilePath, which builds on this name. An empty name in the store's settings
    // keeps the one authored on the controller.
    if (!config->securePrefsFilename.empty()) securePrefsFilename = config->securePrefsFilename;
    SaveFile::Load(SaveFilePath());
    isSecurePrefsLoaded = true;
}

void MobileController::Update() {
    // No inset on this platform: the fitters use the whole screen.
    SafeArea::globalSafeAreaPadding = {};
}

std::filesystem::path MobileController::PersistentDataPath() const { return PersistentData::Path(); }
std::filesystem::path MobileController::SaveFilePath() const { return PersistentDataPath() / securePrefsFilename; }

// Does nothing until LoadStore has finished, so an early call cannot replace the player's save
// with an empty store.
void MobileController::SaveProgress() {
    if (!isSecurePrefsLoaded) return;
    SaveFile::Save(SaveFilePath());
}

bool MobileController::IsMuted() const { return SecurePrefs::ReadBool("mute"); }
bool MobileController::IsSFXMuted() const { return SecurePrefs::ReadBool("mute_sfx"); }
bool MobileController::IsVibrationEnabled() const { return SecurePrefs::ReadBool("vibration"); }

// Flips the stored flag first and then tells the audio manager, so the setting holds even when no
// hook is connected. There is no SaveProgress here; the shell writes the file at the next pause or
// consent answer.
void MobileController::ToggleMuteMusic() {
    bool muted = !SecurePrefs::ReadBool("mute");
    SecurePrefs::SetBool("mute", muted);
    auto& a = AudioControls::Get();
    if (muted && a.muteMusic) a.muteMusic();
    if (!muted && a.unmuteMusic) a.unmuteMusic();
}

void MobileController::ToggleMuteSFX() {
    bool muted = !SecurePrefs::ReadBool("mute_sfx");
    SecurePrefs::SetBool("mute_sfx", muted);
    auto& a = AudioControls::Get();
    if (muted && a.muteSfx) a.muteSfx();
    if (!muted && a.unmuteSfx) a.unmuteSfx();
}

void MobileController::ToggleVibration() { SecurePrefs::SetBool("vibration", !SecurePrefs::ReadBool("vibration")); }

void MobileController::PlayClickSound() {
    if (!soundClick.empty() && AudioControls::Get().play) AudioControls::Get().play(soundClick);
}

// A temporary silence that leaves the stored flags as they are. It acts only on channels the
// player has left on, and UnmuteAllSounds makes the same test: with "mute" true and "mute_sfx"
// false, both calls touch the effects alone and the music stays off.
void MobileController::MuteAllSounds() {
    if (!IsReady()) return;
    auto& a = AudioControls::Get();
    if (!SecurePrefs::ReadBool("mute") && a.muteMusic) a.muteMusic();
    if (!SecurePrefs::ReadBool("mute_sfx") && a.muteSfx) a.muteSfx();
}

void MobileController::UnmuteAllSounds() {
    if (!IsReady()) return;
    auto& a = AudioControls::Get();
    if (!SecurePrefs::ReadBool("mute") && a.unmuteMusic) a.unmuteMusic();
    if (!SecurePrefs::ReadBool("mute_sfx") && a.unmuteSfx) a.unmuteSfx();
}

// Does nothing until the end of Awake, where hapticManager is created.
void MobileController::TriggerTaptic(float power) {
    if (hapticManager && SecurePrefs::ReadBool("vibration")) hapticManager->Execute(power);
}

void MobileController::Vibrate() {
    if (SecurePrefs::ReadBool("vibration")) Vibration::Vibrate();
}

// Tries the remembered blocker, then one among the child objects, and builds its own as a last
// resort, so callers need no null check.
Touchable* MobileController::InputBlocker() {
    if (Touchable* t = inputBlocker.Get()) return t;
    Touchable* t = GetObject().GetInChildren<Touchable>(true);
    // A touchable on an object without a parent is not accepted: EnableInput switches the
    // blocker's object off, and on a root object that would take everything below it along.
    if (!t || t->GetObject().Parent() == nullptr) {
        // A transparent picture over every game screen, under the framework's
        // windows and ads, so that a blocked game still lets an ad be closed.
        Object& child = Object::Create("InputBlocker", &GetObject());
        // Off before its parts are added, so building the blocker does not block touches, even
        // when IsInputEnabled is what caused it.
        child.SetActive(false);
        child.Add<RectTransform>()->Stretch();
        child.Add<Canvas>()->sortOrder = InputBlockerSortOrder;
        child.Add<Image>()->color = Color(0, 0, 0, 0);
        t = child.Add<Touchable>();
    }
    inputBlocker = Ref<Touchable>(t);
    return t;
}

// The blocker is a plain switch, not a counter: one EnableInput undoes any number of DisableInput
// calls.
void MobileController::EnableInput() { InputBlocker()->GetObject().SetActive(false); }
void MobileController::DisableInput() { InputBlocker()->GetObject().SetActive(true); }
bool MobileController::IsInputEnabled() { return !InputBlocker()->GetObject().ActiveSelf(); }

bool MobileController::AnalyticsConsent() const { return SecurePrefs::ReadBool("gdpr_analytics"); }
bool MobileController::AdsConsent() const { return SecurePrefs::ReadBool("gdpr_ads"); }
bool MobileController::IsGDPRConsentConfirmed() const { return SecurePrefs::ReadBool("gdpr_consent_confirmed"); }

// Null and already listed launchers are ignored. Duplicates are found by pointer, which lets
// SetConsentEnabled add the same Firebase launcher on each call.
void MobileController::AddLauncher(std::shared_ptr<ILauncher> launcher) {
    if (!launcher) return;
    if (std::find(launchers.begin(), launchers.end(), launcher) != launchers.end()) return;
    launchers.push_back(std::move(launcher));
}

void MobileController::LaunchLaunchers() {
    if (launchers.empty()) {
        // With nothing to launch, completion is reported directly; otherwise OnSdkProgress would
        // not run and onSDKInitialized would stay silent.
        EzLauncher::OnProgress().Raise(1.0f);
        return;
    }
    EzLauncher::Launch(launchers);
}

// The answers are stored before the launch, because OnSdkProgress reads them from SecurePrefs and
// may run before LaunchLaunchers returns.
void MobileController::SetConsentEnabled(bool analytics, bool ads) {
    SecurePrefs::SetBool("gdpr_analytics", analytics);
    SecurePrefs::SetBool("gdpr_ads", ads);
    if (analytics && !disableFirebase) AddLauncher(firebaseLauncher);
    LaunchLaunchers();
    UpdateSDKConsentSettings(analytics, ads);
}

// Unlike SetConsentEnabled alone, this records that the player has answered, which Awake reads at
// the next start. The answer is saved at once rather than at the next pause.
void MobileController::ConfirmGDPRConsent(bool analytics, bool ads) {
    SecurePrefs::SetBool("gdpr_consent_confirmed", true);
    SetConsentEnabled(analytics, ads);
    SaveProgress();
}

// The switches move one way within a run. After a call with analytics false, a later call with
// true leaves the first, second and fourth off and limitUserTracking on, until the state is
// created afresh. The ads answer has no switch here.
void MobileController::UpdateSDKConsentSettings(bool analytics, bool) {
    auto& s = St();
    s.analyticsEnabled = s.analyticsEnabled && analytics;
    s.deviceStatsEnabled = s.deviceStatsEnabled && analytics;
    s.limitUserTracking = s.limitUserTracking || !analytics;
    s.performanceReporting = s.performanceReporting && analytics;
}

void MobileController::OnSdkProgress(float progress) {
    // Intermediate steps are ignored. The exact comparison works because completion is the literal
    // 1.0f, as LaunchLaunchers raises it.
    if (progress != 1.0f) return;
    if (AnalyticsConsent()) Tracker::Instance().FlushLogQueue();
    UpdateSDKConsentSettings(AnalyticsConsent(), AdsConsent());
    // Raised last, so listeners find the log queue already flushed, if consent allows it, and the
    // switches up to date.
    onSDKInitialized.Raise();
}

void MobileController::OnApplicationPause(bool paused) {
    if (paused) {
        if (!SecurePrefs::IsInitialized()) return;
        // An ad brings its own pause. The flag is used up by that one pause, so the next is again
        // treated as the player leaving.
        if (isWatchingAd) {
            isWatchingAd = false;
        } else {
            int64_t active = Tracker::CurrentPlayTimeActive();
            // Stays under a second do not close the session: 8,000,000 ticks leave it Started and
            // the resume continues it, while 95,000,000 ticks close it and log 9s.
            if (active >= TicksPerSecond && currentSessionState == SessionState::Started && Tracker::IsReady()) {
                currentSessionState = SessionState::Closed;
                Log::Info("JZQ: Session closed: " + std::to_string(active / TicksPerSecond) + "s");
            }
            Tracker::Instance().UpdateUserProperties();
        }
        // Reached after an ad pause too, since the system may end a paused app without further
        // notice.
        SaveProgress();
        return;
    }
    // A resume opens a new session only if the pause closed one; after an ad or a very short stay
    // the old one goes on.
    if (currentSessionState == SessionState::Closed) {
        currentSessionState = SessionState::Started;
        Tracker::Instance().ForceResetInstantiateTime();
        Log::Info("JZQ: New session started.");
    }
    // Coming back cancels the pending notifications as well as hiding the shown ones, so reminders
    // have to be scheduled again after each resume.
    auto& n = Notifications::Get();
    if (n.Initialized()) {
        n.CancelAll();
        n.HideAll();
    }
}

// The request is dropped silently while notifications are not initialized. The time is local, in
// ticks, and userData may be null, which leaves the note's map empty.
void MobileController::ScheduleNotification(int64_t localTicks, const std::string& title, const std::string& text,
                                            int id, const std::map<std::string, std::string>* userData,
                                            const std::string& profile, int badgeNumber) {
    auto& n = Notifications::Get();
    if (!n.Initialized()) return;
    ScheduledNotification note;
    note.fireLocalTicks = localTicks;
    note.title = title;
    note.text = text;
    note.id = id;
    if (userData) note.userData = *userData;
    note.profile = profile;
    note.badgeNumber = badgeNumber;
    n.Schedule(note);
}

void MobileController::ShowRewardedAd(std::function<void(bool)> callback, const std::string& source) {
    // Copied here because the original is moved away below. The watching flag goes up before the
    // ad is started, so a pause it causes finds the flag set.
    rewardedAdCallback = callback;
    rewardedAdSource = source;
    isWatchingAd = true;
    AdController::ShowRewardAd(std::move(callback));
}

void MobileController::ShowInterstitialAd(std::function<void(bool)> callback) {
    if (MobileGameSettings::Get().maxInterstitialAdId.empty()) return;
    if (callback) callback(false);
}

void MobileController::ShowRewardedAd() {
    ShowRewardedAd([](bool result) { Log::Info(std::string("Rewarded ads: ") + (result ? "true" : "false")); }, "");
}

void MobileController::InitAdmob() { RequestInterstitial(); }

void MobileController::RequestInterstitial() {
    // The older interstitial road: it loads at start-up and is never shown, so
    // only its loaded and failed handlers run in practice.
    interstitial = std::make_shared<OlderInterstitial>(MobileGameSettings::Get().adUnitIdInterstitial);
    OlderInterstitial& ad = *interstitial;
    ad.OnAdLoaded.Subscribe(this, [] { Log::Info("HandleAdLoaded event received"); });
    ad.OnAdFailedToLoad.Subscribe(this, [](const std::string& message) {
        Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    });
    ad.OnAdOpened.Subscribe(this, [this] {
        isWatchingAd = true;
        MuteAllSounds();
        Log::Info("HandleAdOpened event received");
    });
    ad.OnAdClosed.Subscribe(this, [this] {
        isWatchingAd = false;
        // The callback is taken out of the member before it runs, so it fires once even if it sets
        // a new one. It runs while the sound is still muted.
        if (auto callback = std::exchange(interstitialAdCallback, nullptr)) callback(true);
        UnmuteAllSounds();
        // An ad object serves one showing: the closed one is destroyed and a fresh one starts
        // loading.
        if (interstitial) interstitial->Destroy();
        RequestInterstitial();
        Log::Info("HandleAdClosed event received");
    });
    ad.OnAdLeavingApplication.Subscribe(this, [] { Log::Info("HandleAdLeavingApplication event received"); });
    // Loading starts after the handlers are attached, so an immediate success or failure is still
    // logged.
    OlderInterstitial::LoadAd(interstitial);
}

void MobileController::ShowRateUs(const std::string& urlOrAppId, const std::string& title, const std::string& message,
                                  const std::string& rateUs, const std::string& decline, const std::string& remind,
                                  std::function<void()> onRate, std::function<void()> onDecline,
                                  std::function<void()> onRemind, std::function<void()> onDismiss) {
    // The store link works as a prefix: its default ends in "id=", and the app id completes it.
    DialogQueue::ShowRateUs(title, message, rateUs, decline, remind, MobileGameSettings::Get().storeLink + urlOrAppId,
                            std::move(onRate), std::move(onDecline), std::move(onRemind), std::move(onDismiss));
}

// Takes exactly three characters after the first dash: "API-28 x" yields "28 ", space included,
// for ToInt. A missing dash, fewer than three characters after it, or text that ToInt rejects by
// throwing gives 0.
int MobileController::GetAndroidAPILevel(const std::string& os) {
    auto dash = os.find('-');
    if (dash == std::string::npos || dash + 4 > os.size()) return 0;
    std::string three = os.substr(dash + 1, 3);
    try {
        return StoreText::ToInt(three);
    } catch (const std::exception&) { return 0; }
}

int MobileController::GetAndroidAPILevel() const { return GetAndroidAPILevel(DeviceInfo::OperatingSystem()); }

void MobileController::ScheduleRemoteEvent(const std::string& collection, int64_t start, int64_t finish) {
    RemoteVars::Add(collection, "start", start);
    RemoteVars::Add(collection, "finish", finish);
}

// Turns Unix seconds into ticks: a stored start of 86400 is one day after UnixDate.
int64_t MobileController::GetRemoteEventStartDate(const std::string& collection) const {
    if (collection.empty()) return 0;
    return UnixDate + RemoteVars::GetLong(collection, "start") * WallClock::TicksPerSecond;
}

int64_t MobileController::GetRemoteEventExpiredDate(const std::string& collection) const {
    if (collection.empty()) return 0;
    return UnixDate + RemoteVars::GetLong(collection, "finish") * WallClock::TicksPerSecond;
}

// Both ends count as active. The empty name is refused first, because both dates would be 0 for
// it.
bool MobileController::IsRemoteEventActive(const std::string& collection) const {
    if (collection.empty()) return false;
    int64_t now = WallClock::UtcTicks();
    return now >= GetRemoteEventStartDate(collection) && now <= GetRemoteEventExpiredDate(collection);
}

// The time left until expiry, not the event's length, in whole seconds rounded down. 1.9 s left
// gives 1, and in the last fraction of a second the result is 0 although the event is still
// active. Before the start it also counts to the expiry.
int64_t MobileController::GetRemoteEventDuration(const std::string& collection) const {
    if (collection.empty()) return 0;
    int64_t left = GetRemoteEventExpiredDate(collection) - WallClock::UtcTicks();
    return left > 0 ? left / WallClock::TicksPerSecond : 0;
}

// A dp is one pixel at 160 dots per inch: at 320 dpi, 480 px become 240 dp, and DpToPx turns them
// back into 480.
float MobileController::PxToDp(float px) { return px * 160.0f / DeviceInfo::ScreenDpi(); }

float MobileController::DpToPx(float dp) { return dp * DeviceInfo::ScreenDpi() / 160.0f; }

// The diagonal from the two sides in inches: 1440 by 1920 pixels at 240 dpi are 6 by 8 inches, so
// 10, a tablet. 1080 by 2400 at 400 dpi gives about 6.6, below the limit of IsTablet.
float MobileController::ScreenSizeInInches() {
    float dpi = DeviceInfo::ScreenDpi();
    return std::hypot(static_cast<float>(DeviceInfo::ScreenWidth()) / dpi,
                      static_cast<float>(DeviceInfo::ScreenHeight()) / dpi);
}

bool MobileController::IsTablet() { return ScreenSizeInInches() >= 7.0f; }

} // namespace bm
