/*
 * Mirrors the engine's bodies and colliders in a Bullet world and carries the results back. Build
 * and MakeStatic create solver objects that the records own through raw pointers, so each needs
 * its Drop or DropStatic. Within a step, Sync and SyncStatics push settings and poses in, Step
 * advances the world, and ReadBack and CollectContacts take the outcome out. Bullet works about
 * the centre of mass while a record holds the object's own position, so poses go in through
 * SolverPose and ReadBack undoes that offset. Contacts and ray hits find their collider through
 * each object's user pointer.
 */
#include "engine/physics/BulletAdapter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace bm::physics {

namespace {
// The grip of every surface; two touching surfaces grip by the product. Firm
// enough that a prop pushed at half its height tips over its lower edge
// rather than sliding away on the floor.
constexpr float SurfaceFriction = 0.8f;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
// Quat's constructor takes w first while btQuaternion takes it last, so the order of the arguments
// matters in both directions.
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The layer becomes a bit index in the filters below, so it goes through Clamp before it reaches a
// shift.
int LayerOf(const Component& c) { return LayerMatrix::Clamp(c.GetObject().Layer()); }

// Builds the shape at its final world size, because neither the compound nor the collision object
// is given a scale. Mirrored axes count by their absolute value, and sizes have a small floor so
// that a collider scaled to zero still has a shape. A collider of no known kind becomes a tiny
// ball.
std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c, Vec3 scale) {
    scale = glm::abs(scale);
    if (auto* s = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(std::max(1e-3f, s->radius * std::max({scale.x, scale.y, scale.z})));
    if (auto* b = dynamic_cast<const BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(b->size * scale) * 0.5f, Vec3(1e-3f))));
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        int axis = std::clamp(k->direction, 0, 2);
        float across = 0;
        for (int i = 0; i < 3; i++)
            if (i != axis) across = std::max(across, scale[i]);
        float r = std::max(1e-3f, k->radius * across);
        // Bullet's capsule height leaves out the round ends, the collider's includes them. Radius
        // 0.5 and height 2 at scale 1 give r = 0.5 and h = 1; a height below 2r gives h = 0, which
        // is a ball.
        float h = std::max(0.f, k->height * scale[axis] - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    return std::make_unique<btSphereShape>(0.01f);
}
} // namespace

// The solver's side of one moving body. The compound points at its child shapes without owning
// them, so the vector keeps them alive. Members are destroyed in reverse order, so the body goes
// before the shapes it uses.
struct SolverBody {
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> body;
    // Measured in world lengths along the body's axes: the scale is already in it, and only the
    // rotation has been taken out.
    Vec3 com{0}; // centre of mass in the body's unscaled frame
    Vec3 shapeScale{1};
    int group = 0, mask = 0;
    bool trigger = false;
    bool wasKinematic = false;
    // The last values handed to the solver. No mass or constraint set is negative, so -1 forces
    // the next apply.
    float appliedMass = -1;
    int appliedConstraints = -1;
};

// The solver's side of one collider without a body. The version, scale and trigger flag record
// what the object was built or placed from, and SyncStatics compares them with the collider to
// choose between leaving, moving and rebuilding it.
struct SolverStatic {
    Collider* col = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    uint64_t version = 0;
    Vec3 scale{1};
    int group = 0, mask = 0;
    bool trigger = false;
};

struct BulletAdapter::World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared last because it holds pointers to the four members above: it is built after them
    // and destroyed before them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0, -9.81f, 0};

    static btTransform SolverPose(const BodyState& b) {
        btTransform tr;
        // With com (0, 1, 0), no rotation and the body at (2, 0, 0), the solver's origin is (2, 1,
        // 0).
        tr.setOrigin(ToBt(b.pos + b.rot * b.solver->com));
        tr.setRotation(ToBt(b.rot));
        return tr;
    }

    // Layer 3 gives group 8. Two objects meet only if each one's mask holds the other's group, so
    // a mask of 0 shuts out every contact. The values also go back through the references, because
    // ApplySettings needs them to put a body back into the world.
    void SetFilter(btCollisionObject& o, int layer, bool detect, int& group, int& mask) {
        group = static_cast<int>(1u << layer);
        mask = detect ? static_cast<int>(LayerMatrix::Row(layer)) : 0;
        if (auto* proxy = o.getBroadphaseHandle()) {
            // Written only on a difference, since cleaning the pairs throws away their cached
            // contact points, which resting objects rely on.
            if (proxy->m_collisionFilterGroup != group || proxy->m_collisionFilterMask != mask) {
                proxy->m_collisionFilterGroup = group;
                proxy->m_collisionFilterMask = mask;
                world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            }
        }
    }

    void MakeStatic(SolverStatic& s) {
        Collider& c = *s.col;
        s.scale = c.GetTransform().LossyScale();
        s.shape = ShapeOf(c, s.scale);
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setFriction(SurfaceFriction);
        s.object->setUserPointer(&c);
        s.trigger = c.isTrigger;
        if (s.trigger)
            s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        PlaceStatic(s);
        int layer = LayerOf(c);
        s.group = static_cast<int>(1u << layer);
        s.mask = static_cast<int>(LayerMatrix::Row(layer));
        world.addCollisionObject(s.object.get(), s.group, s.mask);
    }

    static void PlaceStatic(SolverStatic& s) {
        const Transform& t = s.col->GetTransform();
        btTransform tr;
        tr.setOrigin(ToBt(s.col->WorldCenter()));
        tr.setRotation(ToBt(t.Rotation()));
        s.object->setWorldTransform(tr);
        s.version = t.Version();
    }

    // Brings the solver body in line with the component. The kinematic switch comes first because
    // it resets the applied mass and may add the body again; gravity comes last because adding a
    // body can overwrite it with the world's.
    void ApplySettings(BodyState& b, bool force) {
        Rigidbody& rb = *b.rb;
        SolverBody& s = *b.solver;
        btRigidBody& body = *s.body;
        if (force || rb.isKinematic != s.wasKinematic) {
            // The solver sorts bodies into static and moving when they are
            // added, so a switch takes the body out and puts it back.
            bool inWorld = body.isInWorld();
            if (inWorld) world.removeRigidBody(&body);
            int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            body.setCollisionFlags(flags);
            // Forced, because a plain state change is ignored while deactivation is disabled, and
            // a body leaving kinematic is in just that state.
            body.forceActivationState(rb.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            if (!rb.isKinematic) { // leaving kinematic keeps the velocity set while it was
                body.setLinearVelocity(ToBt(rb.velocity));
                body.setAngularVelocity(ToBt(rb.angularVelocity));
            }
            s.wasKinematic = rb.isKinematic;
            s.appliedMass = -1;
            ApplyMass(b);
            if (inWorld) world.addRigidBody(&body, s.group, s.mask);
        }
        ApplyMass(b);
        if (rb.constraints != s.appliedConstraints) {
            int c = rb.constraints;
            body.setLinearFactor(
                btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(
                btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
            s.appliedConstraints = c;
        }
        // Bullet scales velocity by (1 - damping) to the power of the step's seconds, so this form
        // gives a decay of exp(-drag * seconds). Drag 1 becomes damping 0.632, and half a second
        // leaves about 61% of the speed.
        body.setDamping(1 - std::exp(-std::max(0.f, rb.drag)), 1 - std::exp(-std::max(0.f, rb.angularDrag)));
        int flags = body.getFlags();
        if (rb.useGravity) {
            body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            // Zero gravity alone would not last: without the flag, adding the body to the world
            // gives it the world's gravity again.
            body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    static void ApplyMass(BodyState& b) {
        SolverBody& s = *b.solver;
        // Bullet reads mass 0 as immovable, so a dynamic body never goes below 1e-4.
        float mass = b.rb->isKinematic ? 0.f : std::max(1e-4f, b.rb->mass);
        if (mass == s.appliedMass) return;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s.compound->calculateLocalInertia(mass, inertia);
        s.body->setMassProps(mass, inertia);
        // Bullet puts a static body to sleep when it is added and leaves it out of its list of
        // moving bodies, so the static flag must go before the body enters the world.
        if (b.rb->isKinematic) // mass 0 marks it static; kinematic it stays
            s.body->setCollisionFlags((s.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        // setMassProps stores the inertia in the body's own axes; this turns it into world axes by
        // the current rotation.
        s.body->updateInertiaTensor();
        s.appliedMass = mass;
    }
};

// Bullet's world starts with a default gravity of its own, so the field's value is handed over at
// once.
BulletAdapter::BulletAdapter() : w(std::make_unique<World>()) { w->world.setGravity(ToBt(w->gravity)); }

// The owner drops every body and static object first: the world must not
// outlive them in its lists, nor they it.
BulletAdapter::~BulletAdapter() = default;

void BulletAdapter::SetGravity(Vec3 g, const std::vector<std::unique_ptr<BodyState>>& bodies) {
    w->gravity = g;
    w->world.setGravity(ToBt(g));
    // Bullet passes a new world gravity on to awake bodies only; the loop reaches the sleeping
    // ones too.
    for (auto& b : bodies)
        if (b->solver && b->rb->useGravity) b->solver->body->setGravity(ToBt(g));
}

void BulletAdapter::Drop(BodyState& b) {
    if (!b.solver) return;
    // The world keeps a plain pointer to the body, so it must let go before the delete.
    if (b.solver->body) w->world.removeRigidBody(b.solver->body.get());
    delete b.solver;
    b.solver = nullptr;
}

// Needs at least one collider, since the centre is a quotient of their volumes and the first one
// stands for the body. It also needs an empty b.solver, which is overwritten without being freed.
void BulletAdapter::Build(BodyState& b, bool fresh) {
    const Transform& t = b.rb->GetTransform();
    Vec3 bodyPos = t.Position();
    Quat bodyInv = glm::inverse(t.Rotation());
    auto owned = std::make_unique<SolverBody>();
    SolverBody& s = *owned;
    s.shapeScale = t.LossyScale();
    s.compound = std::make_unique<btCompoundShape>();
    Vec3 com(0);
    float volume = 0;
    std::vector<std::pair<Vec3, Quat>> places;
    for (Collider* c : b.colliders) {
        Vec3 ext = c->WorldHalfExtents();
        // Half extents multiply to an eighth of the box's volume, a factor that cancels in the
        // division. Weights 1 at x = 0 and 2 at x = 3 put the centre at x = 2. The floor keeps a
        // flat collider from making the total zero.
        float v = std::max(1e-6f, ext.x * ext.y * ext.z);
        Vec3 rel = bodyInv * (c->WorldCenter() - bodyPos);
        places.push_back({rel, bodyInv * c->GetTransform().Rotation()});
        com += rel * v;
        volume += v;
    }
    s.com = com / volume;
    for (size_t i = 0; i < b.colliders.size(); i++) {
        auto shape = ShapeOf(*b.colliders[i], b.colliders[i]->GetTransform().LossyScale());
        btTransform local;
        local.setOrigin(ToBt(places[i].first - s.com));
        local.setRotation(ToBt(places[i].second));
        s.compound->addChildShape(local, shape.get());
        s.shapes.push_back(std::move(shape));
    }
    // The no-response flag belongs to the whole body, so a single solid collider makes the body
    // solid.
    s.trigger = std::all_of(b.colliders.begin(), b.colliders.end(), [](Collider* c) { return c->isTrigger; });
    // Otherwise the record's pose stands, so a rebuild in mid-motion does not throw the body back
    // to its transform.
    if (fresh || b.MovedByCode()) {
        b.pos = b.prevPos = bodyPos;
        b.rot = b.prevRot = t.Rotation();
    }
    // The record takes ownership here because SolverPose and ApplySettings both reach the solver
    // part through it.
    b.solver = owned.release();
    auto* motion = static_cast<btMotionState*>(nullptr);
    // Mass 0 is a placeholder that ApplySettings replaces. Without a motion state, poses travel
    // only through the explicit transform calls.
    btRigidBody::btRigidBodyConstructionInfo info(0, motion, s.compound.get());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setFriction(SurfaceFriction);
    s.body->setUserPointer(b.colliders.front());
    // Set before the settings, because the world-space inertia is worked out from this rotation.
    s.body->setWorldTransform(World::SolverPose(b));
    s.appliedMass = -1;
    s.appliedConstraints = -1;
    s.wasKinematic = !b.rb->isKinematic; // forces the settings below
    w->ApplySettings(b, true);
    int layer = LayerOf(*b.rb);
    s.group = static_cast<int>(1u << layer);
    s.mask = b.rb->detectCollisions ? static_cast<int>(LayerMatrix::Row(layer)) : 0;
    w->world.addRigidBody(s.body.get(), s.group, s.mask);
    s.body->setLinearVelocity(ToBt(b.rb->velocity));
    s.body->setAngularVelocity(ToBt(b.rb->angularVelocity));
    // A body that slept before a rebuild sleeps on after it.
    if (b.sleeping || b.rb->sleepRequested) {
        s.body->forceActivationState(ISLAND_SLEEPING);
        b.rb->sleepRequested = false;
        b.sleeping = true;
    }
}

void BulletAdapter::MakeStatic(Collider& c, ColliderEntry& e) {
    auto s = std::make_unique<SolverStatic>();
    s->col = &c;
    w->MakeStatic(*s);
    e.fixed = s.release();
}

void BulletAdapter::DropStatic(ColliderEntry& e) {
    if (!e.fixed) return;
    if (e.fixed->object) w->world.removeCollisionObject(e.fixed->object.get());
    delete e.fixed;
    e.fixed = nullptr;
}

bool BulletAdapter::ScaleChanged(const BodyState& b) const {
    // The tolerance absorbs rounding in the computed scale, which would otherwise trigger needless
    // rebuilds.
    return glm::length(b.object->GetTransform().LossyScale() - b.solver->shapeScale) > 1e-5f;
}

void BulletAdapter::Sync(BodyState& b, bool moved) {
    Rigidbody& rb = *b.rb;
    SolverBody& s = *b.solver;
    w->ApplySettings(b, false);
    w->SetFilter(*s.body, LayerOf(rb), rb.detectCollisions, s.group, s.mask);
    if (moved) {
        s.body->setWorldTransform(World::SolverPose(b));
        // Both transforms are set so that no trace of the old place is left to interpolate from.
        s.body->setInterpolationWorldTransform(World::SolverPose(b));
        if (!rb.isKinematic) s.body->activate(true);
    }
    if (rb.velocityChanged) {
        s.body->setLinearVelocity(ToBt(rb.velocity));
        s.body->setAngularVelocity(ToBt(rb.angularVelocity));
        if (!rb.isKinematic) s.body->activate(true);
        b.sleeping = false;
    }
    if (rb.wakeRequested) s.body->activate(true);
    // Handled last, so a sleep request wins over a wake or a new velocity in the same pass. The
    // velocities are cleared so that the body does not resume its old motion when it wakes.
    if (rb.sleepRequested && !rb.isKinematic) {
        s.body->setLinearVelocity(btVector3(0, 0, 0));
        s.body->setAngularVelocity(btVector3(0, 0, 0));
        s.body->forceActivationState(ISLAND_SLEEPING);
    }
}

void BulletAdapter::SyncStatics(const std::vector<ColliderEntry*>& statics) {
    for (ColliderEntry* e : statics) {
        SolverStatic& s = *e->fixed;
        Collider* c = s.col;
        const Transform& t = c->GetTransform();
        if (t.Version() != s.version || s.trigger != c->isTrigger) {
            if (glm::length(t.LossyScale() - s.scale) > 1e-5f || s.trigger != c->isTrigger) {
                // MakeStatic replaces the owned object, which frees the old one, so the world must
                // drop it first.
                w->world.removeCollisionObject(s.object.get());
                w->MakeStatic(s);
            } else {
                World::PlaceStatic(s);
                w->world.updateSingleAabb(s.object.get());
            }
        }
        // Runs even for a collider that has not moved, since the layer and the matrix play no part
        // in the test above.
        w->SetFilter(*s.object, LayerOf(*c), true, s.group, s.mask);
    }
}

// With 0 substeps Bullet takes one step of exactly this length, so the caller controls the step
// size.
void BulletAdapter::Step(float seconds) { w->world.stepSimulation(seconds, 0); }

void BulletAdapter::ReadBack(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.solver->body;
    const btTransform& tr = body.getWorldTransform();
    b.rot = FromBt(tr.getRotation());
    // Undoes SolverPose and needs the new rotation, so that is read first.
    b.pos = FromBt(tr.getOrigin()) - b.rot * b.solver->com;
    if (!rb.isKinematic) {
        rb.velocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = FromBt(body.getAngularVelocity());
    } else {
        // A kinematic body keeps the velocity its component holds, and its previous pose follows
        // the current one, so the two do not differ.
        b.prevPos = b.pos;
        b.prevRot = b.rot;
    }
    b.sleeping = !rb.isKinematic && body.getActivationState() == ISLAND_SLEEPING;
}

void BulletAdapter::CollectContacts(Contacts& contacts) {
    int n = w->dispatcher.getNumManifolds();
    for (int i = 0; i < n; i++) {
        btPersistentManifold* m = w->dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue; // points stay while within the breaking distance
        auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
        if (!a || !b) continue;
        // One side without a response is enough to make the pair a trigger contact.
        bool trigger = (m->getBody0()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ||
                       (m->getBody1()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        contacts.Touching(a, b, trigger);
    }
}

void BulletAdapter::Teleport(BodyState& b) {
    if (!b.solver) return;
    btTransform tr = World::SolverPose(b);
    b.solver->body->setWorldTransform(tr);
    b.solver->body->setInterpolationWorldTransform(tr);
    w->world.updateSingleAabb(b.solver->body.get());
}

bool BulletAdapter::Pushable(const BodyState* owner, const Collider& c) {
    // The order guards the pointers: a static collider has no owner, and an owner may have no
    // solver part.
    return owner && owner->solver && !owner->rb->isKinematic && !c.isTrigger;
}

// Here w acts as the grid body's inverse mass and hides the member of that name. Take v = (-2, 0),
// n = (1, 0), w = 1 and a resting body of mass 4 hit in line with its centre: closing is -2, share
// 1.25 and impulse 1.6. Both then move at -0.4 along x, so they no longer close.
void BulletAdapter::Shove(BodyState& owner, Vec3 q, Vec2 n, Vec2& v, float w) {
    btRigidBody* pushed = owner.solver->body.get();
    const btVector3 normal(n.x, 0, n.y);
    // The velocity and impulse calls take this offset from the centre of mass, while
    // computeImpulseDenominator takes the world point itself.
    const btVector3 at = ToBt(q) - pushed->getCenterOfMassPosition();
    const btVector3 other = pushed->getVelocityInLocalPoint(at);
    float closing = (v.x - other.x()) * n.x + (v.y - other.z()) * n.y;
    if (closing >= 0) return;
    float share = w + pushed->computeImpulseDenominator(ToBt(q), normal);
    if (share <= 0) return;
    float impulse = -closing / share;
    v += n * (impulse * w);
    // An impulse does not wake a sleeping body, so it is woken first.
    pushed->activate(true);
    pushed->applyImpulse(-normal * impulse, at);
    owner.sleeping = false;
}

void BulletAdapter::RayHits(Vec3 origin, Vec3 end, std::vector<RayHit>& out) {
    btVector3 from = ToBt(origin), to = ToBt(end);
    // Queries see bodies whose contacts are switched off too, so the
    // contact filter does not apply to them.
    struct AllHits : btCollisionWorld::AllHitsRayResultCallback {
        using AllHitsRayResultCallback::AllHitsRayResultCallback;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
    } cb(from, to);
    w->world.rayTest(from, to, cb);
    // Hits are added to whatever the list holds, in no order of distance. A fraction runs from 0
    // at the origin to 1 at the end: 0.25 on a segment of 10 is a distance of 2.5.
    for (int i = 0; i < cb.m_collisionObjects.size(); i++)
        out.push_back({static_cast<Collider*>(cb.m_collisionObjects[i]->getUserPointer()), cb.m_hitFractions[i]});
}

} // namespace bm::physics
