/*
 * Prepares an authored map for a match and reports on its layout. InitializeLevel fills the quotas
 * and the corner positions that Bounds later reads, so border queries made before it see an
 * unlimited plane. CheckLayout reads only authored data and can run earlier.
 */
#include "arena/map/LevelController.h"

#include <cmath>
#include <fmt/format.h>

namespace bm {

int FollowerSpawnpoint::FinalPercentage() const {
    if (customPercentage) return percentage;
    Vec3 s = GetTransform().LocalScale();
    // Without a custom value the share is the marker's ground area, rounded down: a scale of 2.5
    // by 3 gives 7.
    return static_cast<int>(std::floor(s.x * s.z));
}

void LevelController::InitializeLevel(int totalFollowersCount) {
    AssignFollowerQuotas(followersSpawnerPosition, totalFollowersCount);
    // Clearing first keeps a repeated call from appending a second set of corners.
    boundaries.clear();
    for (auto& corner : boundaryObjects)
        if (Object* o = corner.Get()) boundaries.push_back(o->GetTransform().Position());
    for (auto& m : followerSpawnpoint)
        if (auto* c = m.Get()) c->GetObject().SetActive(false);
    for (auto& m : playerSpawnpoint)
        if (auto* c = m.Get()) c->GetObject().SetActive(false);
    for (auto& m : chestSpawnpoint)
        if (auto* c = m.Get()) c->GetObject().SetActive(false);
}

MapBounds LevelController::Bounds() const {
    if (boundaries.size() < 3) {
        // Without corners the whole plane counts as inside.
        const float far = 1e6f;
        return {{-far, 0, far}, {far, 0, far}, {far, 0, -far}};
    }
    return {boundaries[0], boundaries[1], boundaries[2]};
}

std::string LevelController::CheckLayout(int totalPlayers) const {
    if (boundaryObjects.size() < 3) return "a map needs at least three border corners";
    int sum = 0;
    for (auto& a : followersSpawnerPosition) sum += a.percentage;
    if (sum <= 0) return "the follower areas need a positive share sum";
    if (static_cast<int>(playersSpawnerPosition.size()) < totalPlayers)
        return fmt::format("{} avatar circles for {} avatars", playersSpawnerPosition.size(), totalPlayers);
    // An empty string means no problem was found.
    return {};
}

} // namespace bm
