/*
 * Runs a fixed step over two solvers, the general one and the crowd's, and keeps body records in
 * line with transforms on either side of it. The registry calls back into the world to rebuild,
 * place or drop a body, and Rebuild decides which solver holds it. Changes wait in the registry
 * until a flush, so steps and queries flush first.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>

namespace bm {

using namespace physics;

namespace {
bool GridShape(const Collider* c) {
    if (dynamic_cast<const SphereCollider*>(c)) return true;
    auto* cap = dynamic_cast<const CapsuleCollider*>(c);
    return cap && cap->direction == 1;
}

// Both the height and the whole rotation must be frozen. Only the first collider is looked at,
// which is why Rebuild sorts them before asking; a body with none qualifies too.
bool WantsGrid(const BodyState& b) {
    const int locked = FreezePositionY | FreezeRotation;
    if ((b.rb->constraints & locked) != locked) return false;
    return b.colliders.empty() || GridShape(b.colliders.front());
}
} // namespace

PhysicsWorld::PhysicsWorld() {
    alive.push_back(this);
    general.SetGravity(gravity, registry.Bodies());
}

PhysicsWorld::~PhysicsWorld() {
    // Done while both solvers still exist, since dropping a body reaches into them.
    registry.DropAll();
    std::erase(alive, this);
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity = g;
    general.SetGravity(g, registry.Bodies());
}

void PhysicsWorld::Rebuild(BodyState& b) {
    b.shapeDirty = false;
    std::sort(b.colliders.begin(), b.colliders.end(), ByAge);
    bool grid = WantsGrid(b);
    if (grid != b.grid) {
        // Queries search obstacles and crowd separately, so a body that changes sides changes the
        // obstacle list too.
        registry.ObstaclesChanged();
        b.grid = grid;
        if (grid)
            crowd.Add(b);
        else
            crowd.Remove(b);
    }
    crowd.Invalidate();
    // Must be read before Drop lets go of the solver's body.
    bool fresh = !b.solver; // a rebuilt body goes on from the solver's pose, not the drawn one
    general.Drop(b);
    if (b.grid) {
        crowd.Reshape(b);
        return;
    }
    if (b.colliders.empty()) return;
    general.Build(b, fresh);
}

void PhysicsWorld::DropBody(BodyState& b) {
    general.Drop(b);
    crowd.Remove(b);
}

void PhysicsWorld::ColliderGone(Collider& c) {
    // Its slot will be reused: a later collider there starts with no contacts.
    contacts.Forget(c);
    registry.ColliderGone(c);
}

void PhysicsWorld::Placed(BodyState& b) {
    crowd.Invalidate();
    general.Teleport(b);
}

void PhysicsWorld::Prepare() {
    // Flushing comes first because a rebuilt body invalidates the grid that Ensure then brings up
    // to date.
    registry.Flush();
    crowd.Ensure();
}

void PhysicsWorld::Reset() {
    registry.RebuildAll();
    registry.Flush();
    contacts.Clear();
}

void PhysicsWorld::Interpolate() {
    float f = Engine::FixedStepFraction();
    for (auto& bp : registry.Bodies()) {
        BodyState& b = *bp;
        // A body that code has just moved is skipped, or drawing would overwrite the new placement
        // before the next step reads it.
        if (!b.rb->IsActiveAndEnabled() || b.rb->isKinematic || b.MovedByCode()) continue;
        // With a previous x of 1, a current x of 2 and a fraction of 0.25, the body is drawn at
        // 1.25.
        if (b.rb->interpolate)
            // A crowd body's turn is its own to make: only its position is blended.
            b.Write(glm::mix(b.PrevPos(), b.Pos(), f), b.grid ? b.rot : glm::slerp(b.prevRot, b.rot, f));
        else
            b.Write(b.Pos(), b.rot);
    }
}

void PhysicsWorld::BeforeStep() {
    for (auto& bp : registry.Bodies()) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        const Transform& t = b.object->GetTransform();
        const uint64_t version = t.Version();
        bool moved = rb.isKinematic ? true : b.MovedByCode(version);
        if (moved) {
            const Vec3 p = t.Position();
            b.SetPos(p);
            b.rot = t.Rotation();
            // A placed dynamic body gets the same previous pose, so it is not drawn sliding to its
            // new place.
            if (!rb.isKinematic) b.SetPrevPos(p), b.prevRot = b.rot;
            // The code's placement is now the body's own: until it is
            // taken as written, every later step would read it as moved
            // again and put the body back, and the body would never go.
            b.writtenPos = p;
            b.writtenRot = b.rot;
            b.writtenVersion = version;
            crowd.Invalidate();
        }
        if (rb.wakeRequested) b.sleeping = false;
        if (rb.sleepRequested) b.sleeping = true;
        if (b.grid) {
            crowd.Refit(b, version);
            if (rb.wakeRequested || rb.velocityChanged) b.sleeping = false;
            rb.sleepRequested = rb.wakeRequested = rb.velocityChanged = false;
            continue;
        }
        if (!b.solver) {
            rb.sleepRequested = rb.wakeRequested = false;
            continue;
        }
        if (general.ScaleChanged(b)) { // the collider follows a tweened scale
            Rebuild(b);
            // The request flags stay set here and are taken up by the next step.
            continue;
        }
        general.Sync(b, moved);
        rb.sleepRequested = rb.wakeRequested = rb.velocityChanged = false;
    }
    general.SyncStatics(registry.Statics());
}

void PhysicsWorld::AfterStep(float dt) {
    for (auto& bp : registry.Bodies()) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        if (b.grid) continue;
        // Saved before ReadBack replaces the pose, since interpolation needs both.
        b.prevPos = b.pos;
        b.prevRot = b.rot;
        if (!b.solver) { // no shape: it still moves
            if (!rb.isKinematic && !b.sleeping) {
                if (rb.useGravity) rb.velocity += gravity * dt;
                // Dividing keeps the factor above zero however large the drag: drag 5 at a step of
                // 0.02 gives 1 / 1.1, about 0.91. Negative drag counts as none.
                rb.velocity *= 1 / (1 + std::max(0.f, rb.drag) * dt);
                b.pos += rb.velocity * dt;
            }
            continue;
        }
        general.ReadBack(b);
    }
    general.CollectContacts(contacts);
}

// Transforms are read before either solver runs, and the general solver's poses are read back
// before the crowd steps against it. Both solvers report between BeginStep and EndStep, and
// notices go out last, when all bodies have moved.
void PhysicsWorld::Step(float dt) {
    registry.Flush();
    BeforeStep();
    contacts.BeginStep();
    general.Step(dt);
    AfterStep(dt);
    crowd.Step(dt, registry, general, contacts);
    contacts.EndStep();
    contacts.Deliver();
}

} // namespace bm
