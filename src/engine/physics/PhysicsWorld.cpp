#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace bm {
namespace physics {

// The grip of every surface; two touching surfaces grip by the product. Firm
// enough that a prop pushed at half its height tips over its lower edge
// rather than sliding away on the floor.
constexpr float SurfaceFriction = 0.8f;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct BodyState {
    // What the passes over every body read, first, so that a crowd body's
    // step touches as few cache lines as it can.
    Rigidbody* rb = nullptr;
    Object* object = nullptr; // the body's, kept here so that a pass reaches its transform without the component
    bool grid = false;
    bool sleeping = false;
    bool shapeDirty = true; // its shape must be built again; it is then on the world's dirty list

    // Poses: the solver's, the one before, and the one last written to the transform.
    Vec3 pos{0}, prevPos{0};
    Vec3 writtenPos{0};
    uint64_t writtenVersion = 0;

    // Crowd grid
    float radius = 0;
    float height = 0; // centre of the shape above the body's origin
    uint64_t shapeVersion = 0;

    std::vector<Collider*> colliders;
    Quat rot{1, 0, 0, 0}, prevRot{1, 0, 0, 0};
    Quat writtenRot{1, 0, 0, 0};
    uint64_t serial = 0; // the order bodies were made in, which rebuilds follow

    // General solver
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> body;
    Vec3 com{0}; // centre of mass in the body's unscaled frame
    Vec3 shapeScale{1};
    int group = 0, mask = 0;
    bool trigger = false;
    bool wasKinematic = false;
    float appliedMass = -1;
    int appliedConstraints = -1;
};

struct StaticState {
    Collider* col = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    uint64_t version = 0;
    Vec3 scale{1};
    int group = 0, mask = 0;
    bool trigger = false;
};

struct ColliderEntry {
    BodyState* body = nullptr;
    std::unique_ptr<StaticState> fixed;
};

} // namespace physics

using namespace physics;

/// The system's state: registries, the general solver's world, the grid.
class PhysicsWorld {
public:
    static PhysicsWorld& Get() {
        // Never torn down: components left at exit still unregister safely.
        static PhysicsWorld* w = new PhysicsWorld;
        return *w;
    }

    // Registries
    std::unordered_set<Collider*> enabledColliders;
    std::unordered_map<Collider*, ColliderEntry> entries;
    std::unordered_set<Collider*> pending;
    std::vector<std::unique_ptr<BodyState>> bodies;
    // The bodies whose shapes wait to be built, so that a flush, which every
    // query makes, need not look at all of them.
    std::vector<BodyState*> dirtyBodies;
    uint64_t bodiesMade = 0;
    bool rebuildAll = false;
    uint64_t gridStamp = 1, builtStamp = 0;

    // Layer matrix: bit b of rows[a] set when a and b touch.
    std::array<uint32_t, 32> rows;
    Vec3 gravity{0, -9.81f, 0};

    // General solver
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Crowd grid
    std::vector<BodyState*> gridBodies;
    float cellSize = 1;
    Vec2 gridMin{0};
    int gridW = 0, gridH = 0;
    std::vector<int> cellStart, cellItems;

    // Contacts by pair key: those seen this step, and how many steps ago each
    // pair was last seen. Resting contacts of the general solver come and go
    // from step to step, so a pair counts as parted only after a while.
    std::unordered_set<uint64_t> pairs;
    std::unordered_map<uint64_t, int> recent;
    static constexpr int PartAfterSteps = 8;
    struct Notice {
        Collider* a;
        Collider* b;
        bool trigger;
    };
    std::vector<Notice> notices;
    bool installed = false;

    PhysicsWorld() {
        rows.fill(AllLayers);
        world.setGravity(ToBt(gravity));
    }

    int LayerOf(const Component& c) const { return std::clamp(c.GetObject().Layer(), 0, 31); }
    bool Touch(int a, int b) const { return (rows[a] >> b) & 1u; }

    // ---- Structure --------------------------------------------------------

    BodyState* FindBody(Rigidbody& rb) { return rb.state; }

    void MarkShapeDirty(BodyState& b) {
        if (b.shapeDirty) return;
        b.shapeDirty = true;
        dirtyBodies.push_back(&b);
    }

    void Flush() {
        if (rebuildAll) {
            rebuildAll = false;
            dirtyBodies.clear();
            for (auto& b : bodies) b->colliders.clear(), b->shapeDirty = true, dirtyBodies.push_back(b.get());
            pending.clear();
            for (auto& [c, e] : entries) DropStatic(e);
            entries.clear();
            obstacleStamp++;
            std::vector<Collider*> order(enabledColliders.begin(), enabledColliders.end());
            std::sort(order.begin(), order.end(), ByAge);
            for (Collider* c : order) Assign(*c);
        } else if (!pending.empty()) {
            // In the order the colliders were made, so that runs repeat exactly.
            std::vector<Collider*> order(pending.begin(), pending.end());
            std::sort(order.begin(), order.end(), ByAge);
            for (Collider* c : order) {
                if (auto it = entries.find(c); it != entries.end()) {
                    if (it->second.body) {
                        std::erase(it->second.body->colliders, c);
                        MarkShapeDirty(*it->second.body);
                    }
                    DropStatic(it->second);
                    entries.erase(it);
                    obstacleStamp++;
                }
                if (enabledColliders.count(c)) Assign(*c);
            }
            pending.clear();
        }
        // In the order the bodies were made, as a walk over them all would go.
        while (!dirtyBodies.empty()) {
            std::vector<BodyState*> dirty = std::move(dirtyBodies);
            dirtyBodies.clear();
            std::sort(dirty.begin(), dirty.end(),
                      [](const BodyState* a, const BodyState* b) { return a->serial < b->serial; });
            for (BodyState* b : dirty)
                if (b->shapeDirty) Rebuild(*b);
        }
    }

    void Assign(Collider& c) {
        obstacleStamp++;
        ColliderEntry& e = entries[&c];
        Rigidbody* rb = c.AttachedBody();
        if (rb && rb->state) {
            e.body = rb->state;
            e.body->colliders.push_back(&c);
            MarkShapeDirty(*e.body);
            return;
        }
        e.fixed = std::make_unique<StaticState>();
        e.fixed->col = &c;
        MakeStatic(*e.fixed);
    }

    static bool GridShape(const Collider* c) {
        if (dynamic_cast<const SphereCollider*>(c)) return true;
        auto* cap = dynamic_cast<const CapsuleCollider*>(c);
        return cap && cap->direction == 1;
    }
    static bool WantsGrid(const BodyState& b) {
        const int locked = FreezePositionY | FreezeRotation;
        if ((b.rb->constraints & locked) != locked) return false;
        return b.colliders.empty() || GridShape(b.colliders.front());
    }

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
            float h = std::max(0.f, k->height * scale[axis] - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        return std::make_unique<btSphereShape>(0.01f);
    }

    void SetFilter(btCollisionObject& o, int layer, bool detect, int& group, int& mask) {
        group = static_cast<int>(1u << layer);
        mask = detect ? static_cast<int>(rows[layer]) : 0;
        if (auto* proxy = o.getBroadphaseHandle()) {
            if (proxy->m_collisionFilterGroup != group || proxy->m_collisionFilterMask != mask) {
                proxy->m_collisionFilterGroup = group;
                proxy->m_collisionFilterMask = mask;
                world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            }
        }
    }

    void MakeStatic(StaticState& s) {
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
        s.mask = static_cast<int>(rows[layer]);
        world.addCollisionObject(s.object.get(), s.group, s.mask);
    }

    void PlaceStatic(StaticState& s) {
        const Transform& t = s.col->GetTransform();
        btTransform tr;
        tr.setOrigin(ToBt(s.col->WorldCenter()));
        tr.setRotation(ToBt(t.Rotation()));
        s.object->setWorldTransform(tr);
        s.version = t.Version();
    }

    void DropStatic(ColliderEntry& e) {
        if (!e.fixed) return;
        if (e.fixed->object) world.removeCollisionObject(e.fixed->object.get());
        e.fixed.reset();
    }

    void DropSolverBody(BodyState& b) {
        if (b.body) {
            world.removeRigidBody(b.body.get());
            b.body.reset();
        }
        b.compound.reset();
        b.shapes.clear();
    }

    static bool ByAge(const Collider* a, const Collider* b) { return a->HandleId().index < b->HandleId().index; }

    void Rebuild(BodyState& b) {
        b.shapeDirty = false;
        std::sort(b.colliders.begin(), b.colliders.end(), ByAge);
        bool grid = WantsGrid(b);
        if (grid != b.grid) {
            obstacleStamp++;
            b.grid = grid;
            if (grid)
                gridBodies.push_back(&b);
            else
                std::erase(gridBodies, &b);
        }
        gridStamp++;
        bool fresh = !b.body; // a rebuilt body goes on from the solver's pose, not the drawn one
        DropSolverBody(b);
        const Transform& t = b.rb->GetTransform();
        if (b.grid) {
            b.radius = 0;
            b.height = 0;
            if (!b.colliders.empty()) {
                Collider* c = b.colliders.front();
                b.radius = c->GroundRadius();
                b.height = c->WorldCenter().y - t.Position().y;
            }
            return;
        }
        if (b.colliders.empty()) return;
        // A compound of every collider, about the centre of their volumes.
        Vec3 bodyPos = t.Position();
        Quat bodyInv = glm::inverse(t.Rotation());
        b.shapeScale = t.LossyScale();
        b.compound = std::make_unique<btCompoundShape>();
        Vec3 com(0);
        float volume = 0;
        std::vector<std::pair<Vec3, Quat>> places;
        for (Collider* c : b.colliders) {
            Vec3 ext = c->WorldHalfExtents();
            float v = std::max(1e-6f, ext.x * ext.y * ext.z);
            Vec3 rel = bodyInv * (c->WorldCenter() - bodyPos);
            places.push_back({rel, bodyInv * c->GetTransform().Rotation()});
            com += rel * v;
            volume += v;
        }
        b.com = com / volume;
        for (size_t i = 0; i < b.colliders.size(); i++) {
            auto shape = ShapeOf(*b.colliders[i], b.colliders[i]->GetTransform().LossyScale());
            btTransform local;
            local.setOrigin(ToBt(places[i].first - b.com));
            local.setRotation(ToBt(places[i].second));
            b.compound->addChildShape(local, shape.get());
            b.shapes.push_back(std::move(shape));
        }
        b.trigger = std::all_of(b.colliders.begin(), b.colliders.end(), [](Collider* c) { return c->isTrigger; });
        if (fresh || MovedByCode(b)) {
            b.pos = b.prevPos = bodyPos;
            b.rot = b.prevRot = t.Rotation();
        }
        auto* motion = static_cast<btMotionState*>(nullptr);
        btRigidBody::btRigidBodyConstructionInfo info(0, motion, b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setFriction(SurfaceFriction);
        b.body->setUserPointer(b.colliders.front());
        b.body->setWorldTransform(SolverPose(b));
        b.appliedMass = -1;
        b.appliedConstraints = -1;
        b.wasKinematic = !b.rb->isKinematic; // forces the settings below
        ApplySettings(b, true);
        int layer = LayerOf(*b.rb);
        b.group = static_cast<int>(1u << layer);
        b.mask = b.rb->detectCollisions ? static_cast<int>(rows[layer]) : 0;
        world.addRigidBody(b.body.get(), b.group, b.mask);
        b.body->setLinearVelocity(ToBt(b.rb->velocity));
        b.body->setAngularVelocity(ToBt(b.rb->angularVelocity));
        if (b.sleeping || b.rb->sleepRequested) {
            b.body->forceActivationState(ISLAND_SLEEPING);
            b.rb->sleepRequested = false;
            b.sleeping = true;
        }
    }

    btTransform SolverPose(const BodyState& b) const {
        btTransform tr;
        tr.setOrigin(ToBt(b.pos + b.rot * b.com));
        tr.setRotation(ToBt(b.rot));
        return tr;
    }

    void ApplySettings(BodyState& b, bool force) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (force || rb.isKinematic != b.wasKinematic) {
            // The solver sorts bodies into static and moving when they are
            // added, so a switch takes the body out and puts it back.
            bool inWorld = body.isInWorld();
            if (inWorld) world.removeRigidBody(&body);
            int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            body.setCollisionFlags(flags);
            body.forceActivationState(rb.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            if (!rb.isKinematic) { // leaving kinematic keeps the velocity set while it was
                body.setLinearVelocity(ToBt(rb.velocity));
                body.setAngularVelocity(ToBt(rb.angularVelocity));
            }
            b.wasKinematic = rb.isKinematic;
            b.appliedMass = -1;
            ApplyMass(b);
            if (inWorld) world.addRigidBody(&body, b.group, b.mask);
        }
        ApplyMass(b);
        if (rb.constraints != b.appliedConstraints) {
            int c = rb.constraints;
            body.setLinearFactor(
                btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(
                btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
            b.appliedConstraints = c;
        }
        body.setDamping(1 - std::exp(-std::max(0.f, rb.drag)), 1 - std::exp(-std::max(0.f, rb.angularDrag)));
        int flags = body.getFlags();
        if (rb.useGravity) {
            body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    void ApplyMass(BodyState& b) {
        float mass = b.rb->isKinematic ? 0.f : std::max(1e-4f, b.rb->mass);
        if (mass == b.appliedMass) return;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) b.compound->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
        if (b.rb->isKinematic) // mass 0 marks it static; kinematic it stays
            b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->updateInertiaTensor();
        b.appliedMass = mass;
    }

    // ---- Transforms -------------------------------------------------------

    /// True when code moved the transform since the system last wrote it.
    static bool MovedByCode(const BodyState& b) { return MovedByCode(b, b.object->GetTransform().Version()); }
    /// The same, given the transform's version.
    static bool MovedByCode(const BodyState& b, uint64_t version) {
        const Transform& t = b.object->GetTransform();
        if (version == b.writtenVersion) return false;
        // A scale change or a parent's move also moves the version: only a
        // different pose counts.
        if (glm::length(t.Position() - b.writtenPos) > 1e-5f) return true;
        return !b.grid && std::abs(glm::dot(t.Rotation(), b.writtenRot)) < 1 - 1e-6f; // crowd bodies turn freely
    }

    static void Write(BodyState& b, Vec3 p, Quat q) {
        Transform& t = b.object->GetTransform();
        const bool root = !t.GetObject().Parent();
        bool placed = false;
        if (p != t.Position()) t.SetPosition(p), placed = root;
        if (!b.grid && q != t.Rotation()) t.SetRotation(q), placed = false;
        // A root's position reads back as written: no need to rebuild its matrix here.
        b.writtenPos = placed ? p : t.Position();
        b.writtenRot = t.Rotation();
        b.writtenVersion = t.Version();
    }

    void Interpolate() {
        float f = Engine::FixedStepFraction();
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            if (!b.rb->IsActiveAndEnabled() || b.rb->isKinematic || MovedByCode(b)) continue;
            if (b.rb->interpolate)
                // A crowd body's turn is its own to make: only its position is blended.
                Write(b, glm::mix(b.prevPos, b.pos, f), b.grid ? b.rot : glm::slerp(b.prevRot, b.rot, f));
            else
                Write(b, b.pos, b.rot);
        }
    }

    // ---- Step -------------------------------------------------------------

    void BeforeStep() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            const Transform& t = b.object->GetTransform();
            const uint64_t version = t.Version();
            bool moved = rb.isKinematic ? true : MovedByCode(b, version);
            if (moved) {
                b.pos = t.Position();
                b.rot = t.Rotation();
                if (!rb.isKinematic) b.prevPos = b.pos, b.prevRot = b.rot;
                // The code's placement is now the body's own: until it is
                // taken as written, every later step would read it as moved
                // again and put the body back, and the body would never go.
                b.writtenPos = b.pos;
                b.writtenRot = b.rot;
                b.writtenVersion = version;
                gridStamp++;
            }
            if (rb.wakeRequested) b.sleeping = false;
            if (rb.sleepRequested) b.sleeping = true;
            if (b.grid) {
                // The shape follows the transform's scale; our own writes move only the position.
                if (version != b.writtenVersion && version != b.shapeVersion && !b.colliders.empty()) {
                    b.radius = b.colliders.front()->GroundRadius();
                    b.height = b.colliders.front()->WorldCenter().y - t.Position().y;
                    b.shapeVersion = version;
                }
                if (rb.wakeRequested || rb.velocityChanged) b.sleeping = false;
                rb.sleepRequested = rb.wakeRequested = rb.velocityChanged = false;
                continue;
            }
            if (!b.body) {
                rb.sleepRequested = rb.wakeRequested = false;
                continue;
            }
            if (glm::length(t.LossyScale() - b.shapeScale) > 1e-5f) { // the collider follows a tweened scale
                Rebuild(b);
                continue;
            }
            ApplySettings(b, false);
            SetFilter(*b.body, LayerOf(rb), rb.detectCollisions, b.group, b.mask);
            if (moved) {
                b.body->setWorldTransform(SolverPose(b));
                b.body->setInterpolationWorldTransform(SolverPose(b));
                if (!rb.isKinematic) b.body->activate(true);
            }
            if (rb.velocityChanged) {
                b.body->setLinearVelocity(ToBt(rb.velocity));
                b.body->setAngularVelocity(ToBt(rb.angularVelocity));
                if (!rb.isKinematic) b.body->activate(true);
                b.sleeping = false;
            }
            if (rb.wakeRequested) b.body->activate(true);
            if (rb.sleepRequested && !rb.isKinematic) {
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                b.body->forceActivationState(ISLAND_SLEEPING);
            }
            rb.sleepRequested = rb.wakeRequested = rb.velocityChanged = false;
        }
        RefreshObstacles();
        for (StaticState* fixed : statics) {
            StaticState& s = *fixed;
            Collider* c = s.col;
            const Transform& t = c->GetTransform();
            if (t.Version() != s.version || s.trigger != c->isTrigger) {
                if (glm::length(t.LossyScale() - s.scale) > 1e-5f || s.trigger != c->isTrigger) {
                    world.removeCollisionObject(s.object.get());
                    MakeStatic(s);
                } else {
                    PlaceStatic(s);
                    world.updateSingleAabb(s.object.get());
                }
            }
            SetFilter(*s.object, LayerOf(*c), true, s.group, s.mask);
        }
    }

    void AfterStep(float dt) {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Rigidbody& rb = *b.rb;
            if (b.grid) continue;
            b.prevPos = b.pos;
            b.prevRot = b.rot;
            if (!b.body) { // no shape: it still moves
                if (!rb.isKinematic && !b.sleeping) {
                    if (rb.useGravity) rb.velocity += gravity * dt;
                    rb.velocity *= 1 / (1 + std::max(0.f, rb.drag) * dt);
                    b.pos += rb.velocity * dt;
                }
                continue;
            }
            const btTransform& tr = b.body->getWorldTransform();
            b.rot = FromBt(tr.getRotation());
            b.pos = FromBt(tr.getOrigin()) - b.rot * b.com;
            if (!rb.isKinematic) {
                rb.velocity = FromBt(b.body->getLinearVelocity());
                rb.angularVelocity = FromBt(b.body->getAngularVelocity());
            } else {
                b.prevPos = b.pos;
                b.prevRot = b.rot;
            }
            b.sleeping = !rb.isKinematic && b.body->getActivationState() == ISLAND_SLEEPING;
        }
        CollectSolverContacts();
    }

    static uint64_t PairKey(const Collider* a, const Collider* b) {
        uint64_t x = a->HandleId().index, y = b->HandleId().index;
        if (x > y) std::swap(x, y);
        return (x << 32) | y;
    }

    void Touching(Collider* a, Collider* b, bool trigger) {
        uint64_t key = PairKey(a, b);
        if (!pairs.insert(key).second) return;
        auto [it, fresh] = recent.try_emplace(key, 0);
        it->second = 0;
        if (fresh) notices.push_back({a, b, trigger});
    }

    void CollectSolverContacts() {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; i++) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue; // points stay while within the breaking distance
            auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
            if (!a || !b) continue;
            bool trigger = (m->getBody0()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ||
                           (m->getBody1()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
            Touching(a, b, trigger);
        }
    }

    // ---- Crowd grid -------------------------------------------------------

    // Flat copies of the grid bodies for the contact pass, in body order.
    enum ItemFlags : uint8_t { HasShape = 1, IsTrigger = 2, IsSolid = 4 };
    struct Item {
        float x, z, r, w; // position, radius, share of a push (0 for kinematic)
        int layer;
        uint8_t flags;
    };
    std::vector<Item> items;
    std::vector<Vec2> itemVel;
    // Each grid body's first collider (null without one), beside its item: a
    // query walking cells reads this flat list, not every body's record.
    std::vector<Collider*> itemCollider;
    std::vector<Item> sorted;
    std::vector<Vec2> sortedVel;
    std::vector<int> cellOf, fill;
    std::vector<float> radii;
    std::vector<size_t> big; // sorted slots of bodies wider than half a cell
    float gridMaxR = 0.05f;
    std::vector<Collider*> obstacles;  // colliders not on the grid, rebuilt with the structure
    std::vector<StaticState*> statics; // those of them without a body, in the same order
    uint64_t obstacleStamp = 0, obstaclesBuilt = ~0ull;

    void FillItems() {
        items.resize(gridBodies.size());
        itemVel.resize(gridBodies.size());
        itemCollider.resize(gridBodies.size());
        for (size_t i = 0; i < gridBodies.size(); i++) FillItem(i);
    }

    void FillItem(size_t i) {
        BodyState& b = *gridBodies[i];
        Rigidbody& rb = *b.rb;
        uint8_t flags = 0;
        itemCollider[i] = b.colliders.empty() ? nullptr : b.colliders.front();
        if (!b.colliders.empty()) {
            flags |= HasShape;
            if (b.colliders.front()->isTrigger)
                flags |= IsTrigger;
            else if (rb.detectCollisions)
                flags |= IsSolid;
        }
        items[i] = {b.pos.x,
                    b.pos.z,
                    b.radius,
                    rb.isKinematic ? 0.f : 1 / std::max(1e-4f, rb.mass),
                    std::clamp(b.object->Layer(), 0, 31),
                    flags};
        itemVel[i] = {rb.velocity.x, rb.velocity.z};
    }

    void BuildGrid() {
        builtStamp = gridStamp;
        if (items.size() != gridBodies.size()) FillItems();
        Vec2 lo(1e30f), hi(-1e30f);
        radii.clear();
        gridMaxR = 0.05f;
        for (const Item& it : items) {
            radii.push_back(it.r);
            gridMaxR = std::max(gridMaxR, it.r);
            lo = glm::min(lo, Vec2(it.x, it.z));
            hi = glm::max(hi, Vec2(it.x, it.z));
        }
        if (items.empty()) lo = hi = Vec2(0);
        // Cells fit the common body. Sizing them by the largest would let a
        // few big ones (an avatar grown with its level) crowd hundreds of
        // small ones into each cell, and every cell pairs all it holds; the
        // few bodies bigger than that are paired by reach instead.
        float common = 0.05f;
        if (!radii.empty()) {
            auto at = radii.begin() + static_cast<std::ptrdiff_t>((radii.size() - 1) * 49 / 50);
            std::nth_element(radii.begin(), at, radii.end());
            common = std::max(common, *at);
        }
        cellSize = 2 * common;
        Vec2 span = hi - lo;
        // Keep the table small when bodies are spread far apart.
        while ((span.x / cellSize + 1) * (span.y / cellSize + 1) > 65536) cellSize *= 2;
        gridMin = lo;
        gridW = static_cast<int>(span.x / cellSize) + 1;
        gridH = static_cast<int>(span.y / cellSize) + 1;
        cellStart.assign(static_cast<size_t>(gridW * gridH + 1), 0);
        cellItems.resize(items.size());
        cellOf.resize(items.size());
        for (size_t i = 0; i < items.size(); i++) {
            cellOf[i] = CellY(items[i].z) * gridW + CellX(items[i].x);
            cellStart[static_cast<size_t>(cellOf[i]) + 1]++;
        }
        for (size_t c = 1; c < cellStart.size(); c++) cellStart[c] += cellStart[c - 1];
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        for (size_t i = 0; i < items.size(); i++)
            cellItems[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
    }

    int CellX(float x) const { return std::clamp(static_cast<int>((x - gridMin.x) / cellSize), 0, gridW - 1); }
    int CellY(float z) const { return std::clamp(static_cast<int>((z - gridMin.y) / cellSize), 0, gridH - 1); }

    /// Calls fn(index) for grid bodies in cells meeting the box [lo, hi] (x, z).
    template <typename Fn>
    void ForCells(Vec2 lo, Vec2 hi, Fn&& fn) const {
        if (items.empty() || gridW == 0) return;
        int x0 = CellX(lo.x), x1 = CellX(hi.x), y0 = CellY(lo.y), y1 = CellY(hi.y);
        for (int y = y0; y <= y1; y++) {
            const int* begin = cellItems.data() + cellStart[static_cast<size_t>(y * gridW + x0)];
            const int* end = cellItems.data() + cellStart[static_cast<size_t>(y * gridW + x1) + 1];
            for (const int* k = begin; k < end; k++) fn(*k); // cells of a row are contiguous
        }
    }

    /// Calls fn(index) for grid bodies in cells that come within `reach` of
    /// `centre` (x, z): a disc of cells rather than the square around it, so a
    /// wide query does not walk the corners. Edge rows and columns also hold
    /// the bodies that lie beyond the grid, and count as reaching out.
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
            const int* begin = cellItems.data() + cellStart[static_cast<size_t>(y * gridW + x0)];
            const int* end = cellItems.data() + cellStart[static_cast<size_t>(y * gridW + x1) + 1];
            for (const int* k = begin; k < end; k++) fn(*k);
        }
    }

    /// Like ForCells, with the body's place in cell order rather than its index.
    template <typename Fn>
    void ForSlots(Vec2 lo, Vec2 hi, Fn&& fn) const {
        if (items.empty() || gridW == 0) return;
        int x0 = CellX(lo.x), x1 = CellX(hi.x), y0 = CellY(lo.y), y1 = CellY(hi.y);
        for (int y = y0; y <= y1; y++) {
            size_t begin = static_cast<size_t>(cellStart[static_cast<size_t>(y * gridW + x0)]);
            size_t end = static_cast<size_t>(cellStart[static_cast<size_t>(y * gridW + x1) + 1]);
            for (size_t k = begin; k < end; k++) fn(k);
        }
    }

    void RefreshObstacles() {
        if (obstaclesBuilt == obstacleStamp) return;
        obstaclesBuilt = obstacleStamp;
        obstacles.clear();
        statics.clear();
        for (auto& [c, e] : entries)
            if (!(e.body && e.body->grid)) obstacles.push_back(c);
        std::sort(obstacles.begin(), obstacles.end(),
                  [](Collider* a, Collider* b) { return a->HandleId().index < b->HandleId().index; });
        for (Collider* c : obstacles)
            if (StaticState* s = entries[c].fixed.get()) statics.push_back(s);
    }

    void StepGrid(float dt) {
        // Each body moves on, then its item is taken, in one walk over them.
        items.resize(gridBodies.size());
        itemVel.resize(gridBodies.size());
        itemCollider.resize(gridBodies.size());
        for (size_t i = 0; i < gridBodies.size(); i++) {
            BodyState* b = gridBodies[i];
            Rigidbody& rb = *b->rb;
            b->prevPos = b->pos;
            if (!rb.isKinematic && !b->sleeping) {
                rb.velocity.y = 0;
                if (rb.drag > 0) rb.velocity *= 1 / (1 + rb.drag * dt);
                b->pos += rb.velocity * dt;
            }
            FillItem(i);
        }
        BuildGrid();
        // Circle contacts, cell by cell on a copy sorted by cell: each cell
        // meets itself and four of its neighbours, so every pair comes once.
        const float half = cellSize * 0.5f;
        sorted.resize(items.size());
        sortedVel.resize(items.size());
        for (size_t k = 0; k < cellItems.size(); k++) {
            sorted[k] = items[static_cast<size_t>(cellItems[k])];
            sortedVel[k] = itemVel[static_cast<size_t>(cellItems[k])];
        }
        big.clear();
        for (size_t k = 0; k < sorted.size(); k++)
            if (sorted[k].r > half) big.push_back(k);
        auto pair = [&](size_t i, size_t j) {
            Item& a = sorted[i];
            Item& b = sorted[j];
            float dx = b.x - a.x, dz = b.z - a.z;
            float r = a.r + b.r;
            float d2 = dx * dx + dz * dz;
            if (d2 >= r * r || !(a.flags & b.flags & HasShape) || !Touch(a.layer, b.layer)) return;
            if ((a.flags | b.flags) & IsTrigger) {
                Touching(itemCollider[static_cast<size_t>(cellItems[i])],
                         itemCollider[static_cast<size_t>(cellItems[j])], true);
                return;
            }
            // Crowd bodies bumping into each other report nothing: it is the
            // hot path, and nobody listens for it.
            if (!(a.flags & b.flags & IsSolid) || a.w + b.w <= 0) return;
            float dist = std::sqrt(d2);
            float nx = 1, nz = 0;
            if (dist > 1e-6f) nx = dx / dist, nz = dz / dist;
            float pen = r - dist;
            float fa = a.w / (a.w + b.w), fb = 1 - fa;
            a.x -= nx * pen * fa, a.z -= nz * pen * fa;
            b.x += nx * pen * fb, b.z += nz * pen * fb;
            Vec2& va = sortedVel[i];
            Vec2& vb = sortedVel[j];
            float closing = (vb.x - va.x) * nx + (vb.y - va.y) * nz;
            if (closing < 0) {
                va += Vec2(nx, nz) * (closing * fa);
                vb -= Vec2(nx, nz) * (closing * fb);
            }
        };
        // Pairs with a big body are left to the pass after this one.
        auto small = [&](size_t i, size_t j) {
            if (sorted[i].r <= half && sorted[j].r <= half) pair(i, j);
        };
        static constexpr int Forward[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (int cy = 0; cy < gridH; cy++)
            for (int cx = 0; cx < gridW; cx++) {
                size_t c = static_cast<size_t>(cy * gridW + cx);
                size_t b0 = static_cast<size_t>(cellStart[c]), b1 = static_cast<size_t>(cellStart[c + 1]);
                if (b0 == b1) continue;
                for (size_t i = b0; i < b1; i++)
                    for (size_t j = i + 1; j < b1; j++) small(i, j);
                for (auto& f : Forward) {
                    int nx = cx + f[0], ny = cy + f[1];
                    if (nx < 0 || nx >= gridW || ny >= gridH) continue;
                    size_t n = static_cast<size_t>(ny * gridW + nx);
                    size_t n0 = static_cast<size_t>(cellStart[n]), n1 = static_cast<size_t>(cellStart[n + 1]);
                    for (size_t i = b0; i < b1; i++)
                        for (size_t j = n0; j < n1; j++) small(i, j);
                }
            }
        // Each big body meets whatever lies within its reach, once per pair.
        for (size_t i : big) {
            const Item& b = sorted[i];
            float reach = b.r + gridMaxR;
            ForSlots({b.x - reach, b.z - reach}, {b.x + reach, b.z + reach}, [&](size_t j) {
                if (j == i || (sorted[j].r > half && j < i)) return;
                // A big body's reach holds hundreds it does not touch: the
                // pair's own first test, made here before calling it.
                const Item& o = sorted[j];
                float dx = o.x - b.x, dz = o.z - b.z, r = b.r + o.r;
                if (dx * dx + dz * dz >= r * r) return;
                pair(std::min(i, j), std::max(i, j));
            });
        }
        for (size_t k = 0; k < cellItems.size(); k++) {
            items[static_cast<size_t>(cellItems[k])] = sorted[k];
            itemVel[static_cast<size_t>(cellItems[k])] = sortedVel[k];
        }
        // Grid bodies against every other collider: pushed out of it, and
        // pushing it in turn when it is a moving body of the general solver,
        // so that an avatar shoves a chair aside and topples a wall.
        RefreshObstacles();
        for (Collider* c : obstacles) {
            if (!c->IsActiveAndEnabled()) continue;
            BodyState* owner = nullptr;
            if (auto it = entries.find(c); it != entries.end() && it->second.body) {
                if (!it->second.body->rb->detectCollisions) continue;
                owner = it->second.body;
            }
            btRigidBody* pushed =
                owner && owner->body && !owner->rb->isKinematic && !c->isTrigger ? owner->body.get() : nullptr;
            int lc = LayerOf(*c);
            Vec3 center = c->WorldCenter();
            Vec3 ext = c->WorldHalfExtents() + Vec3(half);
            const float reach = std::max(half, gridMaxR);
            Vec2 lo(center.x - ext.x + half - reach, center.z - ext.z + half - reach);
            Vec2 hi(center.x + ext.x - half + reach, center.z + ext.z - half + reach);
            ForCells(lo, hi, [&](int j) {
                Item& it = items[static_cast<size_t>(j)];
                if (!(it.flags & HasShape) || !Touch(lc, it.layer)) return;
                BodyState& b = *gridBodies[static_cast<size_t>(j)];
                Vec3 p(it.x, b.pos.y + b.height, it.z);
                Vec3 q = c->ClosestPoint(p);
                Vec3 d = p - q;
                float dist = glm::length(d);
                if (dist >= it.r) return;
                bool trigger = c->isTrigger || (it.flags & IsTrigger);
                Touching(b.colliders.front(), c, trigger);
                if (trigger || !(it.flags & IsSolid) || it.w <= 0) return;
                // Only what stands beside the body pushes it: the ground under
                // a body locked to it never does.
                if (center.y + ext.y - half <= p.y || center.y - ext.y + half >= p.y) return;
                Vec2 n(d.x, d.z);
                float len = glm::length(n);
                if (len < 1e-5f) { // centre inside: out the way it is from the shape's centre
                    n = Vec2(p.x - center.x, p.z - center.z);
                    len = glm::length(n);
                    if (len < 1e-5f) n = Vec2(1, 0), len = 1;
                    dist = 0;
                }
                n /= len;
                float push = it.r - dist;
                it.x += n.x * push;
                it.z += n.y * push;
                Vec2& v = itemVel[static_cast<size_t>(j)];
                if (!pushed) {
                    float into = glm::dot(v, n);
                    if (into < 0) v -= n * into;
                    return;
                }
                // A contact between two moving bodies: the impulse that stops
                // them closing, shared by their masses, with the solver body's
                // turn about the contact point counted in, so that a push
                // above a wall's base tips it over.
                const btVector3 normal(n.x, 0, n.y);
                const btVector3 at = ToBt(q) - pushed->getCenterOfMassPosition();
                const btVector3 other = pushed->getVelocityInLocalPoint(at);
                float closing = (v.x - other.x()) * n.x + (v.y - other.z()) * n.y;
                if (closing >= 0) return;
                float share = it.w + pushed->computeImpulseDenominator(ToBt(q), normal);
                if (share <= 0) return;
                float impulse = -closing / share;
                v += n * (impulse * it.w);
                pushed->activate(true);
                pushed->applyImpulse(-normal * impulse, at);
                owner->sleeping = false;
            });
        }
        for (size_t i = 0; i < items.size(); i++) {
            BodyState& b = *gridBodies[i];
            b.pos.x = items[i].x;
            b.pos.z = items[i].z;
            if (!b.rb->isKinematic) b.rb->velocity = {itemVel[i].x, 0, itemVel[i].y};
        }
        builtStamp = ++gridStamp; // the cells still hold every body, moved by at most a push
    }

    // ---- The whole step ---------------------------------------------------

    void Step(float dt) {
        Flush();
        BeforeStep();
        pairs.clear();
        notices.clear();
        world.stepSimulation(dt, 0);
        AfterStep(dt);
        StepGrid(dt);
        for (auto it = recent.begin(); it != recent.end();)
            it = ++it->second > PartAfterSteps ? recent.erase(it) : std::next(it);
        Deliver();
    }

    void Deliver() {
        auto local = std::move(notices);
        notices.clear();
        for (auto& n : local) {
            Notify(*n.a, *n.b, n.trigger);
            Notify(*n.b, *n.a, n.trigger);
        }
    }

    static void Notify(Collider& self, Collider& other, bool trigger) {
        auto send = [&](Object& o) {
            for (auto& comp : o.Components()) {
                Component* c = comp.get();
                if (c->IsDestroyed() || !c->Enabled()) continue;
                Guard(trigger ? "trigger notice" : "collision notice",
                      [&] { trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(other); });
            }
        };
        Object& own = self.GetObject();
        send(own);
        if (Rigidbody* rb = self.AttachedBody(); rb && &rb->GetObject() != &own) send(rb->GetObject());
    }

    void EnsureGrid() {
        Flush();
        if (builtStamp != gridStamp) {
            FillItems();
            BuildGrid();
        }
    }
};

// ---- Notices from components -------------------------------------------------

namespace physics {
void ColliderSwitched(Collider& c) {
    auto& w = PhysicsWorld::Get();
    Physics::Install();
    if (c.IsActiveAndEnabled())
        w.enabledColliders.insert(&c);
    else
        w.enabledColliders.erase(&c);
    w.pending.insert(&c);
}

void ColliderGone(Collider& c) {
    auto& w = PhysicsWorld::Get();
    w.enabledColliders.erase(&c);
    w.pending.erase(&c);
    // Its slot will be reused: a later collider there starts with no contacts.
    uint64_t index = c.HandleId().index;
    for (auto it = w.recent.begin(); it != w.recent.end();)
        it = (it->first >> 32) == index || (it->first & 0xFFFFFFFFu) == index ? w.recent.erase(it) : std::next(it);
    if (auto it = w.entries.find(&c); it != w.entries.end()) {
        if (it->second.body) {
            std::erase(it->second.body->colliders, &c);
            w.MarkShapeDirty(*it->second.body);
        }
        w.DropStatic(it->second);
        w.entries.erase(it);
        w.obstacleStamp++;
    }
}

void BodySwitched(Rigidbody& rb, bool on) {
    auto& w = PhysicsWorld::Get();
    Physics::Install();
    if (on && !rb.state) {
        auto b = std::make_unique<BodyState>();
        b->rb = &rb;
        b->object = &rb.GetObject();
        b->serial = ++w.bodiesMade;
        w.dirtyBodies.push_back(b.get()); // made dirty: its shape is yet to be built
        const Transform& t = rb.GetTransform();
        b->pos = b->prevPos = t.Position();
        b->rot = b->prevRot = t.Rotation();
        b->writtenPos = b->pos;
        b->writtenRot = b->rot;
        b->writtenVersion = t.Version();
        rb.state = b.get();
        w.bodies.push_back(std::move(b));
        // Only the colliders below it can change hands.
        for (Collider* c : rb.GetObject().GetAllInChildren<Collider>(true))
            if (w.enabledColliders.count(c)) w.pending.insert(c);
    } else if (!on && rb.state) {
        BodyGone(rb);
    }
}

void BodyGone(Rigidbody& rb) {
    auto& w = PhysicsWorld::Get();
    if (!rb.state) return;
    BodyState* b = rb.state;
    w.DropSolverBody(*b);
    std::erase(w.gridBodies, b);
    std::erase(w.dirtyBodies, b);
    for (Collider* c : b->colliders) {
        if (auto it = w.entries.find(c); it != w.entries.end()) it->second.body = nullptr;
        if (w.enabledColliders.count(c)) w.pending.insert(c); // static now, or another body's
    }
    std::erase_if(w.bodies, [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    rb.state = nullptr;
    w.gridStamp++;
}
} // namespace physics

// ---- Rigidbody ----------------------------------------------------------------

Rigidbody::~Rigidbody() { physics::BodyGone(*this); }
void Rigidbody::OnEnable() { physics::BodySwitched(*this, true); }
void Rigidbody::OnDisable() { physics::BodySwitched(*this, false); }

void Rigidbody::SetVelocity(Vec3 v) {
    velocity = v;
    velocityChanged = true;
}
void Rigidbody::SetAngularVelocity(Vec3 w) {
    angularVelocity = w;
    velocityChanged = true;
}
void Rigidbody::AddImpulse(Vec3 impulse) { SetVelocity(velocity + impulse / std::max(1e-4f, mass)); }

Vec3 Rigidbody::Position() const { return state ? state->pos : GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return state ? state->rot : GetTransform().Rotation(); }

void Rigidbody::Teleport(Vec3 p) { Teleport(p, Rotation()); }
void Rigidbody::Teleport(Vec3 p, Quat q) {
    Transform& t = GetTransform();
    t.SetPositionAndRotation(p, q);
    if (!state) return;
    state->pos = state->prevPos = p;
    state->rot = state->prevRot = q;
    state->writtenPos = t.Position();
    state->writtenRot = t.Rotation();
    state->writtenVersion = t.Version();
    PhysicsWorld::Get().gridStamp++;
    if (state->body) {
        btTransform tr = PhysicsWorld::Get().SolverPose(*state);
        state->body->setWorldTransform(tr);
        state->body->setInterpolationWorldTransform(tr);
        PhysicsWorld::Get().world.updateSingleAabb(state->body.get());
    }
}

void Rigidbody::Sleep() {
    sleepRequested = true;
    wakeRequested = false;
    velocity = angularVelocity = Vec3(0);
    if (state) state->sleeping = true;
}
void Rigidbody::WakeUp() {
    wakeRequested = true;
    sleepRequested = false;
    if (state) state->sleeping = false;
}
bool Rigidbody::IsSleeping() const { return state ? state->sleeping : sleepRequested; }

bool Rigidbody::OnGrid() const {
    if (!state) return false;
    PhysicsWorld::Get().Flush();
    return state->grid;
}

// ---- Physics ------------------------------------------------------------------

void Physics::Install() {
    auto& w = PhysicsWorld::Get();
    if (w.installed) return;
    w.installed = true;
    Engine::AddHook(
        Phase::FixedStep, "physics", [] { Physics::Step(Time::FixedDelta()); }, 0);
    // Drawn poses first thing after the components' updates.
    Engine::AddHook(
        Phase::Update, "physics interpolation", [] { PhysicsWorld::Get().Interpolate(); }, -1000);
}

void Physics::Step(float seconds) { PhysicsWorld::Get().Step(seconds); }

void Physics::SetGravity(Vec3 g) {
    auto& w = PhysicsWorld::Get();
    w.gravity = g;
    w.world.setGravity(ToBt(g));
    for (auto& b : w.bodies)
        if (b->body && b->rb->useGravity) b->body->setGravity(ToBt(g));
}
Vec3 Physics::Gravity() { return PhysicsWorld::Get().gravity; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& rows = PhysicsWorld::Get().rows;
    if (ignore) {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsWorld::Get().Touch(a, b);
}

uint32_t Physics::CollisionMask(int layer) { return PhysicsWorld::Get().rows[std::clamp(layer, 0, 31)]; }

void Physics::Apply(const PhysicsSettings& s) {
    SetGravity(s.gravity);
    for (auto& [name, index] : s.layers) Layers::SetName(index, name);
    PhysicsWorld::Get().rows.fill(AllLayers);
    for (auto& p : s.ignore) {
        int a = Layers::NameToLayer(p.a), b = Layers::NameToLayer(p.b);
        if (a < 0 || b < 0) {
            Log::Errorf("physics settings {}: unknown layer in '{}' / '{}'", s.path, p.a, p.b);
            continue;
        }
        IgnoreLayerCollision(a, b);
    }
}

namespace {
struct Candidate {
    Collider* collider;
    float distance;
    uint64_t key;
    uint64_t lastGiven;
};

void Gather(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers, std::vector<Candidate>& out) {
    auto& w = PhysicsWorld::Get();
    w.EnsureGrid();
    auto consider = [&](Collider* c) {
        if (!((mask >> w.LayerOf(*c)) & 1u)) return;
        if (!c->IsActiveAndEnabled() || c->IsDestroyed()) return;
        if (triggers == QueryTriggers::Ignore && c->isTrigger) return;
        const Vec3 wc = c->WorldCenter();
        Vec3 q = c->ClosestPoint(center, wc);
        float d = glm::length(q - center);
        if (d > radius) return;
        uint64_t key = (static_cast<uint64_t>(c->HandleId().index) << 32) | c->HandleId().generation;
        out.push_back({c, glm::length(wc - center), key, 0});
    };
    w.RefreshObstacles();
    for (Collider* c : w.obstacles) consider(c);
    float reach = radius + std::max(w.cellSize, w.gridMaxR);
    w.ForCellsNear({center.x, center.z}, reach, [&](int j) {
        if (Collider* c = w.itemCollider[static_cast<size_t>(j)]) consider(c);
    });
}
bool Nearer(const Candidate& a, const Candidate& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.key < b.key;
}

/// Puts the first `count` candidates by `before` at the front, in order; the
/// rest are left behind unordered. A crowd around the centre can be hundreds
/// strong where the buffer holds ten.
template <typename Before>
void KeepFirst(std::vector<Candidate>& found, size_t count, Before&& before) {
    if (found.size() > count)
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count), found.end(), before);
    else
        std::sort(found.begin(), found.end(), before);
}
} // namespace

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

void GivenTable::Rebuild(size_t capacity, uint64_t keepFrom) {
    spare.swap(slots);
    slots.assign(capacity, Slot{});
    used = 0;
    for (const Slot& s : spare)
        if (s.key != Empty && s.call >= keepFrom) Set(s.key, s.call);
}

void GivenTable::DropGivenBefore(uint64_t call) { Rebuild(slots.size(), call); }

size_t Physics::OverlapSphere(Vec3 center, float radius, OverlapBuffer& out, uint32_t mask, QueryTriggers triggers) {
    thread_local std::vector<Candidate> found;
    found.clear();
    Gather(center, radius, mask, triggers, found);
    out.calls++;
    if (out.fair) {
        for (auto& c : found) c.lastGiven = out.lastGiven.Find(c.key);
        KeepFirst(found, out.slots.size(), [](const Candidate& a, const Candidate& b) {
            if (a.lastGiven != b.lastGiven) return a.lastGiven < b.lastGiven;
            return a.distance != b.distance ? a.distance < b.distance : a.key < b.key;
        });
    } else {
        KeepFirst(found, out.slots.size(), Nearer);
    }
    out.count = std::min(found.size(), out.slots.size());
    for (size_t i = 0; i < out.count; i++) {
        out.slots[i] = Ref<Collider>(found[i].collider);
        if (out.fair) out.lastGiven.Set(found[i].key, out.calls);
    }
    for (size_t i = out.count; i < out.slots.size(); i++) out.slots[i].Reset();
    // Forget colliders that have not been near for a long while.
    if (out.fair && out.lastGiven.Size() > 4 * (found.size() + out.slots.size()) + 256 && out.calls > 600)
        out.lastGiven.DropGivenBefore(out.calls - 600);
    return out.count;
}

size_t Physics::OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> out, uint32_t mask,
                              QueryTriggers triggers) {
    thread_local std::vector<Candidate> found;
    found.clear();
    Gather(center, radius, mask, triggers, found);
    KeepFirst(found, out.size(), Nearer);
    size_t n = std::min(found.size(), out.size());
    for (size_t i = 0; i < n; i++) out[i] = Ref<Collider>(found[i].collider);
    return n;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggers triggers) {
    auto& w = PhysicsWorld::Get();
    w.EnsureGrid();
    Vec3 dir = SafeNormalize(direction);
    if (dir == Vec3(0)) return false;
    int ignoreLayer = Layers::NameToLayer("Ignore Raycast");
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    Collider* best = nullptr;
    float bestT = length;
    auto accept = [&](Collider* c) {
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyed()) return false;
        int layer = w.LayerOf(*c);
        if (layer == ignoreLayer || !((mask >> layer) & 1u)) return false;
        if (triggers == QueryTriggers::Ignore && c->isTrigger) return false;
        return true;
    };
    // The solver's objects: every hit along the ray, then ours to filter.
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    // Queries see bodies whose contacts are switched off too, so the
    // contact filter does not apply to them.
    struct AllHits : btCollisionWorld::AllHitsRayResultCallback {
        using AllHitsRayResultCallback::AllHitsRayResultCallback;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
    } cb(from, to);
    w.world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); i++) {
        auto* owner = static_cast<Collider*>(cb.m_collisionObjects[i]->getUserPointer());
        // A body's hit names its first collider; find the one actually struck.
        if (!owner) continue;
        float t = cb.m_hitFractions[i] * length;
        if (t >= bestT) continue;
        Collider* struck = owner;
        if (auto it = w.entries.find(owner); it != w.entries.end() && it->second.body) {
            float nearest = 1e30f;
            for (Collider* c : it->second.body->colliders) {
                float d = c->RayDistance(origin, dir);
                if (d >= 0 && std::abs(d - t) < nearest) nearest = std::abs(d - t), struck = c;
            }
        }
        if (!accept(struck)) continue;
        best = struck;
        bestT = t;
    }
    for (Collider* c : w.itemCollider) {
        if (!c || !accept(c)) continue;
        float t = c->RayDistance(origin, dir);
        if (t >= 0 && t < bestT) best = c, bestT = t;
    }
    if (!best) return false;
    hit.collider = Ref<Collider>(best);
    hit.object = Ref<Object>(&best->GetObject());
    hit.distance = bestT;
    hit.point = origin + dir * bestT;
    Vec3 inside = best->ClosestPoint(hit.point - dir * 1e-3f);
    hit.normal = SafeNormalize(hit.point - dir * 1e-3f - inside);
    if (hit.normal == Vec3(0)) hit.normal = -dir;
    return true;
}

std::vector<Collider*> Physics::StaticColliders() {
    auto& w = PhysicsWorld::Get();
    w.Flush();
    std::vector<Collider*> out;
    for (auto& [c, e] : w.entries)
        if (!e.body && c->IsActiveAndEnabled() && !c->isTrigger) out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->HandleId().index < b->HandleId().index; });
    return out;
}

void Physics::Reset() {
    auto& w = PhysicsWorld::Get();
    w.rebuildAll = true;
    w.Flush();
    w.recent.clear();
    w.pairs.clear();
    w.notices.clear();
}

} // namespace bm
