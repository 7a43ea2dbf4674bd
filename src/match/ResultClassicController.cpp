#include "match/ResultClassicController.h"

#include "arena/GameController.h"
#include "foundation/app/UserData.h"
#include "foundation/shell/MobileController.h"
#include "match/FlowHud.h"

namespace bm {

void ResultClassicController::InitializeUserInterface() {
    if (CanvasGroup* g = panel.Get()) {
        g->alpha = 0;
        g->blocksRaycasts = false; // staged during play: it must not swallow drags
        g->interactable = false;
    }
}

void ResultClassicController::InitializeUserInterface(int exp, int gold, const std::vector<Ref<Player>>& finalRanking,
                                                      const std::vector<Ref<Object>>& list, bool) {
    experience = exp;
    coins = gold;
    instantiated = list;
    std::optional<size_t> place;
    Player* human = nullptr;
    for (size_t i = 0; i < finalRanking.size(); i++)
        if (Player* p = finalRanking[i].Get(); p && !p->isBot) {
            place = i;
            human = p;
            break;
        }
    bool won = place && *place == 0;
    if (textStatus) textStatus->text = won ? "YOU WIN!" : "YOU LOSE";
    if (textPlace) textPlace->text = place ? "#" + std::to_string(*place + 1) : "-";
    if (textKills) textKills->text = "ELIMINATIONS : " + Grouped(human ? human->killCount : 0);
    if (textCoins) textCoins->text = "+" + Grouped(coins);
    if (textExperience) textExperience->text = "+" + Grouped(experience);
}

void ResultClassicController::ShowUserInterface() {
    if (CanvasGroup* g = panel.Get()) {
        g->alpha = 1;
        g->blocksRaycasts = true;
        g->interactable = true;
    }
    if (!paid) {
        paid = true;
        UserData::AddExperience(experience);
        UserData::AddCoins(coins);
    }
}

void ResultClassicController::Continue() {
    for (auto& o : instantiated)
        if (o) Object::Destroy(*o);
    instantiated.clear();
    std::string map = GameController::gameMap;
    if (!map.empty()) SceneManager::Unload(map);
    SceneManager::Unload("Game");
    SceneManager::Unload("ResultClassic");
    if (SceneManager::CanLoad("Menu")) SceneManager::Load("Menu", LoadMode::Additive);
}

} // namespace bm
