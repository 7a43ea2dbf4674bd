#pragma once
// The bodies and colliders of one physics world. Components report here when
// they are switched on or off or go; the registry works out lazily, before
// the next step or query, which body each collider moves with, and asks the
// solvers to build what changed, always in the order things were made in, so
// that a run repeats exactly.
#include "engine/physics/BodyState.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bm::physics {

class BodyRegistry {
public:
    /// What the registry needs of the solvers when shapes change hands.
    class Builder {
    public:
        virtual ~Builder() = default;
        /// The collider has no body: give it an object of its own.
        virtual void MakeStatic(Collider& c, ColliderEntry& e) = 0;
        virtual void DropStatic(ColliderEntry& e) = 0;
        /// The body's colliders changed: build its shape again.
        virtual void Rebuild(BodyState& b) = 0;
        /// The body is going: forget every part of it.
        virtual void DropBody(BodyState& b) = 0;
        /// Code put the body somewhere at once.
        virtual void Placed(BodyState& b) = 0;
    };
    explicit BodyRegistry(Builder& builder) : builder(builder) {}
    BodyRegistry(const BodyRegistry&) = delete;
    BodyRegistry& operator=(const BodyRegistry&) = delete;

    // Notices from the components.
    void ColliderSwitched(Collider& c);
    void ColliderGone(Collider& c);
    void BodySwitched(Rigidbody& rb, bool on);
    void BodyGone(Rigidbody& rb);

    /// A body of this registry was teleported.
    void Placed(BodyState& b) { builder.Placed(b); }
    /// Hands colliders to their bodies and builds every shape that changed.
    void Flush();
    /// Builds everything afresh on the next flush.
    void RebuildAll() { rebuildAll = true; }
    void MarkShapeDirty(BodyState& b);
    /// Every body and static object goes; the components are told they have none.
    void DropAll();

    /// Bodies in the order they were made.
    const std::vector<std::unique_ptr<BodyState>>& Bodies() const { return bodies; }
    const ColliderEntry* Find(const Collider* c) const;
    /// Colliders not solved on the grid (statics and general bodies') by age,
    /// and the statics' entries among them in the same order.
    const std::vector<Collider*>& Obstacles();
    const std::vector<ColliderEntry*>& Statics();
    /// The set of obstacles changed (a body moved to or from the grid).
    void ObstaclesChanged() { obstacleStamp++; }
    /// Enabled colliders without a moving body, by age.
    std::vector<Collider*> StaticColliders();

private:
    void Assign(Collider& c);
    void Unassign(std::unordered_map<Collider*, ColliderEntry>::iterator it);
    void RefreshObstacles();
    static bool OnGrid(const ColliderEntry& e) { return e.body && e.body->grid; }

    Builder& builder;
    std::unordered_set<Collider*> enabledColliders;
    std::unordered_map<Collider*, ColliderEntry> entries;
    std::unordered_set<Collider*> pending;
    std::vector<std::unique_ptr<BodyState>> bodies;
    // The bodies whose shapes wait to be built, so that a flush, which every
    // query makes, need not look at all of them.
    std::vector<BodyState*> dirtyBodies;
    uint64_t bodiesMade = 0;
    bool rebuildAll = false;
    std::vector<Collider*> obstacles;
    std::vector<ColliderEntry*> statics;
    uint64_t obstacleStamp = 0, obstaclesBuilt = ~0ull;
};

} // namespace bm::physics
