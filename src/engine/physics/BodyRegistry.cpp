/*
 * Keeps track of which enabled colliders move with which body and which stand alone. Switching a
 * component on or off mostly just marks colliders as pending and bodies as dirty; Flush then
 * settles ownership first and has the builder make the bodies' shapes after that, so that a body
 * is built with its final set of colliders. The obstacle lists are cached separately, and a
 * counter that moves when an obstacle comes or goes tells when they are out of date.
 */
#include "engine/physics/BodyRegistry.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

#include <algorithm>

namespace bm::physics {

void BodyRegistry::ColliderSwitched(Collider& c) {
    if (c.IsActiveAndEnabled())
        enabledColliders.insert(&c);
    else
        enabledColliders.erase(&c);
    pending.insert(&c);
}

// Acts at once, not at the next flush, since no pointer to a collider that is going may stay in
// the sets or the map.
void BodyRegistry::ColliderGone(Collider& c) {
    enabledColliders.erase(&c);
    pending.erase(&c);
    if (auto it = entries.find(&c); it != entries.end()) Unassign(it);
}

void BodyRegistry::BodySwitched(Rigidbody& rb, bool on) {
    if (on && !rb.state) {
        auto b = std::make_unique<BodyState>();
        b->rb = &rb;
        b->registry = this;
        b->object = &rb.GetObject();
        b->serial = ++bodiesMade;
        // Listed directly because MarkShapeDirty would return early: shapeDirty starts out true.
        dirtyBodies.push_back(b.get()); // made dirty: its shape is yet to be built
        const Transform& t = rb.GetTransform();
        b->pos = b->prevPos = t.Position();
        b->rot = b->prevRot = t.Rotation();
        b->writtenPos = b->pos;
        b->writtenRot = b->rot;
        b->writtenVersion = t.Version();
        rb.state = b.get();
        bodies.push_back(std::move(b));
        // Only the colliders below it can change hands.
        for (Collider* c : rb.GetObject().GetAllInChildren<Collider>(true))
            if (enabledColliders.count(c)) pending.insert(c);
    } else if (!on && rb.state) {
        BodyGone(rb);
    }
}

void BodyRegistry::BodyGone(Rigidbody& rb) {
    if (!rb.state) return;
    BodyState* b = rb.state;
    // The builder goes first, while the record and its collider list are intact; the record is
    // freed only once no list or entry points to it.
    builder.DropBody(*b);
    std::erase(dirtyBodies, b);
    for (Collider* c : b->colliders) {
        // Cleared so that the coming Unassign does not reach into a freed record.
        if (auto it = entries.find(c); it != entries.end()) it->second.body = nullptr;
        if (enabledColliders.count(c)) pending.insert(c); // static now, or another body's
    }
    std::erase_if(bodies, [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    rb.state = nullptr;
}

void BodyRegistry::MarkShapeDirty(BodyState& b) {
    if (b.shapeDirty) return;
    b.shapeDirty = true;
    dirtyBodies.push_back(&b);
}

void BodyRegistry::Unassign(std::unordered_map<Collider*, ColliderEntry>::iterator it) {
    // A grid body's collider is no obstacle: a follower's switched on and off
    // by the formation every few frames leaves the list as it is.
    if (!OnGrid(it->second)) obstacleStamp++;
    if (it->second.body) {
        std::erase(it->second.body->colliders, it->first);
        MarkShapeDirty(*it->second.body);
    }
    builder.DropStatic(it->second);
    entries.erase(it);
}

void BodyRegistry::Flush() {
    if (rebuildAll) {
        rebuildAll = false;
        dirtyBodies.clear();
        for (auto& b : bodies) b->colliders.clear(), b->shapeDirty = true, dirtyBodies.push_back(b.get());
        pending.clear();
        for (auto& [c, e] : entries) builder.DropStatic(e);
        entries.clear();
        obstacleStamp++;
        std::vector<Collider*> order(enabledColliders.begin(), enabledColliders.end());
        std::sort(order.begin(), order.end(), ByAge);
        for (Collider* c : order) Assign(*c);
    } else if (!pending.empty()) {
        std::vector<Collider*> order(pending.begin(), pending.end());
        std::sort(order.begin(), order.end(), ByAge);
        for (Collider* c : order) {
            // A pending collider is taken off and handed out again even if its owner turns out the
            // same; one switched off is only taken off.
            if (auto it = entries.find(c); it != entries.end()) Unassign(it);
            if (enabledColliders.count(c)) Assign(*c);
        }
        pending.clear();
    }
    // In the order the bodies were made, as a walk over them all would go.
    while (!dirtyBodies.empty()) {
        // Moved out first, so that a body marked during a rebuild lands on a fresh list for the
        // next round and does not disturb this walk.
        std::vector<BodyState*> dirty = std::move(dirtyBodies);
        dirtyBodies.clear();
        std::sort(dirty.begin(), dirty.end(),
                  [](const BodyState* a, const BodyState* b) { return a->serial < b->serial; });
        for (BodyState* b : dirty)
            if (b->shapeDirty) builder.Rebuild(*b);
    }
}

void BodyRegistry::Assign(Collider& c) {
    ColliderEntry& e = entries[&c];
    Rigidbody* rb = c.AttachedBody();
    // A switched-off body has no record, so its collider is treated as a static.
    if (rb && rb->state) {
        e.body = rb->state;
        if (!OnGrid(e)) obstacleStamp++;
        e.body->colliders.push_back(&c);
        MarkShapeDirty(*e.body);
        return;
    }
    obstacleStamp++;
    builder.MakeStatic(c, e);
}

void BodyRegistry::DropAll() {
    for (auto& [c, e] : entries) builder.DropStatic(e);
    entries.clear();
    for (auto& b : bodies) {
        builder.DropBody(*b);
        // BodySwitched tests this pointer, so a body switched on later gets a new record.
        b->rb->state = nullptr;
    }
    bodies.clear();
    dirtyBodies.clear();
    pending.clear();
    enabledColliders.clear();
    obstacles.clear();
    statics.clear();
    obstacleStamp++;
}

const ColliderEntry* BodyRegistry::Find(const Collider* c) const {
    auto it = entries.find(const_cast<Collider*>(c));
    return it == entries.end() ? nullptr : &it->second;
}

void BodyRegistry::RefreshObstacles() {
    // The stamp starts at 0 and obstaclesBuilt at the largest value, so the first call builds the
    // lists.
    if (obstaclesBuilt == obstacleStamp) return;
    obstaclesBuilt = obstacleStamp;
    obstacles.clear();
    statics.clear();
    for (auto& [c, e] : entries)
        if (!OnGrid(e)) obstacles.push_back(c);
    std::sort(obstacles.begin(), obstacles.end(), ByAge);
    // Pointers into entries survive a rehash, and erasing an entry that is not on the grid moves
    // the stamp, so the list is remade before it is next handed out.
    for (Collider* c : obstacles)
        if (ColliderEntry& e = entries[c]; e.fixed) statics.push_back(&e);
}

// Unlike StaticColliders this does not flush, so notices still pending do not show in the list.
const std::vector<Collider*>& BodyRegistry::Obstacles() {
    RefreshObstacles();
    return obstacles;
}

const std::vector<ColliderEntry*>& BodyRegistry::Statics() {
    RefreshObstacles();
    return statics;
}

std::vector<Collider*> BodyRegistry::StaticColliders() {
    Flush();
    std::vector<Collider*> out;
    for (auto& [c, e] : entries)
        if (!e.body && c->IsActiveAndEnabled() && !c->isTrigger) out.push_back(c);
    std::sort(out.begin(), out.end(), ByAge);
    return out;
}

} // namespace bm::physics
