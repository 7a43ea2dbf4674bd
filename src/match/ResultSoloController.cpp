#include "match/ResultSoloController.h"

#include "arena/GameController.h"
#include "foundation/app/UserData.h"
#include "match/FlowHud.h"

namespace bm {

void ResultSoloController::Initialize() {
    if (CanvasGroup* g = panel.Get()) {
        g->alpha = 0;
        g->blocksRaycasts = false;
        g->interactable = false;
    }
}

void ResultSoloController::InitializeUserInterface(int followers, float progress, int exp, int gold,
                                                   const std::vector<int>&) {
    experience = exp;
    coins = gold;
    if (textFollowers) textFollowers->text = Grouped(followers);
    if (textCoins) textCoins->text = "+" + Grouped(coins);
    if (textExperience) textExperience->text = "+" + Grouped(experience);
    if (slider) slider->SetValue(progress, false);
}

void ResultSoloController::ShowUserInterface(const std::vector<Ref<Object>>& list) {
    instantiated = list;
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

void ResultSoloController::Continue() {
    for (auto& o : instantiated)
        if (o) Object::Destroy(*o);
    instantiated.clear();
    if (!GameController::gameMap.empty()) SceneManager::Unload(GameController::gameMap);
    SceneManager::Unload("Game");
    SceneManager::Unload("ResultSolo");
    if (SceneManager::CanLoad("Menu")) SceneManager::Load("Menu", LoadMode::Additive);
}

} // namespace bm
