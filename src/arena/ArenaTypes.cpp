#include "arena/ArenaTypes.h"

#include "arena/crowd/LevelTable.h"
#include "arena/flow/GameFlowController.h"
#include "arena/map/LevelLayout.h"

namespace bm {

void RegisterArenaTypes() {
    TypeRegistry::Get()
        .Add<LevelUpData>("Arena.LevelUpData")
        .Add<LevelTable>("Arena.LevelTable")
        .Add<FollowersSpawnerPosition>("Arena.FollowersSpawnerPosition")
        .Add<PlayerSpawnerPosition>("Arena.PlayerSpawnerPosition")
        .Add<ChestSpawnerPosition>("Arena.ChestSpawnerPosition")
        .Add<GameFlowController>("Arena.GameFlowController");
}

} // namespace bm
