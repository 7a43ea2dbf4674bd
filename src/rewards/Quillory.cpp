#include "rewards/Quillory.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "rewards/NoticeLane.h"
#include "rewards/QuilloryApp.h"
#include "services/core/JsonSerializator.h"
#include "services/core/LocalizationManager.h"
#include "ui/stock/PopUpWindow.h"

#include <fmt/format.h>

namespace bm {

namespace {

// Kept in one struct so that ResetState can return the events, flags, counters and caches to their
// defaults in a single step. A field added here is reset with them unless ResetState carries it
// over, as it does with windows.
struct FacadeState {
    Event<> onAchievementOrQuestUpdated;
    Event<> onInitialize;
    // With initializing this gives three phases: both false before a boot or after a failed one,
    // initializing alone while a boot runs, initialized after success. Init chooses between
    // starting, queueing and answering at once by these two flags.
    bool initialized = false;
    bool initializing = false;
    // Refusals since the last interstitial this rule showed. It is separate from the watched
    // counter below, so the two rules do not advance each other.
    int32_t interstitialAfterRewardRefusedCounter = 0;
    int32_t interstitialAfterRewardWatchedCounter = 0;
    Ref<QuilloryConfig> config;
    // Empty until SetAdsRemoved is called, which AdsRemoved reads as ads being allowed.
    std::function<bool()> adsAreRemoved;
    StatefulEvent<bool> connected{false};
    /// Success callbacks of the calls made while a boot runs, in call order.
    std::vector<std::function<void()>> queued;
    // IsLive returns a reference, so it needs a real object to hand out while there is no tracker.
    // A reference taken then stays tied to this object, not to the tracker that comes later.
    StatefulEvent<bool> gateWithoutTracker{false};
    StatefulEvent<bool> bannerWithoutAds{false};
    Quillory::WindowSeams windows;
};

// Allocated once and not deleted, so module callbacks that arrive during program exit still find a
// live object.
FacadeState& S() {
    static auto* s = new FacadeState;
    return *s;
}

// Asks Exists first, so a mere query does not reach for Main while there is no app. Callers must
// handle null.
QuilloryApp* Application() { return QuilloryApp::Exists() ? &QuilloryApp::Main() : nullptr; }

IAdsManager* AdsModule() {
    QuilloryApp* app = Application();
    return app ? app->Ads() : nullptr;
}

IPromisePtr<> GetNotInitializedReject() { return Promise<>::Rejected(MakeException(Quillory::NOT_INITIALIZED_ERROR)); }

/// The tracker once the framework is initialized; nothing before.
IProgressTracker* ReadyTracker() {
    // This is the framework's flag, not S().initialized, which OnBooted sets. The calls that
    // change progress depend on this one.
    if (!App<>::Initialized()) return nullptr;
    QuilloryApp* app = Application();
    return app ? app->Progress() : nullptr;
}

/// The tracker for the queries that have no guard.
IProgressTracker* AnyTracker() {
    QuilloryApp* app = Application();
    return app ? app->Progress() : nullptr;
}

void RunQueued() {
    // A queued callback may call Init again: it lands in the queue and is
    // answered in the next pass.
    while (!S().queued.empty()) {
        // The batch is moved out first because a callback that calls Init appends to the queue,
        // which would invalidate the iteration. With a and b queued and a calling Init(c), the
        // first pass runs a and b, the second runs c.
        auto batch = std::move(S().queued);
        // A moved-from vector has an unspecified content; clearing it makes the loop condition
        // dependable.
        S().queued.clear();
        for (auto& callback : batch) Guard("Quillory.Init callback", callback);
    }
}

// Runs once per successful boot. The order is visible to callers: queued callbacks and
// OnInitialize subscribers still see Initialized as false and Connected not yet updated, while the
// callback of the call that started the boot comes last and sees both settled.
void OnBooted(std::function<void()> success) {
    QuilloryApp& app = QuilloryApp::Main();
    if (IProgressTracker* tracker = app.Progress()) {
        // Subscribed before any callback runs, so progress changed from inside a callback is
        // already relayed. The lambdas capture nothing and go through S(), so they hold no pointer
        // to a particular state.
        tracker->OnAchievementUpdated().Subscribe(
            [](const std::shared_ptr<AchievementData>&) { S().onAchievementOrQuestUpdated.Raise(); });
        tracker->OnQuestUpdated().Subscribe(
            [](const std::shared_ptr<QuestData>&) { S().onAchievementOrQuestUpdated.Raise(); });
    }
    RunQueued();
    S().onInitialize.Raise();
    S().initialized = true;
    S().initializing = false;
    // Init calls made by OnInitialize subscribers were still queued, since initialized was false
    // at that point. Without this pass they would stay unanswered, because later Init calls no
    // longer touch the queue.
    RunQueued(); // calls made from inside the queued callbacks
    if (ICloudAuthentication* auth = app.Auth()) {
        auth->Connected().OnValueChanged().Subscribe([](const bool& value) { S().connected.SetValue(value); });
        // The subscription reports changes from now on; a login that finished during the boot
        // would go unnoticed without copying the present value.
        S().connected.SetValue(auth->Connected().Value());
    }
    if (success) Guard("Quillory.Init callback", success);
}

} // namespace

// ---- boot and state -------------------------------------------------------------

void Quillory::Init(std::function<void()> success, ErrorCallback error) {
    if (S().initialized) {
        if (success) success();
        return;
    }
    if (S().initializing) {
        if (success) S().queued.push_back(std::move(success));
        return; // the error callback of a queued call is not kept
    }
    // The desktop has no screen sleep to switch off; the frame rate is ours.
    Engine::SetTargetFrameRate(90);
    // Set before BootUp starts, so an Init call made from within the boot is queued instead of
    // starting a second one, and so a boot that settles immediately can still clear the flag.
    S().initializing = true;
    AppBoot<>::BootUp<QuilloryAppBoot>()->Then([success] { OnBooted(success); },
                                               [error](const Exception& e) {
                                                   S().connected.SetValue(false);
                                                   // Clearing the flag lets a later Init try again. The
                                                   // queue is left untouched, so callbacks waiting
                                                   // there run when a later boot succeeds.
                                                   S().initializing = false;
                                                   if (error) error(e);
                                               });
}

bool Quillory::Initialized() { return S().initialized; }
Event<>& Quillory::OnInitialize() { return S().onInitialize; }
Event<>& Quillory::OnAchievementOrQuestUpdated() { return S().onAchievementOrQuestUpdated; }
IStatefulEvent<bool>& Quillory::Connected() { return S().connected; }

IStatefulEvent<bool>& Quillory::IsLive() {
    if (IProgressTracker* tracker = AnyTracker()) return tracker->IsAppLive();
    return S().gateWithoutTracker;
}

void Quillory::Reconnect() {
    // The check uses the facade's own flag, so Main can be used directly below. A missing login
    // module, in contrast, is passed over silently.
    if (!S().initialized) throw std::logic_error("Cannot reconnect. Quillory is not initialized");
    ICloudAuthentication* auth = QuilloryApp::Main().Auth();
    if (!auth) return;
    auth->LoginWithDeviceId()->Done(
        [](const CloudActionResult& result) { S().connected.SetValue(result == CloudActionResult::Success); });
}

QuilloryConfig* Quillory::Config() {
    if (QuilloryConfig* c = S().config.Get()) return c;
    QuilloryConfig* loaded = Resources::Load<QuilloryConfig>(QuilloryConfig::Path);
    // Just a successful load is cached; while the asset is missing, the next call tries to load it
    // again.
    if (loaded) S().config = Ref<QuilloryConfig>(loaded);
    return loaded;
}

// ---- ads ------------------------------------------------------------------------------

IPromisePtr<bool> Quillory::ShowRewardedAd(const std::optional<std::string>& placement, bool showInterstitialAfter) {
    // Resolves with whether the reward was earned. A missing ads module or a failed ad becomes
    // false, so callers need no rejection handler for those cases.
    auto result = Promise<bool>::Create();
    IAdsManager* ads = AdsModule();
    if (!ads) {
        result->Resolve(false);
        return result;
    }
    // Read before the ad starts and captured by value, so a change of country or settings during
    // the ad does not alter the rule for this answer.
    const auto rules = GetInterstitialsConfig();
    auto shown = ads->ShowRewardedWithLoadingWindow(placement.value_or("general_ad"));
    shown->Catch([result](const Exception&) { result->Resolve(false); });
    shown->Done([result, rules, placement, showInterstitialAfter](const bool& success) {
        // Answers that ask for no interstitial, or come while the rule is off, leave the counter
        // alone.
        if (!showInterstitialAfter || rules.adFrequencyAfterRewardedAd <= 0) return result->Resolve(success);
        // Every answer counts, earned or not.
        if (++S().interstitialAfterRewardWatchedCounter < rules.adFrequencyAfterRewardedAd)
            return result->Resolve(success);
        // With a frequency of 3, the first two answers raise the counter to 1 and 2 and resolve at
        // once; the third reaches 3 and lands here. The reward's answer waits for the interstitial
        // but does not depend on it: if that is rejected, for instance because ads are removed,
        // the success value is still delivered.
        ShowInterstitial(placement)->Then(
            [result, success] {
                // Reset after a shown interstitial and not before the attempt. After a failure the
                // counter stays at or above the frequency, so the next counted answer tries again.
                S().interstitialAfterRewardWatchedCounter = 0;
                result->Resolve(success);
            },
            [result, success](const Exception&) { result->Resolve(success); });
    });
    return result;
}

IPromisePtr<> Quillory::ShowInterstitial(const std::optional<std::string>& placement) {
    if (AdsRemoved()) return Promise<>::Rejected(MakeException("Ads are removed!"));
    IAdsManager* ads = AdsModule();
    if (!ads) return Promise<>::Rejected(MakeException("There is no ads module"));
    return ads->ShowInterstitial(placement.value_or("general_ad"));
}

IPromisePtr<> Quillory::ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>& placement) {
    auto result = Promise<>::Create();
    const auto rules = GetInterstitialsConfig();
    const int32_t frequency = rules.adFrequencyAfterRewardedAdRefused;
    // Zero or less switches the rule off, and the counter does not move.
    if (frequency <= 0) {
        result->Reject(MakeException("Frequency counter is zero. Skipping..."));
        return result;
    }
    int32_t& counter = S().interstitialAfterRewardRefusedCounter;
    // With a frequency of 3, the first two calls are rejected with 1/3 and 2/3 in the text, and
    // the third goes on to show the interstitial. A rejection here is therefore a normal outcome,
    // not a sign of a broken ads module.
    if (++counter < frequency) {
        result->Reject(
            MakeException(fmt::format("Frequency counter is in progress. {0}/{1}. Skipping...", counter, frequency)));
        return result;
    }
    ShowInterstitial(placement)->Then(
        [result] {
            // A rejected interstitial skips this reset, so the next refusal tries again at once
            // instead of counting from the start.
            S().interstitialAfterRewardRefusedCounter = 0;
            result->Resolve();
        },
        [result](const Exception& e) { result->Reject(e); });
    return result;
}

QuilloryConfig::InterstitialsConfig Quillory::GetInterstitialsConfig() {
    QuilloryConfig* config = Config();
    // The empty braces give the struct's own defaults, 1 and 1: without a settings asset an
    // interstitial is due after every counted answer.
    if (!config) return {};
    QuilloryApp* app = Application();
    if (IWalletManager* wallet = app ? app->Wallet() : nullptr) {
        // The comparison is exact, so a listed "DE" does not match "de". Without a wallet the
        // country is unknown and the default rules apply.
        const std::string country = wallet->Country();
        for (const auto& c : config->customCountries)
            if (c == country) return config->customInterstitialsConfig;
    }
    return config->defaultInterstitialsConfig;
}

bool Quillory::IsRewardedReady() {
    IAdsManager* ads = AdsModule();
    return ads && ads->IsRewardedReady();
}

// Stores the question, not its answer: AdsRemoved asks the predicate anew each time. A banner is
// hidden here if the answer is already true, but when it turns true later nothing happens by
// itself until this or SetBannerShown is called. An answer of false does not bring a hidden banner
// back.
void Quillory::SetAdsRemoved(std::function<bool()> predicate) {
    S().adsAreRemoved = std::move(predicate);
    if (AdsRemoved()) SetBannerShown(false);
}

bool Quillory::AdsRemoved() { return S().adsAreRemoved && S().adsAreRemoved(); }

void Quillory::SetBannerShown(bool shown) {
    IAdsManager* ads = AdsModule();
    if (!ads) return;
    // A request to show turns into a request to hide while ads are removed; a request to hide
    // passes unchanged.
    ads->SetBannerShown(shown && !AdsRemoved());
}

IStatefulEvent<bool>& Quillory::IsBannerShown() {
    if (IAdsManager* ads = AdsModule()) return ads->BannerShown();
    S().bannerWithoutAds.SetValue(false);
    return S().bannerWithoutAds;
}

// ---- tracker --------------------------------------------------------------------------

IPromisePtr<> Quillory::IncrementQuest(const std::string& questId, int32_t amount) {
    // The calls that change progress share this pattern: before the framework is ready they return
    // a rejected promise instead of throwing or waiting for the boot.
    IProgressTracker* tracker = ReadyTracker();
    return tracker ? tracker->IncrementQuest(questId, amount) : GetNotInitializedReject();
}

IPromisePtr<> Quillory::IncrementAchievement(const std::string& achievementId, int32_t amount) {
    IProgressTracker* tracker = ReadyTracker();
    return tracker ? tracker->IncrementAchievement(achievementId, amount) : GetNotInitializedReject();
}

IPromisePtr<> Quillory::ClaimQuestReward(const std::string& questId) {
    IProgressTracker* tracker = ReadyTracker();
    return tracker ? tracker->ClaimQuestReward(questId) : GetNotInitializedReject();
}

IPromisePtr<> Quillory::ClaimAchievementReward(const std::string& achievementId) {
    IProgressTracker* tracker = ReadyTracker();
    return tracker ? tracker->ClaimAchievementReward(achievementId) : GetNotInitializedReject();
}

TimeSpan Quillory::GetQuestCooldown(const std::string& questId) {
    IProgressTracker* tracker = AnyTracker();
    // Zero can also mean that there is no tracker yet, so it does not prove that a quest is ready.
    return tracker ? tracker->GetQuestCooldown(questId) : 0;
}

std::pair<int32_t, int32_t> Quillory::GetQuestProgress(const std::string& questId) {
    IProgressTracker* tracker = AnyTracker();
    // The -1 pair marks a missing tracker, which keeps it apart from a quest with a progress of 0.
    return tracker ? tracker->GetQuestProgress(questId) : std::pair<int32_t, int32_t>{-1, -1};
}

std::tuple<int32_t, int32_t, int32_t> Quillory::GetAchievementProgress(const std::string& achievementId) {
    IProgressTracker* tracker = AnyTracker();
    return tracker ? tracker->GetAchievementProgress(achievementId) : std::tuple<int32_t, int32_t, int32_t>{-1, -1, -1};
}

void Quillory::OpenInterface() {
    // Before the modules are up the window's lists have nothing to show.
    IProgressTracker* tracker = ReadyTracker();
    // A tracker from ReadyTracker implies that the app exists, so Main needs no further check
    // here.
    IWindowsManager* windows = tracker ? QuilloryApp::Main().WindowsManager() : nullptr;
    if (!windows) {
        Log::Warning("The rewards interface is not ready yet.");
        return;
    }
    // Calling an empty std::function would throw std::bad_function_call, so an unregistered window
    // ends in a warning.
    if (!S().windows.showTracker) {
        Log::Warning("The rewards interface has no tracker window.");
        return;
    }
    S().windows.showTracker(*windows, *tracker);
}

// ---- reward currency and offers -------------------------------------------------------

IStatefulEvent<int32_t>& Quillory::Glimmets() {
    IWalletManager* wallet = App<>::Initialized() && Application() ? Application()->Wallet() : nullptr;
    // The return type is a reference, which leaves no way to report a missing wallet other than
    // throwing.
    if (!wallet) throw std::logic_error(NOT_INITIALIZED_ERROR);
    return wallet->Credits();
}

void Quillory::RefreshGlimmetsAmount() {
    QuilloryApp* app = Application();
    if (IWalletManager* wallet = app ? app->Wallet() : nullptr) wallet->Refresh();
}

IPromisePtr<bool> Quillory::SpendGlimmets(int32_t amount) {
    // Resolves with true or false and does not reject: a missing script module, a failed call and
    // a refusal by the back end all come out as false.
    auto result = Promise<bool>::Create();
    QuilloryApp* app = Application();
    ICloudScriptManager* script = app ? app->Script() : nullptr;
    if (!script) {
        result->Resolve(false);
        return result;
    }
    // The back end takes the request as a JSON text, not as an object.
    Node argument(ToJson(SpendGlimmetsRequest{amount}));
    auto call = script->ExecuteCloudScript<SpendGlimmetsResponse>("SpendGlimmets", argument, true, false);
    call->Catch([result](const Exception&) { result->Resolve(false); });
    call->Done([result](const std::pair<SpendGlimmetsResponse, CloudScriptResponseCode>& answer) {
        // Two separate codes must agree: the outcome of the script call itself, and the code the
        // script put into its answer.
        if (answer.second != CloudScriptResponseCode::OK || answer.first.code != 200) return result->Resolve(false);
        // The answer arrives later, so the app and its wallet are looked up afresh instead of
        // being captured as raw pointers that may have gone by then.
        QuilloryApp* now = Application();
        // The wallet gets the balance from the answer before the promise resolves, ahead of the
        // caller's handlers. A missing wallet does not turn a successful spending into a failure.
        if (IWalletManager* wallet = now ? now->Wallet() : nullptr)
            wallet->ForceRefresh(answer.first.wallet.rubyCredits);
        result->Resolve(true);
    });
    return result;
}

IPromisePtr<> Quillory::CompleteOfferWallAction(const std::string& offerId) {
    IOfferWallReceiver* receiver = App<>::Initialized() && Application() ? Application()->OfferWallReceiver() : nullptr;
    return receiver ? receiver->CompleteOffer(offerId) : GetNotInitializedReject();
}

// ---- other services -------------------------------------------------------------------

IPromisePtr<> Quillory::ShowMessage(const std::string& localizationKey) {
    QuilloryApp* app = Application();
    IWindowsManager* windows = app ? app->WindowsManager() : nullptr;
    IWindow* popUp = windows ? windows->Show<PopUpWindow>(localizationKey) : nullptr;
    // Covers both a missing windows manager and a Show that returned no window, so HidePromise is
    // not called on null.
    if (!popUp) return Promise<>::Rejected(MakeException("The message pop-up cannot be shown"));
    return popUp->HidePromise();
}

void Quillory::ShowFortuneWheel() {
    // Takes the windows manager from the framework core, not from QuilloryApp, so neither the
    // tracker nor a finished boot is checked for.
    IApp* core = App<>::Core();
    IWindowsManager* windows = core ? core->WindowsManager() : nullptr;
    if (!windows || !S().windows.showFortuneWheel) {
        Log::Warning("The fortune wheel is not ready yet.");
        return;
    }
    S().windows.showFortuneWheel(*windows);
}

void Quillory::ShowRateUsWindow() {
    QuilloryApp* app = Application();
    if (IRateUsManager* rateUs = app ? app->RateUs() : nullptr) rateUs->TryToRateUs();
}

void Quillory::OpenWebsite() {
    QuilloryApp* app = Application();
    if (ICloudAuthentication* auth = app ? app->Auth() : nullptr) auth->OpenWebInterface();
}

void Quillory::SetLanguage(const SystemLanguage& language) {
    QuilloryApp* app = Application();
    if (ILocalizationManager* local = app ? app->Local() : nullptr) local->SetLanguage(language);
}

SystemLanguage Quillory::PlayerLanguage() {
    // Used when the settings asset is missing. Being a const object of the same type, it lets the
    // conditional below pass a reference without copying either one.
    static const LocalizationConfig defaults{};
    const auto* settings = Resources::Load<LocalizationConfig>("Configs/Services/LocalizationConfig");
    // A serializer of its own, since the localization module may not exist yet; it lives just for
    // this call.
    JsonSerializator cache;
    return ToString(LocalizationManager::StartLanguage(&cache, settings ? *settings : defaults));
}

std::vector<SystemLanguage> Quillory::GetAvailableLanguages() {
    QuilloryApp* app = Application();
    ILocalizationManager* local = app ? app->Local() : nullptr;
    return local ? local->GetAvailableLanguages() : std::vector<SystemLanguage>{};
}

void Quillory::ScheduleNotification(const ILink& notification, int64_t secondsDelay) {
    QuilloryApp* app = Application();
    // The notifications module is optional; without it the request is dropped silently.
    if (auto* notifications = app ? app->FindOptional<INotificationsManager>() : nullptr)
        notifications->Schedule(notification, secondsDelay);
}

void Quillory::ScheduleNotification(const std::string& titleKey, const std::string& descriptionKey,
                                    int64_t secondsDelay) {
    QuilloryApp* app = Application();
    if (auto* notifications = app ? app->FindOptional<INotificationsManager>() : nullptr)
        notifications->ScheduleDefault(titleKey, descriptionKey, secondsDelay);
}

// Returned by mutable reference so that the window code can assign its functions directly.
Quillory::WindowSeams& Quillory::Windows() { return S().windows; }

void Quillory::ResetState() {
    NoticeLane::Get().Reset();
    // Must be moved out before the destructor below, which would destroy the registered functions
    // with the rest.
    WindowSeams keep = std::move(S().windows); // registered once, with the types
    // Destroyed and built again in the same storage, so the pointer inside S() stays valid.
    // Subscriptions on the facade's events, the ads predicate, queued callbacks and the cached
    // settings are dropped, and the next Init boots again.
    S().~FacadeState();
    new (&S()) FacadeState;
    S().windows = std::move(keep);
}

} // namespace bm
