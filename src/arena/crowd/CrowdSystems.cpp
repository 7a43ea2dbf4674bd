#include "arena/crowd/CrowdSystems.h"

#include "arena/ArenaEvents.h"
#include "arena/DecorDice.h"
#include "arena/GameController.h"
#include "arena/Global.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/CaptureRules.h"
#include "arena/crowd/Formation.h"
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
    Player* LeaderOf(FollowerComponent* f) const { return f->currentLeader.Get(); }
    int Level(Player* l) const { return l->CurrentLevel(); }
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
    void SetLeader(FollowerComponent* f, Player* l) { f->currentLeader = Ref<Player>(l); }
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

void CrowdSystems::Form() {
    GameController* game = GameController::Instance();
    const float speed = game ? game->FollowerBaseSpeed() : 2.5f;
    const bool stay = GameController::CurrentGameMode() == GameMode::Stay;
    const float dt = Time::Delta();
    FormationArrays a;
    // Each member's parts, looked up once for both passes over the crowd.
    struct Member {
        FollowerComponent* follower;
        Rigidbody* rb;
        Collider* col;
    };
    std::vector<Member> members;
    World::Each<FollowingPlayerComponent>([&](FollowingPlayerComponent& marker) {
        Player* leader = marker.player.Get();
        if (!leader) return;
        const auto& list = leader->FollowersList();
        const size_t n = list.size();
        if (n == 0) return;
        a.Resize(n);
        members.assign(n, Member{nullptr, nullptr, nullptr});
        Vec3 lp = leader->GetTransform().Position();
        AssignRingSlots({lp.x, lp.z}, n, &Random::Shared(), a.targetsPosition);
        // In Stay a crowd stays where it was captured: the pull is worked out
        // and nothing is moved by it.
        const bool move = !stay;
        const Vec3 heading = leader->CurrentDirection();
        const float yaw = ToEulerDegrees(LookRotation(heading)).y;
        // A body turned about the vertical alone (almost always) reads back as
        // (0, y, 0), so it takes the leader's yaw as is, without the round trip
        // through angles; one leaning some other way keeps its pitch and roll.
        const Quat yawOnly = EulerDegrees({0, yaw, 0});
        // A big crowd goes in stretches: a stretch's members are still in the
        // processor's cache when their results are written back, where a
        // crowd of thousands read whole would have left it long before. Each
        // member's pull depends on its own numbers alone, so the results are
        // those of one job over the whole crowd.
        for (size_t from = 0; from < n; from += FormationStretch) {
            const size_t to = std::min(n, from + FormationStretch);
            for (size_t i = from; i < to; i++) {
                FollowerComponent* f = list[i].Get();
                if (!f) continue;
                Member& m = members[i];
                m = {f, f->rb.Get(), f->col.Get()};
                Vec3 p = f->GetTransform().Position();
                a.followersPosition[i] = {p.x, p.z};
                Vec3 v = m.rb ? m.rb->Velocity() : Vec3(0);
                a.followersVelocity[i] = {v.x, v.z};
                a.followersSeed[i] = f->seed;
                a.isColliderEnabled[i] = m.col && m.col->Enabled() ? 1 : 0;
            }
            RunFormationJob(a, from, to, speed, Global::MaxDistanceBetweenPlayerAndFollower);
            if (!move) continue;
            for (size_t j = from; j < to; j++) {
                auto [f, rb, col] = members[j];
                if (!f) continue;
                Vec3 v(a.followersVelocity[j].x, 0, a.followersVelocity[j].y);
                if (!rb || rb->isKinematic)
                    f->GetTransform().SetPosition(f->GetTransform().Position() + v * dt);
                else
                    rb->SetVelocity(v);
                if (col) col->SetEnabled(a.isColliderEnabled[j] == 1);
                if (f->GetObject().ChildCount() > 0 && heading != Vec3(0)) {
                    Transform& model = f->GetObject().Child(0).GetTransform();
                    const Quat now = model.Rotation();
                    if (now.x == 0 && now.z == 0) {
                        // Heading on as before, the model already faces the way:
                        // no need to work its local turn out again.
                        if (now != yawOnly) model.SetRotation(yawOnly);
                    } else {
                        Vec3 e = ToEulerDegrees(now);
                        model.SetEulerAngles({e.x, yaw, e.z});
                    }
                }
            }
        }
    });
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
