#pragma once
// The loading screen, scene "Loading": lets the cover go, fills its bar over a
// fixed delay and then hands over to the menu, which loads the match. It loads
// nothing itself, and hands over exactly once.
#include "engine/widgets/Slider.h"
#include "match/screens/ScreenRules.h"

namespace bm {

class LoadingController : public Component {
public:
    Ref<Slider> progressBar;
    float delayLoading = 5;

    void Start() override;
    void Update() override;
    bool IsDoneLoading() const { return counter.done; }

    static void Describe(Fields<LoadingController>& f) {
        f.Inherit<Component>();
        f("progressBar", &LoadingController::progressBar)("delayLoading", &LoadingController::delayLoading);
    }

private:
    screen::LoadingCounter counter;
};

} // namespace bm
