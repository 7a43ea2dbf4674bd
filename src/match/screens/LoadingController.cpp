/*
 * Runs two clocks of the same length side by side, a linear tween for the bar and a counter
 * stepped in Update; the counter alone decides when to leave.
 */
#include "match/screens/LoadingController.h"

#include "engine/scene/Time.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/Navigation.h"
#include "foundation/kit/ScreenKit.h"

namespace bm {

void LoadingController::Start() {
    screen::CoverHide();
    counter = screen::LoadingCounter{delayLoading};
    if (Slider* bar = progressBar.Get()) {
        bar->SetValue(0, false);
        WidgetTweens::Value(*bar, 1, delayLoading).SetEase(Ease::Linear);
    }
}

void LoadingController::Update() {
    if (!counter.Step(Time::Delta())) return;
    Navigation::ToGame();
}

} // namespace bm
