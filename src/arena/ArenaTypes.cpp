#include "arena/ArenaTypes.h"

#include "arena/GameController.h"
#include "arena/crowd/LevelTable.h"
#include "arena/flow/GameFlowController.h"
#include "arena/map/LevelController.h"

namespace bm {

void RegisterArenaTypes() {
    TypeRegistry::Get()
        .Add<LevelUpData>("Arena.LevelUpData")
        .Add<LevelTable>("Arena.LevelTable")
        .Add<FollowersSpawnerPosition>("Arena.FollowersSpawnerPosition")
        .Add<PlayerSpawnerPosition>("Arena.PlayerSpawnerPosition")
        .Add<ChestSpawnerPosition>("Arena.ChestSpawnerPosition")
        .Add<GameFlowController>("Arena.GameFlowController")
        .Add<GameController>("Arena.GameController")
        .Add<PlayerSpawnpoint>("Arena.PlayerSpawnpoint")
        .Add<FollowerSpawnpoint>("Arena.FollowerSpawnpoint")
        .Add<ChestSpawnpoint>("Arena.ChestSpawnpoint")
        .Add<LevelController>("Arena.LevelController");
}

} // namespace bm
