#pragma once
// The crowd solver: small upright bodies locked to the ground (followers,
// avatars, walkers) are circles on a uniform grid. Each step moves them on,
// sorts them into cells, parts the pairs that overlap (each cell meets itself
// and four neighbours, so every pair comes once, in cell order) and pushes
// them out of every other collider, sharing the push with a moving body of
// the general solver. The order of that work decides pushes and captures, so
// it follows the order the bodies were made in, and runs repeat exactly.
#include "engine/core/Math.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/CrowdTag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bm::physics {

class BodyRegistry;
class BulletAdapter;
class Contacts;

class CrowdSolver {
public:
    /// The body joins or leaves the grid. Joining, its pose and velocity move
    /// into the solver's arrays at a member index it keeps while it stays;
    /// leaving, they go back to its record and its component.
    void Add(BodyState& b);
    void Remove(BodyState& b);
    /// Something moved or changed shape outside a step: the cells are stale.
    void Invalidate() { gridStamp++; }
    /// Takes a grid body's circle from its first collider.
    void Reshape(BodyState& b);
    /// The same when its transform was scaled (by a version the world did not write).
    void Refit(BodyState& b, uint64_t version);

    // A member's values, by its index.
    Vec3& Pos(uint32_t m) { return pos[m]; }
    Vec3 Pos(uint32_t m) const { return pos[m]; }
    Vec3& PrevPos(uint32_t m) { return prevPos[m]; }
    Vec3 PrevPos(uint32_t m) const { return prevPos[m]; }
    Vec3& Velocity(uint32_t m) { return vel[m]; }
    Vec3 Velocity(uint32_t m) const { return vel[m]; }
    CrowdTag& Tag(uint32_t m) { return tags[m]; }
    CrowdTag Tag(uint32_t m) const { return tags[m]; }
    /// Out of what it leans on, as of the last step (see CrowdMember).
    Vec2 Lean(uint32_t m) const { return lean[m]; }

    /// How far (metres) from a solid collider's side a body still counts as
    /// leaning on it. A body pushed out of a shape stands exactly at its
    /// radius from it, so without a margin it would lean one step and stand
    /// clear the next.
    static constexpr float LeanMargin = 0.02f;

    /// Every grid body and its tag, in the order they joined the grid.
    void Members(std::vector<CrowdMember>& out) const;

    /// One step of every grid body: moves, circle contacts, then contacts
    /// with the registry's other colliders.
    void Step(float seconds, BodyRegistry& registry, BulletAdapter& general, Contacts& contacts);
    /// Sorts the bodies into cells again if anything moved since the last time.
    void Ensure();

    /// Calls fn(collider) for the first collider of every grid body in cells
    /// that come within `radius` of `centre`, and a little more: the caller
    /// tests the shapes.
    template <typename Fn>
    void ForEachNear(Vec3 centre, float radius, Fn&& fn) const {
        float reach = radius + std::max(cellSize, gridMaxR);
        // A crowd's query meets hundreds of bodies whose colliders and objects
        // lie all over the heap, and the caller's test reads both: each is
        // asked for a few bodies ahead, so that the memory comes in while
        // the bodies before it are tested.
        constexpr ptrdiff_t Ahead = 6;
        ForCellsNear({centre.x, centre.z}, reach, [&](const int* begin, const int* end) {
            for (const int* k = begin; k < std::min(end, begin + Ahead); k++) Fetch(*k);
            for (const int* k = begin; k < end; k++) {
                if (end - k > Ahead) Fetch(k[Ahead]);
                if (Collider* c = itemCollider[static_cast<size_t>(*k)]) fn(c);
            }
        });
    }
    /// The first collider of every grid body (null for one without), in body order.
    const std::vector<Collider*>& Colliders() const { return itemCollider; }

private:
    // Flat copies of the grid bodies for the contact pass, in body order.
    enum ItemFlags : uint8_t { HasShape = 1, IsTrigger = 2, IsSolid = 4, IsKinematic = 8 };
    struct Item {
        float x, z, r, w; // position, radius, share of a push (0 for kinematic)
        int layer;
        uint8_t flags;
    };
    void SizeItems(); // every item array as long as the body list
    void FillItems();
    void FillItem(size_t i);
    void Build();
    void PairCircles(Contacts& contacts);
    void PushOutOfObstacles(BodyRegistry& registry, BulletAdapter& general, Contacts& contacts);
    int CellX(float x) const { return std::clamp(static_cast<int>((x - gridMin.x) / cellSize), 0, gridW - 1); }
    int CellY(float z) const { return std::clamp(static_cast<int>((z - gridMin.y) / cellSize), 0, gridH - 1); }

    /// Calls fn(index) for grid bodies in cells meeting the box [lo, hi] (x, z).
    template <typename Fn>
    void ForCells(Vec2 lo, Vec2 hi, Fn&& fn) const {
        ForSlots(lo, hi, [&](size_t k) { fn(cellItems[k]); });
    }

    /// Calls fn(begin, end) over the indices of the grid bodies in cells that
    /// come within `reach` of `centre` (x, z), a row of cells at a time: a disc
    /// of cells rather than the square around it, so a wide query does not
    /// walk the corners. Edge rows and columns also hold the bodies that lie
    /// beyond the grid, and count as reaching out.
    template <typename Fn>
    void ForCellsNear(Vec2 centre, float reach, Fn&& fn) const {
        if (items.empty() || gridW == 0) return;
        int y0 = CellY(centre.y - reach), y1 = CellY(centre.y + reach);
        for (int y = y0; y <= y1; y++) {
            float top = y == 0 ? -1e30f : gridMin.y + static_cast<float>(y) * cellSize;
            float bottom = y == gridH - 1 ? 1e30f : gridMin.y + static_cast<float>(y + 1) * cellSize;
            float dz = centre.y < top ? top - centre.y : (centre.y > bottom ? centre.y - bottom : 0.f);
            if (dz > reach) continue;
            // A cell of this row meets the disc when its x span meets [x - half, x + half].
            float half = std::sqrt(reach * reach - dz * dz);
            int x0 = CellX(centre.x - half), x1 = CellX(centre.x + half);
            const auto [from, to] = RowSlots(y, x0, x1);
            if (from < to) fn(cellItems.data() + from, cellItems.data() + to);
        }
    }

    /// Asks for the memory a query's test of a grid body reads: its first
    /// collider and its object's transform and layer. A hint, nothing more.
    void Fetch(int j) const {
        const size_t i = static_cast<size_t>(j);
        Prefetch(itemCollider[i], 128);
        Prefetch(itemPose[i], PoseBytes);
    }

    /// The sorted slots of the bodies in cells x0..x1 of row y.
    std::pair<size_t, size_t> RowSlots(int y, int x0, int x1) const {
        const auto first = slotCell.begin() + rowStart[static_cast<size_t>(y)];
        const auto last = slotCell.begin() + rowStart[static_cast<size_t>(y) + 1];
        const auto from = x0 == 0 ? first : std::lower_bound(first, last, y * gridW + x0);
        const auto to = x1 == gridW - 1 ? last : std::upper_bound(from, last, y * gridW + x1);
        return {static_cast<size_t>(from - slotCell.begin()), static_cast<size_t>(to - slotCell.begin())};
    }

    /// Like ForCells, with the body's place in cell order rather than its index.
    template <typename Fn>
    void ForSlots(Vec2 lo, Vec2 hi, Fn&& fn) const {
        if (items.empty() || gridW == 0) return;
        int x0 = CellX(lo.x), x1 = CellX(hi.x), y0 = CellY(lo.y), y1 = CellY(hi.y);
        for (int y = y0; y <= y1; y++) {
            const auto [from, to] = RowSlots(y, x0, x1);
            for (size_t k = from; k < to; k++) fn(k);
        }
    }

    // How far (metres) past a shape's heights the obstacle pass still
    // measures a body against it.
    static constexpr float VerticalMargin = 1e-3f;

    std::vector<BodyState*> bodies; // on the grid, in the order they joined it
    // Each member's values, by member index. A leaving body's index is given
    // to the next to join; the passes walk the bodies in joining order, so
    // which index a body holds never changes what a step does.
    std::vector<Vec3> pos, prevPos, vel;
    std::vector<float> radius, height; // the circle, and its centre above the body's origin
    std::vector<CrowdTag> tags;        // the game's numbers, which the solver only keeps
    std::vector<Vec2> lean;            // out of what each leans on, summed over the last step's obstacles
    std::vector<uint32_t> freeMembers;
    std::vector<Item> items;
    std::vector<Vec2> itemVel;
    // The height of each item's circle (its position's and the centre's
    // above it), beside the item: the obstacle pass reads it for every body
    // an obstacle's box holds, and would otherwise reach each body's record.
    std::vector<float> itemY;
    // Each grid body's first collider (null without one), beside its item: a
    // query walking cells reads this flat list, not every body's record.
    std::vector<Collider*> itemCollider;
    // Where that collider's object keeps its transform, and the layer after
    // it, for Fetch; PoseBytes is how far that reaches.
    std::vector<const void*> itemPose;
    static const size_t PoseBytes;
    std::vector<uint32_t> itemMember; // each item's member index, for writing the step's results back
    std::vector<Item> sorted;         // the items in cell order, for the pair pass
    std::vector<Vec2> sortedVel;
    std::vector<int> cellOf; // each item's cell, while the bodies are sorted
    std::vector<float> radii;
    std::vector<size_t> big; // sorted slots of bodies wider than half a cell
    // The sorted slots of the small bodies the pair pass takes, and each run
    // of them that shares a cell (begin and end in `pairing`), in cell order.
    struct Run {
        int cell;
        uint32_t begin, end;
    };
    std::vector<uint32_t> pairing;
    std::vector<Run> runs;
    float gridMaxR = 0.05f;
    float cellSize = 1;
    Vec2 gridMin{0};
    int gridW = 0, gridH = 0;
    std::vector<int> cellItems;     // the bodies' indices in cell order
    std::vector<int> spareItems;    // the radix sort's other half
    std::vector<int> slotCell;      // the cell of each of those slots
    std::vector<uint32_t> rowStart; // the first slot of each row of cells, and the count after the last
    uint64_t gridStamp = 1, builtStamp = 0;
};

} // namespace bm::physics
