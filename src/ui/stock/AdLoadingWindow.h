#pragma once
// Shows a rewarded ad behind a loading window, retrying while no ad is ready.
// It always answers: true when the ad was watched to its reward, false when
// it was cancelled, failed every attempt, or the window was hidden first.
#include "framework/contracts/ServiceModules.h"
#include "ui/windows/Window.h"

namespace bm {

struct AdLoadingArgs {
    std::string placementId;
    float delayBetweenAttempts = 2;
    int attemptsCount = 5;
    IAdsManager* adsManager = nullptr;
};

class AdLoadingWindow : public WindowWithArgsAndResult<AdLoadingArgs, bool> {
public:
    using Args = AdLoadingArgs;
    static void Describe(Fields<AdLoadingWindow>& f) { f.Inherit<Window>(); }

    void OnShown() override;
    void OnHidden() override;
    int AttemptsLeft() const { return attemptsCounter; }

private:
    void StartAttempt(float delay);
    Routine Attempt(float delay);
    void Handle(RewardedShowResult result);
    void Answer(bool watched, bool withError = false);
    int attemptsCounter = 0;
    bool adInFlight = false;
    bool answeredThisShow = false;
};

} // namespace bm
