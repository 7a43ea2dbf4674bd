/*
 * Hands out the colliders inside a sphere in turns, and remembers in a hash table when each was
 * last handed out. Query gathers the overlaps, looks up each one's last call, orders them by that
 * and then by distance, fills the slots and writes the current call number back. The table probes
 * linearly from a hashed home slot and grows before it passes half full, so a search always meets
 * an empty slot and ends.
 */
#include "arena/crowd/FairOverlap.h"

#include <algorithm>

namespace bm {

namespace {
struct Candidate {
    Collider* collider;
    float distance;
    uint64_t key;
    uint64_t lastGiven;
};

uint64_t KeyOf(const Collider& c) {
    return (static_cast<uint64_t>(c.HandleId().index) << 32) | c.HandleId().generation;
}
} // namespace

size_t FairOverlap::Query(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers) {
    thread_local std::vector<OverlapHit> hits;
    thread_local std::vector<Candidate> found;
    Physics::OverlapSphereAll(center, radius, hits, mask, triggers);
    found.clear();
    for (const OverlapHit& h : hits) {
        uint64_t key = KeyOf(*h.collider);
        found.push_back({h.collider, h.distance, key, lastGiven.Find(key)});
    }
    // Raised before any Set, so the first call is 1 and 0 stays free to mean never given.
    calls++;
    auto before = [](const Candidate& a, const Candidate& b) {
        // With 10 slots and 25 colliders standing still, call 1 gives the nearest 10, call 2 the
        // next 10, and call 3 the last 5 plus the nearest 5 of call 1.
        if (a.lastGiven != b.lastGiven) return a.lastGiven < b.lastGiven;
        return a.distance != b.distance ? a.distance < b.distance : a.key < b.key;
    };
    // A crowd around the centre can be hundreds strong where the slots are ten.
    if (found.size() > slots.size())
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(slots.size()), found.end(),
                          before);
    else
        std::sort(found.begin(), found.end(), before);
    count = std::min(found.size(), slots.size());
    for (size_t i = 0; i < count; i++) {
        slots[i] = Ref<Collider>(found[i].collider);
        lastGiven.Set(found[i].key, calls);
    }
    for (size_t i = count; i < slots.size(); i++) slots[i].Reset();
    // Forget colliders that have not been near for a long while.
    if (lastGiven.Size() > 4 * (found.size() + slots.size()) + 256 && calls > 600)
        lastGiven.DropGivenBefore(calls - 600);
    return count;
}

size_t GivenTable::Home(uint64_t key) const {
    // The handle's index sits in the high half: mix both halves into the low bits.
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29)) & (slots.size() - 1);
}

uint64_t GivenTable::Find(uint64_t key) const {
    if (slots.empty()) return 0;
    for (size_t i = Home(key);; i = (i + 1) & (slots.size() - 1)) {
        if (slots[i].key == key) return slots[i].call;
        if (slots[i].key == Empty) return 0;
    }
}

void GivenTable::Set(uint64_t key, uint64_t call) {
    if (2 * (used + 1) > slots.size()) Rebuild(std::max<size_t>(64, 2 * slots.size()), 0);
    for (size_t i = Home(key);; i = (i + 1) & (slots.size() - 1)) {
        if (slots[i].key == key) {
            slots[i].call = call;
            return;
        }
        if (slots[i].key == Empty) {
            slots[i] = {key, call};
            used++;
            return;
        }
    }
}

void GivenTable::Clear() {
    slots.clear();
    spare.clear();
    used = 0;
}

// The capacity must hold the kept entries at half full or less, or Set would start another rebuild
// while spare is still being walked.
void GivenTable::Rebuild(size_t capacity, uint64_t keepFrom) {
    spare.swap(slots);
    slots.assign(capacity, Slot{});
    used = 0;
    for (const Slot& s : spare)
        if (s.key != Empty && s.call >= keepFrom) Set(s.key, s.call);
}

// At call 1000 Query passes 400: entries from 400 on stay, and a dropped key reads 0 again, like a
// newcomer.
void GivenTable::DropGivenBefore(uint64_t call) { Rebuild(slots.size(), call); }

} // namespace bm
