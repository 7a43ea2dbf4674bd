#pragma once
// A detector's sphere query that takes turns. When more colliders overlap
// than it holds, those it has gone without for longest come first, then the
// nearest, so that over a few calls every overlapping collider turns up: a
// leader's own crowd, which lies inside its radius too, cannot keep strangers
// out of its slots for good.
#include "engine/physics/Physics.h"

#include <span>
#include <vector>

namespace bm {

/// The call each collider was last handed out in, by collider key: open
/// addressing over one array, since a crowd's detector looks up hundreds of
/// them a frame and a node per entry would scatter them over the heap.
class GivenTable {
public:
    /// The call the key was last given in; 0 when it never was.
    uint64_t Find(uint64_t key) const;
    void Set(uint64_t key, uint64_t call);
    size_t Size() const { return used; }
    void Clear();
    /// Forgets the keys last given before `call`.
    void DropGivenBefore(uint64_t call);

private:
    struct Slot {
        uint64_t key = Empty;
        uint64_t call = 0;
    };
    static constexpr uint64_t Empty = ~0ull;
    size_t Home(uint64_t key) const;
    /// Lays the table out again at `capacity`, keeping the keys given at `keepFrom` or later.
    void Rebuild(size_t capacity, uint64_t keepFrom);
    std::vector<Slot> slots; // a power of two long, at most half full
    std::vector<Slot> spare; // the previous array, kept to rebuild into without allocating
    size_t used = 0;
};

class FairOverlap {
public:
    explicit FairOverlap(size_t capacity) : slots(capacity) {}
    size_t Capacity() const { return slots.size(); }
    size_t Count() const { return count; }
    Collider* operator[](size_t i) const { return i < count ? slots[i].Get() : nullptr; }
    std::span<const Ref<Collider>> Results() const { return {slots.data(), count}; }
    /// The colliders touching the sphere, into the slots, by the rule above; returns how many.
    size_t Query(Vec3 center, float radius, uint32_t layerMask = AllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Forgets what it has handed out.
    void Clear() {
        count = 0;
        lastGiven.Clear();
    }

private:
    std::vector<Ref<Collider>> slots;
    size_t count = 0;
    uint64_t calls = 0;
    GivenTable lastGiven; // collider handle -> call it was last given in
};

} // namespace bm
