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

// Members of a crowd taken in at a time by the formation: about 160 KB of
// their objects, well inside a core's own cache.
constexpr size_t FormationStretch = 256;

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
    World::Each<DetectionComponent>([](DetectionComponent& d) {
        if (!d.isDetectionEnabled) return;
        d.collidersHitAmount =
            static_cast<int>(d.colliders.Query(d.GetTransform().Position(), d.detectionRadius, mask));
    });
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
};

// A crowd member taken into the formation's arrays.
struct Taken {
    FollowerComponent* follower;
    Rigidbody* rb;
    Collider* col;
    const Ring* ring;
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

// Writes one member's pull back: its velocity (its position, for a body the
// step does not move), its collider, and its model turned the way the crowd heads.
void Follow(const Taken& t, Vec2 velocity, bool colliderOn, float dt) {
    auto [f, rb, col, ring] = t;
    Vec3 v(velocity.x, 0, velocity.y);
    if (rb->isKinematic)
        f->GetTransform().SetPosition(f->GetTransform().Position() + v * dt);
    else
        rb->SetVelocity(v);
    if (col) col->SetEnabled(colliderOn);
    if (f->GetObject().ChildCount() == 0 || ring->heading == Vec3(0)) return;
    Transform& model = f->GetObject().Child(0).GetTransform();
    const Quat now = model.Rotation();
    if (now.x == 0 && now.z == 0) {
        // Heading on as before, the model already faces the way: no need to
        // work its local turn out again.
        if (now != ring->yawOnly) model.SetRotation(ring->yawOnly);
    } else {
        Vec3 e = ToEulerDegrees(now);
        model.SetEulerAngles({e.x, ring->yaw, e.z});
    }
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
    // with its crowd and slot on its tag; a member's pull depends on its own
    // numbers alone, so the order changes no result. They go in stretches, so
    // that a stretch's members are still in the processor's cache when their
    // results are written back.
    static std::vector<CrowdMember> members;
    Physics::CrowdMembers(members);
    static FormationArrays a;
    a.Resize(FormationStretch);
    static std::vector<Taken> taken;
    taken.clear();
    auto flush = [&] {
        RunFormationJob(a, 0, taken.size(), speed, Global::MaxDistanceBetweenPlayerAndFollower);
        for (size_t j = 0; j < taken.size(); j++)
            Follow(taken[j], a.followersVelocity[j], a.isColliderEnabled[j] == 1, dt);
        taken.clear();
    };
    for (const CrowdMember& m : members) {
        const Ring* ring = RingOf(rings, m.tag.owner);
        if (!ring || m.tag.slot >= ring->targets.size()) continue;
        FollowerComponent* f = ring->leader->FollowersList()[m.tag.slot].Get();
        if (!f || f->rb.Get() != m.body) continue;
        const size_t i = taken.size();
        Collider* col = f->col.Get();
        taken.push_back({f, m.body, col, ring});
        Vec3 p = f->GetTransform().Position();
        a.followersPosition[i] = {p.x, p.z};
        Vec3 v = m.body->Velocity();
        a.followersVelocity[i] = {v.x, v.z};
        a.targetsPosition[i] = ring->targets[m.tag.slot];
        a.followersSeed[i] = f->seed;
        a.isColliderEnabled[i] = col && col->Enabled() ? 1 : 0;
        if (taken.size() == FormationStretch) flush();
    }
    flush();
    // The lists keep their room for the next frame, not this frame's pointers.
    members.clear();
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
