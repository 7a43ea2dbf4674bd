#pragma once
// The Solo result screen, scene "ResultSolo": the follower count against the
// reward thresholds, the reward paid into the wallet, and the way back.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

class ResultSoloController : public SceneSingleton<ResultSoloController> {
public:
    Ref<CanvasGroup> panel;
    Ref<Text> textFollowers, textCoins, textExperience;
    Ref<Slider> slider;

    /// Staging: hidden until the match ends.
    void Initialize();
    void InitializeUserInterface(int followers, float progress, int experience, int coins,
                                 const std::vector<int>& thresholds);
    void ShowUserInterface(const std::vector<Ref<Object>>& instantiated);
    void Continue();

    static void Describe(Fields<ResultSoloController>& f) {
        f.Inherit<Component>();
        f("panel", &ResultSoloController::panel)("textFollowers", &ResultSoloController::textFollowers);
        f("textCoins", &ResultSoloController::textCoins)("textExperience", &ResultSoloController::textExperience);
        f("slider", &ResultSoloController::slider);
        f.Op("Continue", &ResultSoloController::Continue);
    }

private:
    int experience = 0, coins = 0;
    bool paid = false;
    std::vector<Ref<Object>> instantiated;
};

} // namespace bm
