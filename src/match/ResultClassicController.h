#pragma once
// The Classic result screen, scene "ResultClassic": staged hidden when a
// Classic match starts, filled and shown when it ends. It pays the reward
// into the player's wallet and leads back to the menu.
#include "arena/avatar/Player.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

class ResultClassicController : public SceneSingleton<ResultClassicController> {
public:
    Ref<CanvasGroup> panel;
    Ref<Text> textStatus, textPlace, textKills, textCoins, textExperience;

    /// Staging: the screen is hidden until the match ends.
    void InitializeUserInterface();
    void InitializeUserInterface(int experience, int coins, const std::vector<Ref<Player>>& finalRanking,
                                 const std::vector<Ref<Object>>& instantiated, bool showRewardedAds);
    void ShowUserInterface();
    /// Back to the menu: everything the match made is destroyed and its scenes unloaded.
    void Continue();

    static void Describe(Fields<ResultClassicController>& f) {
        f.Inherit<Component>();
        f("panel", &ResultClassicController::panel)("textStatus", &ResultClassicController::textStatus);
        f("textPlace", &ResultClassicController::textPlace)("textKills", &ResultClassicController::textKills);
        f("textCoins", &ResultClassicController::textCoins)("textExperience", &ResultClassicController::textExperience);
        f.Op("Continue", &ResultClassicController::Continue);
    }

private:
    int experience = 0, coins = 0;
    bool paid = false;
    std::vector<Ref<Object>> instantiated;
};

} // namespace bm
