/*
 * Pure calculations on spawn areas and map borders. AvailablePath first asks
 * PositionRelativeToBoundaries which side the flee point lies beyond, then picks a single axis to
 * step along, based on the larger gap and the room left on the map.
 */
#include "arena/map/LevelLayout.h"

#include <algorithm>
#include <cmath>

namespace bm {

void AssignFollowerQuotas(std::vector<FollowersSpawnerPosition>& areas, int totalFollowersCount) {
    int sum = 0;
    for (auto& a : areas) sum += std::max(0, a.percentage);
    for (auto& a : areas) {
        float share = sum > 0 ? static_cast<float>(std::max(0, a.percentage)) / static_cast<float>(sum)
                              : 1.f / static_cast<float>(areas.size());
        // Rounding up can exceed the total: three equal shares of 10 followers get 4 each, 12 in
        // all.
        a.maxFollowersCount = static_cast<int>(std::ceil(share * static_cast<float>(totalFollowersCount)));
        a.currentFollowersCount = 0;
    }
}

std::vector<FollowersSpawnerPosition> SortedByPercentage(const std::vector<FollowersSpawnerPosition>& areas) {
    auto out = areas;
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.percentage > y.percentage; });
    return out;
}

Vec3 PositionRelativeToBoundaries(const MapBounds& b, Vec3 p) {
    float sx = p.x < b.b0.x ? 1.f : p.x > b.b1.x ? -1.f : 0.f;
    float sz = p.z > b.b1.z ? 1.f : p.z < b.b2.z ? -1.f : 0.f;
    return {sx, 0, sz};
}

Vec3 AvailablePath(const MapBounds& b, Vec3 t, Vec3 n) {
    Vec3 rel = PositionRelativeToBoundaries(b, t);
    if (rel.x == 0 && rel.z == 0) return t;
    Vec3 diff = t - n;
    // This is the squared distance, height included, and it serves as the step length: a flee
    // point 2 units away gives a step of 4.
    float D = glm::dot(diff, diff);
    float AX = std::abs(t.x - n.x), AZ = std::abs(t.z - n.z);
    // Each flag tells whether a full step in that direction still ends inside the border.
    bool up = n.z + D<b.b0.z, down = n.z - D> b.b2.z;
    bool right = n.x + D<b.b1.x, left = n.x - D> b.b0.x;
    float sx = 0, sz = 0;
    if (rel.z == 0) { // beyond a side in x only
        // With a map from -10 to 10 on both axes, a bot at (9, 0, 0) and a flee point at (11, 0,
        // 1), D is 5 and the x gap is larger, so the bot slides along z to (9, 0, 5).
        if (AX > AZ) {
            if (t.z < n.z)
                sz = down ? -D : D;
            else
                sz = up ? D : -D;
        } else if (t.z < n.z) {
            if (down)
                sz = -D;
            else
                sx = -rel.x * D;
        } else {
            if (up)
                sz = D;
            else
                sx = -rel.x * D;
        }
    } else if (rel.x == 0) { // beyond a side in z only
        if (AZ > AX) {
            if (t.x < n.x)
                sx = left ? -D : D;
            else
                sx = right ? D : -D;
        } else if (t.x < n.x) {
            if (left)
                sx = -D;
            else
                sz = -rel.z * D;
        } else {
            if (right)
                sx = D;
            else
                sz = -rel.z * D;
        }
    } else if (AZ > AX) {
        sx = -rel.x * D;
    } else {
        sz = -rel.z * D;
    }
    return n + Vec3(sx, 0, sz);
}

int GiftBoxCount(int circles) { return std::min(5, (std::max(0, circles) + 1) / 2); }

} // namespace bm
