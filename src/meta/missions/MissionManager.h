#pragma once
// The mission hooks of a match scene: the arena, the mode flows and the player
// data call them when something countable happens. A match counts as Classic
// only when its flow is the Classic flow. The hooks never save.
#include "foundation/core/Singleton.h"

namespace bm {

class MissionManager : public SceneSingleton<MissionManager> {
public:
    /// A match has ended (Classic and Solo).
    void PlayGame();
    /// The human finished first (Classic and Stay).
    void PlayerRankFirst();
    /// A Classic or Stay match was completed.
    void PlayerCompletedLevel();
    /// The human eliminated an avatar in Classic.
    void PlayerKill();
    /// The human gained a follower.
    void PlayerGetFollower();
    /// The human took a follower from another avatar.
    void PlayerGetFollowerFromOtherPlayer();
    void PlayerDestroyWall();
    /// The player data reached a higher level; the stored level is still the old one.
    void PlayerLevelUp(int level);
    // Props whose crediting the game does not define yet.
    void PlayerDragChair() {}
    void PlayerHitTree() {}
    void PlayerReachAllMapCorners() {}

    static void Describe(Fields<MissionManager>& f) { f.Inherit<Component>(); }
};

} // namespace bm
