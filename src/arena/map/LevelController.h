#pragma once
// The per-scene controller of a map: where followers, avatars and gift boxes
// may appear, the markers that show those areas while the map is authored, and
// the map's border corners. The match set-up asks it once for the follower
// quotas and works on copies of its lists; the bots use its flee step.
#include "arena/map/LevelLayout.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

/// Markers of the authored areas; at run time they are only hidden.
struct PlayerSpawnpoint : Component {
    float radius = 0;
    float LocalScaleRadius() const { return GetTransform().LocalScale().x; }
    float ConvertedRadius() const { return LocalScaleRadius() / 2; }
    static void Describe(Fields<PlayerSpawnpoint>& f) {
        f.Inherit<Component>();
        f("radius", &PlayerSpawnpoint::radius);
    }
};
struct FollowerSpawnpoint : Component {
    bool customPercentage = false;
    int percentage = 0;
    int FinalPercentage() const;
    static void Describe(Fields<FollowerSpawnpoint>& f) {
        f.Inherit<Component>();
        f("customPercentage", &FollowerSpawnpoint::customPercentage)("percentage", &FollowerSpawnpoint::percentage);
    }
};
struct ChestSpawnpoint : Component {
    float radius = 0;
    float LocalScaleRadius() const { return GetTransform().LocalScale().x; }
    float ConvertedRadius() const { return LocalScaleRadius() / 2; }
    static void Describe(Fields<ChestSpawnpoint>& f) {
        f.Inherit<Component>();
        f("radius", &ChestSpawnpoint::radius);
    }
};

class LevelController : public SceneSingleton<LevelController> {
public:
    std::vector<FollowersSpawnerPosition> followersSpawnerPosition;
    std::vector<PlayerSpawnerPosition> playersSpawnerPosition;
    std::vector<ChestSpawnerPosition> chestsSpawnerPosition;
    std::vector<Ref<FollowerSpawnpoint>> followerSpawnpoint;
    std::vector<Ref<PlayerSpawnpoint>> playerSpawnpoint;
    std::vector<Ref<ChestSpawnpoint>> chestSpawnpoint;
    std::vector<Vec3> boundaries;
    std::vector<Ref<Object>> boundaryObjects; // (low x, high z), (high x, high z), (high x, low z), ...

    /// Once per match: quotas for the total, the border corners, markers hidden.
    void InitializeLevel(int totalFollowersCount);
    std::vector<FollowersSpawnerPosition> GetFollowersSpawnerPositionSortedPercentage() const {
        return SortedByPercentage(followersSpawnerPosition);
    }
    Vec3 GetPositionRelativeToBoundaries(Vec3 point) const { return PositionRelativeToBoundaries(Bounds(), point); }
    Vec3 AvailablePath(Vec3 targetPosition, Vec3 npcPosition) const {
        return bm::AvailablePath(Bounds(), targetPosition, npcPosition);
    }
    /// The first three corners; a map with fewer has no border to flee from.
    MapBounds Bounds() const;
    /// Empty when the authored layout keeps the limits the match set-up relies on.
    std::string CheckLayout(int totalPlayers) const;

    static void Describe(Fields<LevelController>& f) {
        f.Inherit<Component>();
        f("followersSpawnerPosition", &LevelController::followersSpawnerPosition);
        f("playersSpawnerPosition", &LevelController::playersSpawnerPosition);
        f("chestsSpawnerPosition", &LevelController::chestsSpawnerPosition);
        f("followerSpawnpoint", &LevelController::followerSpawnpoint);
        f("playerSpawnpoint", &LevelController::playerSpawnpoint);
        f("chestSpawnpoint", &LevelController::chestSpawnpoint);
        f("boundaryObjects", &LevelController::boundaryObjects);
    }
};

} // namespace bm
