/*
 * Answers questions about the running match through its mode flow, giving zero or false while
 * there is none, and keeps the clean-up list free of duplicates.
 */
#include "arena/GameController.h"

namespace bm {

int GameController::TotalFollowers() const { return flow ? flow->TotalFollowers() : 0; }
int GameController::TotalPlayers() const { return flow ? flow->TotalPlayers() : 0; }

bool GameController::IsClassicFlow() const {
    GameFlowController* f = flow.Get();
    if (!f) return false;
    const TypeEntry* type = TypeRegistry::Get().Of(*f);
    return type && type->shortName == "ClassicFlowController";
}

void GameController::AddToInstantiatedList(Object* object) {
    if (!object) return;
    handles::Id id = object->HandleId();
    // The generation tells a new object from an older one that had the same index.
    if (!allInstantiatedObjectSet.insert({id.index, id.generation}).second) return;
    allInstantiatedObjects.emplace_back(object);
}

void GameController::OnDestroy() {
    SceneSingleton<GameController>::OnDestroy();
    OnInitialized.Clear();
}

} // namespace bm
