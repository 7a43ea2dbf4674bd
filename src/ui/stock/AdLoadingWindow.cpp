/*
 * Runs one rewarded request as a chain of attempts: OnShown starts the first, each result goes
 * through Handle, and Handle either starts the next after a delay or calls Answer, which hides the
 * window and resolves the result. The adInFlight flag decides who answers when the window is
 * hidden early: the pending ad's result if there is one, otherwise OnHidden.
 */
#include "ui/stock/AdLoadingWindow.h"

#include "framework/app/App.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/util/UnscaledWait.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

void AdLoadingWindow::OnShown() {
    attemptsCounter = Arguments().attemptsCount;
    answeredThisShow = false;
    StartAttempt(0);
}

void AdLoadingWindow::OnHidden() {
    // Hidden while waiting between attempts: nobody would ever hear otherwise.
    // A request that came while the window went away after its answer is not
    // this show's: the show queued behind this hide serves it.
    if (!answeredThisShow && !adInFlight && WaitingForAnswer()) Resolve(false);
}

void AdLoadingWindow::StartAttempt(float delay) { StartRoutine(Attempt(delay)); }

Routine AdLoadingWindow::Attempt(float delay) {
    co_await WaitUnscaled(delay);
    IAdsManager* ads = Arguments().adsManager;
    // A missing manager counts as a failed attempt, so it goes through the same retries.
    if (!ads) {
        Handle(RewardedShowResult::Error);
        co_return;
    }
    // Raised before the request, so that a result delivered at once still finds it set and clears
    // it.
    adInFlight = true;
    Ref<AdLoadingWindow> self = this;
    auto shown = ads->ShowRewarded(Arguments().placementId);
    shown->Done([self](const RewardedShowResult& r) {
        if (auto* w = self.Get()) {
            w->adInFlight = false;
            w->Handle(r);
        }
    });
    shown->Catch([self](const Exception&) {
        if (auto* w = self.Get()) {
            w->adInFlight = false;
            w->Handle(RewardedShowResult::Error);
        }
    });
}

void AdLoadingWindow::Handle(RewardedShowResult result) {
    if (Resolved()) return;
    // Once the window is hidden there are no retries: whatever the ad reports becomes the answer.
    if (result == RewardedShowResult::Success || result == RewardedShowResult::Canceled || !IsShown()) {
        Answer(result == RewardedShowResult::Success);
        return;
    }
    attemptsCounter--;
    // The count is of retries after the first try: 5 allows six attempts, and the sixth failure
    // brings it to -1.
    if (attemptsCounter >= 0) {
        StartAttempt(Arguments().delayBetweenAttempts);
        return;
    }
    Answer(false, true);
}

void AdLoadingWindow::Answer(bool watched, bool withError) {
    Hide();
    if (withError)
        if (WindowsManager* m = Manager()) m->Show<PopUpWindow>(std::string("generic_error"));
    // Set before Resolve, whose listeners may ask for the window again.
    answeredThisShow = true;
    Resolve(watched);
}

} // namespace bm
