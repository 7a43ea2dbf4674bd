#pragma once
// The missions' counting in a match scene: it listens to what the arena and
// the mode flows raise while its scene is loaded, and to nothing after. A
// match counts as Classic only when its flow is the Classic flow. The hooks
// never save.
#include "engine/core/Event.h"
#include "foundation/core/Singleton.h"

namespace bm {

class MissionManager : public SceneSingleton<MissionManager> {
public:
    /// Subscribes the registered instance; a second one logs and stays deaf.
    void Awake() override;
    void OnDestroy() override;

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

private:
    void Unsubscribe();

    EventToken gained, stolen, eliminated, toppled, corners, played, finished;
};

} // namespace bm
