/*
 * Passes calls from components, game code and the engine's hooks on to a physics world, and
 * answers overlap and ray queries from what that world holds. A body with a record keeps its pose
 * there, and while it is on the grid its velocity and tag live in the crowd solver; otherwise its
 * own fields and transform serve. Queries bring the world up to date first, then search the crowd
 * separately from the other colliders. Layer names and the layer matrix belong to the whole
 * program and work with no world alive.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/BodyNotices.h"
#include "engine/physics/CrowdSolver.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace bm {

using namespace physics;

// ---- Notices from components -------------------------------------------------

namespace physics {
void ColliderSwitched(Collider& c) {
    Physics::Install();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Registry().ColliderSwitched(c);
}

// A body's record knows the registry that holds it, which need not be the
// current world's; a collider's entry may be in any world alive.
void ColliderGone(Collider& c) {
    for (PhysicsWorld* w : PhysicsWorld::Alive()) w->ColliderGone(c);
}

// A body that has a record stays with the registry holding it, even when a newer world has become
// current. One without a record goes to the newest world, and with none alive the notice is
// dropped.
void BodySwitched(Rigidbody& rb, bool on) {
    Physics::Install();
    if (rb.state)
        rb.state->registry->BodySwitched(rb, on);
    else if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Registry().BodySwitched(rb, on);
}

void BodyGone(Rigidbody& rb) {
    if (rb.state) rb.state->registry->BodyGone(rb);
}
} // namespace physics

// ---- Rigidbody ----------------------------------------------------------------

Rigidbody::~Rigidbody() { physics::BodyGone(*this); }
void Rigidbody::OnEnable() { physics::BodySwitched(*this, true); }
void Rigidbody::OnDisable() { physics::BodySwitched(*this, false); }

// A grid body's velocity is kept by the crowd solver.
Vec3 Rigidbody::Velocity() const { return state && state->crowd ? state->crowd->Velocity(state->member) : velocity; }
// The conditional picks the place to write to, the solver's slot or the body's own field. The flag
// makes the next step wake a sleeping grid body.
void Rigidbody::SetVelocity(Vec3 v) {
    (state && state->crowd ? state->crowd->Velocity(state->member) : velocity) = v;
    velocityChanged = true;
}
void Rigidbody::SetAngularVelocity(Vec3 w) {
    angularVelocity = w;
    velocityChanged = true;
}
// The floor on mass keeps a zero mass from dividing by zero. An impulse of 4 on mass 2 adds a
// speed of 2.
void Rigidbody::AddImpulse(Vec3 impulse) { SetVelocity(Velocity() + impulse / std::max(1e-4f, mass)); }

CrowdTag Rigidbody::Tag() const { return state && state->crowd ? state->crowd->Tag(state->member) : tag; }
void Rigidbody::SetTag(const CrowdTag& t) { (state && state->crowd ? state->crowd->Tag(state->member) : tag) = t; }

Vec3 Rigidbody::Position() const { return state ? state->Pos() : GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return state ? state->rot : GetTransform().Rotation(); }

void Rigidbody::Teleport(Vec3 p) { Teleport(p, Rotation()); }
// Sets the previous pose along with the current one, so that drawing between steps does not sweep
// the body across the gap.
void Rigidbody::Teleport(Vec3 p, Quat q) {
    Transform& t = GetTransform();
    t.SetPositionAndRotation(p, q);
    if (!state) return;
    state->SetPos(p);
    state->SetPrevPos(p);
    state->rot = state->prevRot = q;
    // Recorded from the transform after the write, so the next step does not take this placement
    // for a move made by other code.
    state->writtenPos = t.Position();
    state->writtenRot = t.Rotation();
    state->writtenVersion = t.Version();
    state->registry->Placed(*state);
}

// Each request clears the other, so the later of Sleep and WakeUp wins. The flags also carry the
// request for a body that has no record yet.
void Rigidbody::Sleep() {
    sleepRequested = true;
    wakeRequested = false;
    // Written directly, not through SetVelocity, whose flag would wake a grid body again at the
    // next step.
    velocity = angularVelocity = Vec3(0);
    if (state && state->crowd) state->crowd->Velocity(state->member) = Vec3(0);
    if (state) state->sleeping = true;
}
void Rigidbody::WakeUp() {
    wakeRequested = true;
    sleepRequested = false;
    if (state) state->sleeping = false;
}
bool Rigidbody::IsSleeping() const { return state ? state->sleeping : sleepRequested; }

// Whether a body is on the grid is settled when it is rebuilt, so pending changes are flushed
// before the answer is read.
bool Rigidbody::OnGrid() const {
    if (!state) return false;
    state->registry->Flush();
    return state->grid;
}

// ---- Physics ------------------------------------------------------------------

void Physics::Install() {
    // Several places call this, and the flag keeps the hooks from being added twice. The hooks
    // look up the current world each time they run, so they are tied to no single world.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddHook(
        Phase::FixedStep, "physics", [] { Physics::Step(Time::FixedDelta()); }, 0);
    // Drawn poses first thing after the components' updates.
    Engine::AddHook(
        Phase::Update, "physics interpolation",
        [] {
            if (PhysicsWorld* w = PhysicsWorld::Current()) w->Interpolate();
        },
        -1000);
}

void Physics::Step(float seconds) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Step(seconds);
}

void Physics::SetGravity(Vec3 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}
Vec3 Physics::Gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The matrix indexes and shifts by these numbers without clamping them in Set and Touch, so
    // the range must be checked here.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    LayerMatrix::Set(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayerMatrix::Touch(a, b);
}

uint32_t Physics::CollisionMask(int layer) { return LayerMatrix::Row(layer); }

// Gravity reaches a world only if one is alive at the call, while names and pairs hold for the
// whole program. Names go in before the pairs that look them up, and the matrix is reset so that
// pairs from earlier settings do not linger.
void Physics::Apply(const PhysicsSettings& s) {
    SetGravity(s.gravity);
    for (auto& [name, index] : s.layers) Layers::SetName(index, name);
    LayerMatrix::TouchAll();
    for (auto& p : s.ignore) {
        int a = Layers::NameToLayer(p.a), b = Layers::NameToLayer(p.b);
        // A pair with an unknown name is skipped alone; the pairs after it still apply.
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
};

// Puts the index in the high half, so ties sort by index and then by generation. Index 3,
// generation 2 gives 3 * 2^32 + 2.
uint64_t KeyOf(const Collider& c) {
    return (static_cast<uint64_t>(c.HandleId().index) << 32) | c.HandleId().generation;
}

// Hands `out` each collider that passes the filters and reaches the sphere. The test uses the
// collider's closest point but the distance reported is to its centre: a ball of radius 1 centred
// 2.5 away is 1.5 away at its surface, so a query of radius 2 finds it and reports 2.5.
template <typename Out>
void Gather(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers, Out&& out) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    w->Prepare();
    auto consider = [&](Collider* c) {
        if (!((mask >> LayerMatrix::Clamp(c->GetObject().Layer())) & 1u)) return;
        if (!c->IsActiveAndEnabled() || c->IsDestroyed()) return;
        if (triggers == QueryTriggers::Ignore && c->isTrigger) return;
        const Vec3 wc = c->WorldCenter();
        Vec3 q = c->ClosestPoint(center, wc);
        float d = glm::length(q - center);
        if (d > radius) return;
        out(c, glm::length(wc - center));
    };
    // Obstacles are all tested, while the crowd offers only those near the sphere.
    for (Collider* c : w->Registry().Obstacles()) consider(c);
    w->Crowd().ForEachNear(center, radius, consider);
}
} // namespace

size_t Physics::OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> out, uint32_t mask,
                              QueryTriggers triggers) {
    // Kept between calls to reuse its memory, and one per thread so that queries on worker threads
    // do not share it.
    thread_local std::vector<Candidate> found;
    found.clear();
    Gather(center, radius, mask, triggers, [](Collider* c, float distance) {
        found.push_back({c, distance, KeyOf(*c)});
    });
    auto nearer = [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.key < b.key;
    };
    // A crowd around the centre can be hundreds strong where the array holds ten.
    if (found.size() > out.size())
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(out.size()), found.end(), nearer);
    else
        std::sort(found.begin(), found.end(), nearer);
    // Slots of `out` past the returned count are left as they were.
    size_t n = std::min(found.size(), out.size());
    for (size_t i = 0; i < n; i++) out[i] = Ref<Collider>(found[i].collider);
    return n;
}

void Physics::OverlapSphereAll(Vec3 center, float radius, std::vector<OverlapHit>& out, uint32_t mask,
                               QueryTriggers triggers) {
    out.clear();
    // The hits hold plain pointers, not Refs, so they must be used before their colliders can be
    // destroyed.
    Gather(center, radius, mask, triggers, [&](Collider* c, float distance) { out.push_back({c, distance}); });
}

// Searches the general solver's hits, then the crowd, with both passes lowering the same `bestT`.
// The direction is normalized, so distances along the ray are in world units, and a zero direction
// hits nothing.
bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return false;
    w->Prepare();
    Vec3 dir = SafeNormalize(direction);
    if (dir == Vec3(0)) return false;
    // Negative when no layer has that name, which then matches no collider's clamped layer.
    int ignoreLayer = Layers::NameToLayer("Ignore Raycast");
    // The solver needs a finite end point, so an unlimited ray stops at 1e5.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    Collider* best = nullptr;
    float bestT = length;
    auto accept = [&](Collider* c) {
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyed()) return false;
        int layer = LayerMatrix::Clamp(c->GetObject().Layer());
        if (layer == ignoreLayer || !((mask >> layer) & 1u)) return false;
        if (triggers == QueryTriggers::Ignore && c->isTrigger) return false;
        return true;
    };
    // The general solver's objects: every hit along the ray, then ours to filter.
    thread_local std::vector<BulletAdapter::RayHit> hits;
    hits.clear();
    w->General().RayHits(origin, origin + dir * length, hits);
    for (const auto& [owner, fraction] : hits) {
        // A body's hit names its first collider; find the one actually struck.
        if (!owner) continue;
        float t = fraction * length;
        if (t >= bestT) continue;
        Collider* struck = owner;
        // Picks the body's collider whose own ray distance lies closest to the solver's. With a
        // hit at 5 and colliders at 5.02 and 8, the first is taken; if none is met by the ray, the
        // owner stands.
        if (const ColliderEntry* e = w->Registry().Find(owner); e && e->body) {
            float nearest = 1e30f;
            for (Collider* c : e->body->colliders) {
                float d = c->RayDistance(origin, dir);
                if (d >= 0 && std::abs(d - t) < nearest) nearest = std::abs(d - t), struck = c;
            }
        }
        // Filtering comes before `bestT` is lowered, so a collider that is left out does not hide
        // one behind it.
        if (!accept(struck)) continue;
        best = struck;
        bestT = t;
    }
    for (Collider* c : w->Crowd().Colliders()) {
        if (!c || !accept(c)) continue;
        float t = c->RayDistance(origin, dir);
        // A negative distance means the ray misses.
        if (t >= 0 && t < bestT) best = c, bestT = t;
    }
    if (!best) return false;
    hit.collider = Ref<Collider>(best);
    hit.object = Ref<Object>(&best->GetObject());
    hit.distance = bestT;
    hit.point = origin + dir * bestT;
    // Steps back a little along the ray and takes the direction from the collider's closest point
    // to there. A ray straight down onto a floor at height 0 backs up to 0.001 and gets a normal
    // of (0, 1, 0). If the two points coincide, the normal faces back along the ray.
    Vec3 inside = best->ClosestPoint(hit.point - dir * 1e-3f);
    hit.normal = SafeNormalize(hit.point - dir * 1e-3f - inside);
    if (hit.normal == Vec3(0)) hit.normal = -dir;
    return true;
}

void Physics::PrepareSideBySideQueries() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    w->Prepare();
    // The results are dropped on purpose: the call is made so that each matrix is already worked
    // out when workers read it.
    for (Collider* c : w->Registry().Obstacles()) c->GetTransform().LocalToWorld();
    for (Collider* c : w->Crowd().Colliders())
        if (c) c->GetTransform().LocalToWorld();
}

void Physics::CrowdMembers(std::vector<CrowdMember>& out) {
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    // Bodies made or switched since the last step join the grid first.
    w->Registry().Flush();
    w->Crowd().Members(out);
}

std::vector<Collider*> Physics::StaticColliders() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Registry().StaticColliders() : std::vector<Collider*>{};
}

void Physics::Reset() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Reset();
}

} // namespace bm
