/*
 * Plays the part of an ad network with timers: loads, shows and failures are work items in one
 * queue, run by an engine update hook. LoadAd and Show only schedule; Tick later runs what is due,
 * and a show ends up in Present, which puts up the cover and freezes game time. From then on Tick
 * drives the countdown and the reward until Finish takes the screen down and raises the close
 * event. All of it shares a single State, so one ad at most is on screen. The hook is added on
 * first use.
 */
#include "services/ads/StandInAds.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

#include <cmath>
#include <vector>

namespace bm {

namespace {
struct Scheduled {
    double due;
    std::function<void()> work;
};

// Exists only while an ad is shown; Showing tests just for its presence. The cover and the
// countdown may be empty, so they are checked at each use.
struct Screen {
    std::shared_ptr<StandInAd> ad;
    double started = 0;
    bool earned = false;
    float timeScale = 1;
    Ref<Object> cover;
    Ref<Text> countdown;
};

struct State {
    StandInAdOptions options;
    std::vector<Scheduled> queue;
    std::unique_ptr<Screen> screen;
    int hook = 0;
    uint64_t engineLife = 0;
};

State& S() {
    static State s;
    return s;
}

// Real time, because Present sets the time scale to 0 and scaled time would never reach the end of
// the ad.
double Now() { return Time::RealTimeSinceStartup(); }

void Finish(bool earned);

void Tick() {
    auto& s = S();
    if (s.screen) {
        auto& sc = *s.screen;
        double length =
            sc.ad->kind == StandInAdKind::Rewarded ? s.options.rewardedSeconds : s.options.interstitialSeconds;
        double left = length - (Now() - sc.started);
        // Only a rewarded video pays, so only its countdown speaks of a reward.
        bool rewarded = sc.ad->kind == StandInAdKind::Rewarded;
        if (Text* t = sc.countdown.Get())
            t->SetText(left > 0
                           ? (rewarded ? "Reward in " : "Ends in ") + std::to_string(static_cast<int>(std::ceil(left)))
                           : "You can close the ad");
        // The flag makes the reward a single event, although left stays below zero on every later
        // frame until the ad is closed.
        if (!sc.earned && left <= 0 && sc.ad->kind == StandInAdKind::Rewarded) {
            sc.earned = true;
            sc.ad->OnUserEarnedReward.Raise();
        }
        // Without a cover there is no close button, so the ad has to end by itself or the game
        // would stay frozen.
        if (s.options.endsByItself || !sc.cover) {
            bool early = s.options.mode == StandInAdMode::Early;
            // In Early mode a rewarded ad of 5 seconds closes at 2.5, ahead of its reward;
            // otherwise it closes once nothing is left.
            if ((early && Now() - sc.started >= length / 2) || (!early && left <= 0)) Finish(sc.earned);
        }
    }
    double now = Now();
    // The queue is moved out before it is walked, since a work item may call After and add to it.
    // Such new items land in the emptied queue and wait for a later frame; items not yet due are
    // put back.
    auto due = std::move(s.queue);
    s.queue.clear();
    for (auto& item : due)
        if (item.due <= now)
            item.work();
        else
            s.queue.push_back(std::move(item));
}

void EnsureHook() {
    auto& s = S();
    if (s.hook) return;
    s.hook = Engine::AddHook(Phase::Update, "StandInAds", &Tick, 1000);
}

void Finish(bool) {
    auto& s = S();
    if (!s.screen) return;
    // Taken out of the state first, so Showing is already false for the close handlers and a
    // repeated Finish returns early. The close event comes last, when time scale and pause are
    // restored.
    auto screen = std::move(s.screen);
    if (Object* cover = screen->cover.Get()) Object::Destroy(*cover);
    Time::SetTimeScale(screen->timeScale);
    Engine::NotifyPause(false);
    screen->ad->OnAdClosed.Raise();
}
} // namespace

void StandInAds::Configure(StandInAdOptions options) { S().options = options; }

const StandInAdOptions& StandInAds::Options() { return S().options; }

bool StandInAds::Showing() { return S().screen != nullptr; }

void StandInAds::After(double seconds, std::function<void()> work) {
    EnsureHook();
    // At least one frame later, even for no delay.
    S().queue.push_back({Now() + std::max(seconds, 1e-9), std::move(work)});
}

void StandInAds::Reset() {
    auto& s = S();
    if (s.hook) Engine::RemoveHook(s.hook);
    // Zero lets EnsureHook add the hook again on the next use.
    s.hook = 0;
    s.queue.clear();
    s.screen.reset();
}

void StandInAds::CloseShownAd() { Finish(S().screen && S().screen->earned); }

void StandInAds::Present(std::shared_ptr<StandInAd> ad) {
    auto& s = S();
    EnsureHook();
    auto screen = std::make_unique<Screen>();
    screen->ad = ad;
    screen->started = Now();
    // Must be read before the scale is set to 0 below, as Finish restores this value: a game
    // running at 2 comes back at 2.
    screen->timeScale = Time::TimeScale();
    const char* path = ad->kind == StandInAdKind::Rewarded ? "Configs/Services/StandInRewarded"
                                                           : "Configs/Services/StandInInterstitial";
    // If the prefab cannot be created the ad still runs, only with nothing to see, and Tick ends
    // it.
    if (Object* cover = Resources::Instantiate(path)) {
        cover->KeepAcrossLoads();
        screen->cover = Ref<Object>(cover);
        if (Object* c = cover->FindChild("Panel/Countdown")) screen->countdown = Ref<Text>(c->Get<Text>());
        if (Object* close = cover->FindChild("Panel/CloseAd"))
            if (auto* button = close->Get<Button>())
                button->onClick.Subscribe(cover, [] { StandInAds::CloseShownAd(); });
    }
    s.screen = std::move(screen);
    Time::SetTimeScale(0);
    Engine::NotifyPause(true);
    ad->OnAdOpening.Raise();
}

void StandInAd::LoadAd() {
    // The scheduled work shares ownership, so the ad lives until its answer is raised even if the
    // caller lets go of it.
    auto self = shared_from_this();
    StandInAds::After(StandInAds::Options().loadSeconds, [self] {
        // The mode is read when the load ends, so a Configure call made meanwhile still decides
        // the outcome.
        if (StandInAds::Options().mode == StandInAdMode::NoFill) return self->OnAdFailedToLoad.Raise("No fill.");
        self->loaded = true;
        self->OnAdLoaded.Raise();
    });
}

void StandInAd::Show() {
    auto self = shared_from_this();
    // This failure leaves the flags as they were: a loaded ad refused because another is on screen
    // can be shown later.
    if (!loaded || shown || StandInAds::Showing()) {
        StandInAds::After(0, [self] { self->OnAdFailedToShow.Raise("The ad is not ready to be shown."); });
        return;
    }
    // Spent from here on, even if the show fails below; a new ad object is needed for another try.
    shown = true;
    loaded = false;
    if (StandInAds::Options().mode == StandInAdMode::Fail) {
        StandInAds::After(0, [self] { self->OnAdFailedToShow.Raise("Internal error while showing the ad."); });
        return;
    }
    StandInAds::After(0, [self] { StandInAds::Present(self); });
}

void StandInBanner::LoadAd() {
    StandInAds::After(StandInAds::Options().loadSeconds, [this] {
        if (StandInAds::Options().mode == StandInAdMode::NoFill) OnAdFailedToLoad.Raise("No fill.");
    });
}

} // namespace bm
