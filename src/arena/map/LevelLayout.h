#pragma once
// The arithmetic of a map's authored layout: follower quotas per spawn area,
// the areas by share, the side of the map border a point lies beyond, and the
// flee step that replaces a flee point outside the map. The map's controller
// holds the data; these rules need no scene.
#include "engine/core/Fields.h"

#include <vector>

namespace bm {

/// A follower spawn rectangle: width along x, height along z.
struct FollowersSpawnerPosition {
    Vec3 center{0};
    float width = 0;
    float height = 0;
    int percentage = 0;
    int maxFollowersCount = 0;
    int currentFollowersCount = 0;
    static void Describe(Fields<FollowersSpawnerPosition>& f) {
        f("center", &FollowersSpawnerPosition::center)("width", &FollowersSpawnerPosition::width);
        f("height", &FollowersSpawnerPosition::height)("percentage", &FollowersSpawnerPosition::percentage);
        f("maxFollowersCount", &FollowersSpawnerPosition::maxFollowersCount);
        f("currentFollowersCount", &FollowersSpawnerPosition::currentFollowersCount);
    }
};

/// An avatar spawn circle.
struct PlayerSpawnerPosition {
    Vec3 center{0};
    float radius = 0;
    static void Describe(Fields<PlayerSpawnerPosition>& f) {
        f("center", &PlayerSpawnerPosition::center)("radius", &PlayerSpawnerPosition::radius);
    }
};

/// A gift-box spawn circle.
struct ChestSpawnerPosition {
    Vec3 center{0};
    float radius = 0;
    static void Describe(Fields<ChestSpawnerPosition>& f) {
        f("center", &ChestSpawnerPosition::center)("radius", &ChestSpawnerPosition::radius);
    }
};

/// Quotas for a match: each area gets ceil(share / sum x total), so the quotas
/// add up to at least the total; current counts go back to 0. With no positive
/// share sum the total is split evenly instead.
void AssignFollowerQuotas(std::vector<FollowersSpawnerPosition>& areas, int totalFollowersCount);

/// The areas ordered by share, largest first; equal shares keep their order.
std::vector<FollowersSpawnerPosition> SortedByPercentage(const std::vector<FollowersSpawnerPosition>& areas);

/// The map border as three corners: (low x, high z), (high x, high z), (high x, low z).
struct MapBounds {
    Vec3 b0{0}, b1{0}, b2{0};
};

/// (sx, 0, sz): sx = +1 left of the map, -1 right of it; sz = +1 beyond the
/// top, -1 below the bottom; 0 inside. The two axes have opposite senses.
Vec3 PositionRelativeToBoundaries(const MapBounds& b, Vec3 p);

/// The flee step: t itself when it lies inside the map, else a point next to
/// the bot along one axis, the step being the squared distance between them.
Vec3 AvailablePath(const MapBounds& b, Vec3 target, Vec3 npc);

/// How many gift boxes n gift-box circles give when each box takes a circle
/// at random and drops it from the pool over five passes: min(5, ceil(n / 2)).
int GiftBoxCount(int circles);

} // namespace bm
