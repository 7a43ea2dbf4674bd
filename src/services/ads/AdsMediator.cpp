/*
 * Creates the configured ad managers one after another, routes each show to one of them and
 * re-raises their events; a logger beside it counts rewarded load requests and sends the totals to
 * a cloud script. Creation is a chain in which each success or failure starts the next link, so
 * the order in the settings becomes the order of preference. In the editor the show and ready
 * calls answer at once without asking a manager. The logger listens to the IAdsManager events and
 * reports only when a request is answered. Callbacks check a weak life token before they touch
 * their owner.
 */
#include "services/ads/AdsMediator.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"

namespace bm {

IPromisePtr<> AdsMediator::GetInitPromise() {
    auto done = Promise<>::Create();
    CreateNextManager(0, done);
    return done;
}

// Handles one link of the list and then calls itself with the next index. With two links it runs
// for 0, 1 and 2, and the call with 2 finds the end and resolves done. Missing settings, an empty
// list or no application resolve it straight away.
void AdsMediator::CreateNextManager(size_t index, PromisePtr<> done) {
    auto* settings = GetModuleConfig<AdsMediatorConfig>();
    if (!settings || index >= settings->adManagers.size() || !App()) return done->Resolve();
    std::weak_ptr<int> life = alive;
    // The next creation starts only when this one has settled, so a quick second manager cannot
    // get ahead of a slow first one in the list.
    auto made = App()->CreateModule(settings->adManagers[index]);
    made->Done([this, life, index, done](IModule* const& module) {
        if (life.expired()) return;
        // A module that is not an IAdsManager gives a null pointer here and is passed over; the
        // chain still moves on.
        if (auto* manager = dynamic_cast<IAdsManager*>(module)) AddManager(*manager);
        CreateNextManager(index + 1, done);
    });
    // A manager that cannot be created is skipped, so the splash still goes.
    made->Catch([this, life, index, done](const Exception& e) {
        if (life.expired()) return;
        Log::Error("Cannot create ad manager: " + ExceptionMessage(e));
        CreateNextManager(index + 1, done);
    });
}

// Subscribes to the manager's events and then appends it to the list. The pointer is stored
// without ownership, so the manager must stay alive while the mediator can call it. Adding the
// same manager twice would raise each of its events twice.
void AdsMediator::AddManager(IAdsManager& m) {
    std::weak_ptr<int> life = alive;
    auto live = [life] { return !life.expired(); };
    // One value stands for all managers and the latest change wins: if one manager reports true
    // and another then reports false, the mediator says false.
    m.BannerShown().OnValueChanged().Subscribe([this, live](const bool& v) {
        if (live()) bannerShown.SetValue(v);
    });
    m.OnRewardedAdLoaded().Subscribe([this, live] {
        if (live()) onRewardedAdLoaded.Raise();
    });
    m.OnRewardedAttemptToShow().Subscribe([this, live](const std::string& p) {
        if (live()) onRewardedAttemptToShow.Raise(p);
    });
    m.OnRewardedClosed().Subscribe([this, live](const std::string& p) {
        if (live()) onRewardedClosed.Raise(p);
    });
    m.OnRewardedError().Subscribe([this, live](const RewardedAdErrorArgs& e) {
        if (live()) onRewardedError.Raise(e);
    });
    m.OnRewardedShowStarted().Subscribe([this, live](const std::string& p) {
        if (live()) onRewardedShowStarted.Raise(p);
    });
    m.OnRewardedSuccessfully().Subscribe([this, live](const std::string& p) {
        if (live()) onRewardedSuccessfully.Raise(p);
    });
    m.OnInterstitialWatched().Subscribe([this, live] {
        if (live()) onInterstitialWatched.Raise();
    });
    m.OnRewardedAdRequested().Subscribe([this, live] {
        if (live()) onRewardedAdRequested.Raise();
    });
    m.OnRewardedAdLoadingFailed().Subscribe([this, live] {
        if (live()) onRewardedAdLoadingFailed.Raise();
    });
    managers.push_back(&m);
}

// Asks the managers again on every call, in list order, because a ready ad can be used up between
// two calls.
IAdsManager* AdsMediator::FirstRewardedReady() {
    for (auto* m : managers)
        if (m->IsRewardedReady()) return m;
    return nullptr;
}

// Answers true in the editor even with no managers, in step with ShowRewarded, which reports
// success there.
bool AdsMediator::IsRewardedReady() { return DeviceInfo::IsEditor() || FirstRewardedReady() != nullptr; }

void AdsMediator::SetBannerShown(bool shown) {
    // Only the first manager is told, so the call never puts up banners from two managers at once.
    // With an empty list it does nothing.
    if (!managers.empty()) managers.front()->SetBannerShown(shown);
}

IPromisePtr<RewardedShowResult> AdsMediator::ShowRewarded(const std::string& placementId) {
    if (DeviceInfo::IsEditor()) return Promise<RewardedShowResult>::Resolved(RewardedShowResult::Success);
    if (auto* m = FirstRewardedReady()) return m->ShowRewarded(placementId);
    // Having no ad is an ordinary result here and not a rejection, so callers must look at the
    // value.
    return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
}

IPromisePtr<bool> AdsMediator::ShowRewardedWithLoadingWindow(const std::string& placementId) {
    if (DeviceInfo::IsEditor()) return Promise<bool>::Resolved(true);
    if (auto* m = FirstRewardedReady()) return m->ShowRewardedWithLoadingWindow(placementId);
    // Unlike in ShowRewarded, not being ready does not end the call: the first manager gets it
    // anyway and its promise decides. The false below is left for an empty list.
    if (!managers.empty()) return managers.front()->ShowRewardedWithLoadingWindow(placementId);
    return Promise<bool>::Resolved(false);
}

IPromisePtr<> AdsMediator::ShowInterstitial(const std::string& placementId) {
    if (DeviceInfo::IsEditor()) return Promise<>::Resolved();
    for (auto* m : managers)
        if (m->IsInterstitialReady()) return m->ShowInterstitial(placementId);
    // Here no ready ad means a rejected promise, so a caller that must go on in either case has to
    // handle the rejection too.
    return Promise<>::Rejected(MakeException(""));
}

bool AdsMediator::IsInterstitialReady() {
    if (DeviceInfo::IsEditor()) return true;
    for (auto* m : managers)
        if (m->IsInterstitialReady()) return true;
    return false;
}

bool AdsMediator::IsBannerEnabled() const {
    for (auto* m : managers)
        if (m->IsBannerEnabled()) return true;
    return false;
}

// ---- the ad-request logger ---------------------------------------------------------------

int64_t AdsLogger::UnixNow() {
    // Server time is preferred, with the device clock as the fallback. Both must be in seconds,
    // since TryReportAds compares differences with reportFrequency.
    if (auto* clock = App() ? App()->ServerTime() : nullptr) return clock->Now().Value();
    return WallClock::UnixSeconds();
}

IPromisePtr<> AdsLogger::GetInitPromise() {
    auto* ads = App() ? App()->GetModule<IAdsManager>() : nullptr;
    // Without an ads module nothing is attached and the logger stays idle, but initialisation
    // still succeeds. The gateway may be null; TryReportAds checks for that.
    if (ads) Attach(App()->GetModule<ICloudScriptManager>(), *ads);
    return Promise<>::Resolved();
}

void AdsLogger::Attach(ICloudScriptManager* gateway, IAdsManager& ads) {
    cloudScript = gateway;
    std::weak_ptr<int> life = alive;
    ads.OnRewardedAdRequested().Subscribe([this, life] {
        if (!life.expired()) RequestMade();
    });
    ads.OnRewardedAdLoaded().Subscribe([this, life] {
        if (!life.expired()) RequestAnswered();
    });
    ads.OnRewardedAdLoadingFailed().Subscribe([this, life] {
        if (!life.expired()) RequestAnswered();
    });
    // Starts the first interval now. Left at 0, the very first answer would already count as
    // overdue and send a report.
    lastReportTime = UnixNow();
}

void AdsLogger::RequestMade() {
    int32_t id = autoId++;
    // A request made while another is pending replaces it. The waits of the older one keep
    // running, but their id no longer matches and they count nothing.
    currentRequest = AdRequest{UnixNow(), id};
    counters.totalRequests++;
    ITimer* timer = App() ? App()->Timer() : nullptr;
    // With no timer the request is still in the total but can never reach a time-out bucket.
    if (!timer) return;
    std::weak_ptr<int> life = alive;
    // Four waits run side by side, so the buckets are cumulative. A request answered after 25
    // seconds has added one to after10 and one to after20; one pending for over a minute adds to
    // all four.
    for (int seconds : {10, 20, 30, 60})
        timer->WaitForUnscaled(static_cast<float>(seconds))->Done([this, life, id, seconds] {
            if (!life.expired()) CheckTimeout(id, seconds);
        });
}

void AdsLogger::CheckTimeout(int32_t id, int seconds) {
    // Waits are not cancelled when an answer comes, so this test is what silences them.
    if (!currentRequest || currentRequest->id != id) return;
    switch (seconds) {
    case 10:
        counters.after10++;
        break;
    case 20:
        counters.after20++;
        break;
    case 30:
        counters.after30++;
        break;
    case 60:
        counters.after60++;
        break;
    default:
        break;
    }
}

// An answer counts nothing into the time-out buckets: the waits did that,
// once per request and bucket.
void AdsLogger::RequestAnswered() {
    // A load and a failure both count as an answer. One that arrives with no request pending is
    // ignored and triggers no report.
    if (!currentRequest) return;
    currentRequest.reset();
    TryReportAds();
}

void AdsLogger::TryReportAds() {
    int64_t now = UnixNow();
    // With the last report at 1000, an answer at 1124 is too early (124 < 125) and one at 1125
    // sends. Without a gateway lastReportTime stays put and the counters go on growing.
    if (now - lastReportTime < reportFrequency || !cloudScript) return;
    // Set before the call goes out, so answers that come in while it is in flight do not send the
    // same counts again within the interval.
    lastReportTime = now;
    Counters sent = counters;
    Node report = Node::MakeMap();
    report.Set("requests", sent.totalRequests);
    report.Set("timeout10Sec", sent.after10);
    report.Set("timeout20Sec", sent.after20);
    report.Set("timeout30Sec", sent.after30);
    report.Set("timeout60Sec", sent.after60);
    int32_t build = 0;
    // The build number is a detail of the report: if reading it throws, 0 is sent and the counts
    // still go out.
    try {
        build = BootConfig::Main().buildNumber;
    } catch (...) {}
    report.Set("buildNumber", build);
    std::weak_ptr<int> life = alive;
    cloudScript->ExecuteCloudScript<CloudScriptResponse>("ReportRewardedAdRequest", report, false, false)
        ->Done([this, life, sent](const std::pair<CloudScriptResponse, CloudScriptResponseCode>& a) {
            // A failed report subtracts nothing, so its counts are part of the next one. After a
            // success with 10 sent and 2 more counted meanwhile, 12 - 10 leaves 2.
            if (life.expired() || a.second != CloudScriptResponseCode::OK) return;
            // What came in while the report was in flight stays for the next one.
            counters.totalRequests -= sent.totalRequests;
            counters.after10 -= sent.after10;
            counters.after20 -= sent.after20;
            counters.after30 -= sent.after30;
            counters.after60 -= sent.after60;
        });
}

} // namespace bm
