/*
 * Ties the arena's C++ types to the names they are registered under and installs the systems that
 * work on them. One call does it all in sequence: first the registry is filled, then the touch
 * types are added, then the layers are named and the crowd, prop and snowman systems installed. It
 * keeps no state of its own; the results live in the registry and in those systems. The call has
 * to come before any scene or template loads, since that data names layers.
 */
#include "arena/ArenaTypes.h"

#include "arena/ArenaLayers.h"
#include "arena/GameController.h"
#include "arena/avatar/Looks.h"
#include "arena/avatar/Player.h"
#include "arena/bots/NPC.h"
#include "arena/crowd/CrowdSystems.h"
#include "arena/crowd/LevelTable.h"
#include "arena/flow/ChestController.h"
#include "arena/flow/GameFlowController.h"
#include "arena/input/CameraController.h"
#include "arena/map/LevelController.h"
#include "arena/props/ChestComponent.h"
#include "arena/props/Confetti.h"
#include "arena/props/EffectMotion.h"
#include "arena/props/PropSystems.h"
#include "arena/props/Snowman.h"
#include "arena/props/Wanderers.h"

namespace bm {

void RegisterTouchTypes(); // beside the touch controller: widget types stay out of physics code

// Each Add returns the registry, which is what lets the calls chain. The string is the registered
// name and is independent of the C++ name: renaming a class leaves it alone, while editing the
// string changes what a lookup by name finds. A new arena type needs a line of its own here.
void RegisterArenaTypes() {
    TypeRegistry::Get()
        .Add<LevelUpData>("Arena.LevelUpData")
        .Add<LevelTable>("Arena.LevelTable")
        .Add<FollowersSpawnerPosition>("Arena.FollowersSpawnerPosition")
        .Add<PlayerSpawnerPosition>("Arena.PlayerSpawnerPosition")
        .Add<ChestSpawnerPosition>("Arena.ChestSpawnerPosition")
        .Add<GameFlowController>("Arena.GameFlowController")
        .Add<ChestController>("Arena.ChestController")
        .Add<GameController>("Arena.GameController")
        .Add<PlayerSpawnpoint>("Arena.PlayerSpawnpoint")
        .Add<FollowerSpawnpoint>("Arena.FollowerSpawnpoint")
        .Add<ChestSpawnpoint>("Arena.ChestSpawnpoint")
        .Add<LevelController>("Arena.LevelController")
        .Add<FollowerComponent>("Arena.FollowerComponent")
        .Add<FollowerBodyParts>("Arena.FollowerBodyParts")
        .Add<FollowerIdleAnimationComponent>("Arena.FollowerIdleAnimationComponent")
        .Add<FollowerController>("Arena.FollowerController")
        .Add<FollowingPlayerComponent>("Arena.FollowingPlayerComponent")
        .Add<DetectionComponent>("Arena.DetectionComponent")
        .Add<Player>("Arena.Player")
        .Add<CameraOffsetRow>("Arena.CameraOffsetRow")
        .Add<CameraController>("Arena.CameraController")
        .Add<PlayerFaceUpdater>("Arena.PlayerFaceUpdater")
        .Add<PlayerMeshUpdater>("Arena.PlayerMeshUpdater")
        .Add<PlayerRadiusDrawer>("Arena.PlayerRadiusDrawer")
        .Add<ChestComponent>("Arena.ChestComponent")
        .Add<MissionItem>("Arena.MissionItem")
        .Add<Wall>("Arena.Wall")
        .Add<Chair>("Arena.Chair")
        .Add<SleepStart>("Arena.SleepStart")
        .Add<MapCorner>("Arena.MapCorner")
        .Add<MapCornerManager>("Arena.MapCornerManager")
        .Add<Tree>("Arena.Tree")
        .Add<PhysicsHandlerChild>("Arena.PhysicsHandlerChild")
        .Add<SpawnedParticle>("Arena.SpawnedParticle")
        .Add<EffectMotion>("Arena.EffectMotion")
        .Add<Confetti>("Arena.Confetti")
        .Add<Wanderer>("Arena.Wanderer")
        .Add<WandererManager>("Arena.WandererManager")
        .Add<SnowmanComponent>("Arena.SnowmanComponent")
        .Add<NPC>("Arena.NPC")
        .Add<NPCManager>("Arena.NPCManager");
    RegisterTouchTypes();
    // Sets the names and the collision matrix together, so no layer is in use with its default
    // collisions.
    ArenaLayers::Install();
    CrowdSystems::Install();
    PropSystems::Install();
    SnowmanSystem::Install();
}

} // namespace bm
