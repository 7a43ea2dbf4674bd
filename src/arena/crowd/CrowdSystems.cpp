#include "arena/crowd/CrowdSystems.h"

#include "arena/ArenaEvents.h"
#include "arena/DecorDice.h"
#include "arena/GameController.h"
#include "arena/Global.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/CaptureRules.h"
#include "arena/crowd/Formation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "foundation/core/Spawner.h"
#include "foundation/shell/MobileController.h"

namespace bm {

namespace {

uint32_t FollowerMask() {
    uint32_t mask = 0;
    for (const char* name : {"Movable", "OutsideScreen"})
        if (int l = Layers::NameToLayer(name); l >= 0) mask |= 1u << l;
    return mask;
}

// The capture rules on the match's avatars and followers.
struct MatchCrowd {
    std::vector<DetectionComponent*> detectors = World::All<DetectionComponent>();

    const std::vector<DetectionComponent*>& Detectors() const { return detectors; }
    bool DetectorLive(DetectionComponent* d) const { return d && !d->IsDestroyed(); }
    bool DetectionEnabled(DetectionComponent* d) const { return d->isDetectionEnabled; }
    Player* LeaderOfDetector(DetectionComponent* d) const { return d->currentLeader.Get(); }
    int Hits(DetectionComponent* d) const { return d->collidersHitAmount; }
    bool SlotLive(DetectionComponent* d, int j) const { return d->colliders[static_cast<size_t>(j)] != nullptr; }
    FollowerComponent* FollowerAt(DetectionComponent* d, int j) const {
        return d->colliders[static_cast<size_t>(j)]->GetObject().Get<FollowerComponent>();
    }
    Player* LeaderOf(FollowerComponent* f) const { return f->Leader(); }
    int Level(Player* l) const { return l->CurrentLevel(); }
    int CrowdLevel(FollowerComponent* f) const { return f->rb->Tag().level; }
    int Count(Player* l) const { return l->FollowersCount(); }
    bool IsHuman(Player* l) const { return !l->IsBot(); }
    bool IsActive(Player* l) const { return l->GetObject().ActiveInHierarchy(); }
    void Effect(FollowerComponent* f, CaptureEffect e) {
        if (e == CaptureEffect::None) return;
        Spawner* spawner = Spawner::Instance();
        if (!spawner) return;
        if (Object* fx = spawner->Spawn(e == CaptureEffect::Heart ? "heart" : "broken_heart")) {
            fx->SetParent(&f->GetObject(), false);
            fx->GetTransform().SetLocalPosition({0, 1.5f, 0});
        }
    }
    void Add(Player* l, FollowerComponent* f) { l->AddFollower(*f, true); }
    void Remove(Player* l, FollowerComponent* f) { l->RemoveFollower(*f, true); }
    void Eliminate(Player* taker, Player* victim) { taker->Eliminate(*victim); }
    void ReportTheft() { ArenaEvents::FollowerStolen().Raise(); }
    void ReportKill(Player* taker, Player* victim) {
        ArenaEvents::AvatarEliminated().Raise(*taker, *victim);
        if (GameController* game = GameController::Instance())
            if (GameFlowController* flow = game->GetFlow())
                flow->AnnounceKill(taker->KillCount(), victim->PlayerName());
    }
    void ReportGain() { ArenaEvents::FollowerGained().Raise(); }
    void Tap() {
        if (MobileController* shell = MobileController::Shell()) shell->TriggerTaptic(2.0f);
    }
    void Launch(FollowerComponent* f, Player* l) {
        if (Rigidbody* rb = f->rb.Get()) {
            Vec3 to = l->GetTransform().Position() - rb->GetTransform().Position();
            rb->SetVelocity(SafeNormalize(to) * Global::FollowerMagnetSpeed);
            rb->isKinematic = false;
        }
        if (Collider* c = f->col.Get()) c->isTrigger = false;
    }
    void SetLeader(FollowerComponent* f, Player* l) { f->SetLeader(l); }
};

} // namespace

void CrowdSystems::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Detection before capture, so that the pass never walks slots of a
    // leader's previous radius; the formation and hops after both.
    Engine::AddHook(Phase::Update, "arena.detect", &CrowdSystems::Detect, 100);
    Engine::AddHook(Phase::Update, "arena.capture", &CrowdSystems::Capture, 101);
    Engine::AddHook(Phase::Update, "arena.form", &CrowdSystems::Form, 102);
    Engine::AddHook(Phase::Update, "arena.hop", &CrowdSystems::Hop, 103);
}

void CrowdSystems::Detect() {
    static uint32_t mask = 0;
    if (mask == 0) mask = FollowerMask();
    // Each detector's query reads the scene and writes only its own slots,
    // so they can run side by side on worker threads once the scene is ready
    // to be read from several at once.
    struct Query {
        DetectionComponent* detector;
        Vec3 centre;
    };
    static std::vector<Query> queries;
    World::Each<DetectionComponent>([](DetectionComponent& d) {
        if (d.isDetectionEnabled) queries.push_back({&d, d.GetTransform().Position()});
    });
    if (queries.empty()) return;
    Physics::PrepareSideBySideQueries();
    ParallelFor(queries.size(), 1, [](size_t from, size_t to) {
        for (size_t i = from; i < to; i++) {
            DetectionComponent& d = *queries[i].detector;
            d.collidersHitAmount = static_cast<int>(d.colliders.Query(queries[i].centre, d.detectionRadius, mask));
        }
    });
    queries.clear();
}

void CrowdSystems::Capture() {
    MatchCrowd crowd;
    if (crowd.detectors.empty()) return;
    RunCapturePass(crowd, GameController::CurrentGameMode());
}

namespace {

// One leader's crowd for a frame: its ring of slots and the way it heads.
struct Ring {
    uint64_t owner;
    const Player* leader;
    std::vector<Vec2> targets; // by slot
    Vec3 heading;
    float yaw;
    Quat yawOnly;
    bool standing; // the leader stands still: its slots only shimmer
};

// Every leader's ring, in the scene's order of leaders, which is the order
// the rings' jitter is drawn in.
void DrawRings(std::vector<Ring>& rings) {
    rings.clear();
    World::Each<FollowingPlayerComponent>([&](FollowingPlayerComponent& marker) {
        Player* leader = marker.player.Get();
        if (!leader || leader->FollowersList().empty()) return;
        Ring& ring = rings.emplace_back();
        ring.owner = leader->CrowdNumber();
        ring.leader = leader;
        Vec3 lp = leader->GetTransform().Position();
        AssignRingSlots({lp.x, lp.z}, leader->FollowersList().size(), &Random::Shared(), ring.targets);
        ring.heading = leader->CurrentDirection();
        ring.standing = !leader->IsMoving();
        ring.yaw = ToEulerDegrees(LookRotation(ring.heading)).y;
        // A body turned about the vertical alone (almost always) reads back as
        // (0, y, 0), so it takes the leader's yaw as is, without the round trip
        // through angles; one leaning some other way keeps its pitch and roll.
        ring.yawOnly = EulerDegrees({0, ring.yaw, 0});
    });
}

const Ring* RingOf(const std::vector<Ring>& rings, uint64_t owner) {
    if (owner == 0) return nullptr;
    for (const Ring& r : rings)
        if (r.owner == owner) return &r;
    return nullptr;
}

// What a member's pull leaves to be done on the main thread, in the
// members' order, once every batch is through: moving a body the step does
// not move, switching its collider and turning its model all stamp the scene
// (transform stamps come from one clock), so workers only work them out.
struct Pending {
    FollowerComponent* moved = nullptr; // kinematic: moved by its velocity
    Vec3 velocity{0};
    Collider* switched = nullptr;
    bool colliderOn = false;
    Transform* turned = nullptr; // the model, to this local rotation
    Quat turn{1, 0, 0, 0};
};

// One member's pull written back: the velocity of a body the step moves
// (its own row in the solver's arrays), and the rest worked out for later.
void Follow(FollowerComponent& f, Rigidbody& rb, Collider* col, const Ring& ring, Vec2 velocity, bool colliderOn,
            Pending& later) {
    Vec3 v(velocity.x, 0, velocity.y);
    if (rb.isKinematic) {
        later.moved = &f;
        later.velocity = v;
    } else {
        rb.SetVelocity(v);
    }
    if (col && col->Enabled() != colliderOn) later.switched = col, later.colliderOn = colliderOn;
    if (f.GetObject().ChildCount() == 0 || ring.heading == Vec3(0)) return;
    Transform& model = f.GetObject().Child(0).GetTransform();
    const Quat now = model.Rotation();
    Quat to;
    if (now.x == 0 && now.z == 0) {
        // Heading on as before, the model already faces the way: no need to
        // work its local turn out again.
        if (now == ring.yawOnly) return;
        to = ring.yawOnly;
    } else {
        Vec3 e = ToEulerDegrees(now);
        to = EulerDegrees({e.x, ring.yaw, e.z});
    }
    const Quat local = model.LocalRotationFor(to);
    if (local != model.LocalRotation()) later.turned = &model, later.turn = local;
}

void Apply(const Pending& p, float dt) {
    if (p.moved) {
        Transform& t = p.moved->GetTransform();
        t.SetPosition(t.Position() + p.velocity * dt);
    }
    if (p.switched) p.switched->SetEnabled(p.colliderOn);
    if (p.turned) p.turned->SetLocalRotation(p.turn);
}

} // namespace

void CrowdSystems::Form() {
    GameController* game = GameController::Instance();
    const float speed = game ? game->FollowerBaseSpeed() : 2.5f;
    const float dt = Time::Delta();
    static std::vector<Ring> rings;
    DrawRings(rings);
    // In Stay a crowd stays where it was captured: the rings are drawn (they
    // take the same dice) and nothing is moved.
    if (rings.empty() || GameController::CurrentGameMode() == GameMode::Stay) {
        rings.clear();
        return;
    }

    // The members come from the crowd grid in the order they joined it, each
    // with its crowd and slot on its tag. A member's pull depends on its own
    // numbers alone, so batches of members are gathered, pulled and written
    // back as a job that can run on worker threads, each batch while its
    // members are in cache; what must touch the scene in order waits for the end.
    static std::vector<CrowdMember> members;
    Physics::CrowdMembers(members);
    static std::vector<Pending> pending;
    pending.assign(members.size(), Pending{});
    const float maxDistance = Global::MaxDistanceBetweenPlayerAndFollower;
    ParallelFor(members.size(), FormationRules::Batch, [&](size_t from, size_t to) {
        struct Taken {
            FollowerComponent* follower;
            Collider* col;
            const Ring* ring;
            size_t member;
        };
        thread_local FormationArrays a;
        thread_local std::vector<Taken> taken;
        a.Resize(to - from);
        taken.clear();
        for (size_t k = from; k < to; k++) {
            const CrowdMember& m = members[k];
            const Ring* ring = RingOf(rings, m.tag.owner);
            if (!ring || m.tag.slot >= ring->targets.size()) continue;
            FollowerComponent* f = ring->leader->FollowersList()[m.tag.slot].Get();
            // Its own body (compared by handle: the body is live, so the same
            // handle is the same body, with no look-up in the handle table).
            if (!f || f->rb.RawId() != m.body->HandleId()) continue;
            const size_t i = taken.size();
            Collider* col = f->col.Get();
            taken.push_back({f, col, ring, k});
            Vec3 p = f->GetTransform().Position();
            a.followersPosition[i] = {p.x, p.z};
            Vec3 v = m.body->Velocity();
            a.followersVelocity[i] = {v.x, v.z};
            a.targetsPosition[i] = ring->targets[m.tag.slot];
            // Around a leader on the move its followers press on into what
            // they meet, and shove a chair along with the crowd; around one
            // that stands, a follower that a prop keeps off its slot rests
            // against the prop instead of pressing into it for good.
            a.followersLean[i] = ring->standing ? m.lean : Vec2(0);
            a.followersSeed[i] = f->seed;
            a.isColliderEnabled[i] = col && col->Enabled() ? 1 : 0;
        }
        RunFormationJob(a, 0, taken.size(), speed, maxDistance);
        for (size_t i = 0; i < taken.size(); i++) {
            const Taken& t = taken[i];
            Follow(*t.follower, *members[t.member].body, t.col, *t.ring, a.followersVelocity[i],
                   a.isColliderEnabled[i] == 1, pending[t.member]);
        }
        taken.clear(); // the worker keeps the room, not this frame's pointers
    });
    for (const Pending& p : pending) Apply(p, dt);
    // The lists keep their room for the next frame, not this frame's pointers.
    members.clear();
    pending.clear();
    rings.clear();
}

void CrowdSystems::Hop() {
    const float dt = Time::Delta();
    World::Visit<FollowerIdleAnimationComponent>([dt](FollowerIdleAnimationComponent& c) { c.Step(dt); });
}

void FollowerIdleAnimationComponent::Step(float dt) {
    if (!systemEnabled) return;
    // The hop only dresses the crowd: drawn from the match's dice, the deal
    // would hang on which followers happen to be in view.
    static Random previewDice(7);
    Random& random = preview ? previewDice : DecorDice();
    if (animationTimer == NotStarted) animationTimer = random.Range(0.f, maxAnimationTimer);
    animationTimer -= dt;
    if (animationTimer > 0) return;
    animationTimer = random.Range(minAnimationTimer, maxAnimationTimer);
    if (Tween* t = tween.Get()) {
        t->Restart(true);
        return;
    }
    if (GetObject().ChildCount() == 0) return;
    PunchTween& hop = Tweens::PunchPosition(GetObject().Child(0), {0, jumpPower, 0}, 0.5f, 1, 1);
    hop.SetAutoKill(false);
    tween = Ref<Tween>(&hop);
}

Player* FollowerComponent::Leader() const {
    const Rigidbody* body = rb.Get();
    return body ? Player::OfCrowdNumber(body->Tag().owner) : nullptr;
}

void FollowerComponent::SetLeader(Player* leader) {
    Rigidbody* body = rb.Get();
    if (!body) return;
    CrowdTag tag = body->Tag();
    tag.owner = leader ? leader->CrowdNumber() : 0;
    tag.level = leader ? leader->CurrentLevel() : 0;
    body->SetTag(tag);
}

void FollowerController::Start() {
    idleComponent = Ref<FollowerIdleAnimationComponent>(GetObject().GetInParent<FollowerIdleAnimationComponent>());
    Switch(false);
}

void FollowerController::OnBecameVisible() { Switch(true); }
void FollowerController::OnBecameInvisible() { Switch(false); }

void FollowerController::Switch(bool visible) {
    if (FollowerIdleAnimationComponent* idle = idleComponent.Get()) idle->systemEnabled = visible;
    int layer = Layers::NameToLayer(visible ? "Movable" : "OutsideScreen");
    FollowerComponent* root = GetObject().GetInParent<FollowerComponent>();
    Object& top = root ? root->GetObject() : GetObject();
    if (layer >= 0) top.SetLayerRecursively(layer);
}

} // namespace bm
