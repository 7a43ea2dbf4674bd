// The avatar and the crowd systems on real objects and physics.
#include "support/SceneFixture.h"

#include "arena/ArenaTypes.h"
#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/CrowdSystems.h"
#include "arena/crowd/Formation.h"
#include "engine/core/Clock.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "meta/menu/MenuBadges.h"
#include <set>

using namespace bm;

namespace {

class Crowd : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterArenaTypes();
        Physics::Install();
        PhysicsSettings settings;
        settings.gravity = {0, 0, 0};
        settings.layers = {{"Movable", 8}, {"OutsideScreen", 9}, {"Player", 10}};
        Physics::Apply(settings);
        Time::SetFixedDelta(1.f / 60);
        GameController::gameMode = GameMode::Classic;
    }
    void TearDown() override {
        Physics::Apply(PhysicsSettings{});
        SceneFixture::TearDown();
    }
    Player& Avatar(std::string name, Vec3 at, bool bot = true) {
        Object& o = Object::Create(name);
        o.GetTransform().SetPosition(at);
        Object::Create("mesh", &o);
        auto* rb = o.Add<Rigidbody>();
        rb->constraints = FreezePositionY | FreezeRotation;
        rb->useGravity = false;
        rb->isKinematic = true;
        auto* d = o.Add<DetectionComponent>();
        auto* p = o.Add<Player>();
        p->levelUpData = {{2, 0}, {3, 10}, {4, 30}, {5.2f, 250}};
        d->currentLeader = Ref<Player>(p);
        o.Add<FollowingPlayerComponent>()->player = Ref<Player>(p);
        p->Awake();
        p->SetBot(bot);
        p->SetPlayerName(name);
        return *p;
    }
    FollowerComponent& Follower(Vec3 at) {
        Object& o = Object::Create("follower");
        o.SetLayer(8);
        o.GetTransform().SetPosition(at);
        Object::Create("body", &o);
        auto* c = o.Add<SphereCollider>();
        c->radius = 0.25f;
        c->isTrigger = true;
        auto* rb = o.Add<Rigidbody>();
        rb->constraints = FreezePositionY | FreezeRotation;
        rb->useGravity = false;
        rb->isKinematic = true;
        rb->drag = 1;
        auto* f = o.Add<FollowerComponent>();
        f->rb = Ref<Rigidbody>(rb);
        f->col = Ref<Collider>(c);
        f->seed = 0.75f;
        return *f;
    }
    void Join(Player& p, FollowerComponent& f) {
        p.AddFollower(f, false);
        f.SetLeader(&p);
        f.rb->isKinematic = false;
        f.col->isTrigger = false;
    }
};

} // namespace

TEST_F(Crowd, LevelFollowsTheCrowdAndRaisesEachChangeOnce) {
    Player& p = Avatar("Zib", {0, 0, 0});
    int ups = 0, downs = 0;
    p.OnLevelUp.Subscribe([&] { ups++; });
    p.OnLevelDown.Subscribe([&] { downs++; });
    std::vector<FollowerComponent*> fs;
    for (int i = 0; i < 31; i++) fs.push_back(&Follower({50, 0, 0}));
    for (auto* f : fs) Join(p, *f);
    EXPECT_EQ(p.CurrentLevel(), 2);
    EXPECT_EQ(ups, 2);
    Join(p, *fs[0]); // a member again: nothing at all
    EXPECT_EQ(p.FollowersCount(), 31);
    p.RemoveFollower(*fs[0], false);
    p.RemoveFollower(*fs[1], false);
    EXPECT_EQ(p.CurrentLevel(), 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(p.Detector()->detectionRadius, 3);
    EXPECT_EQ(p.NextLevelUpAmount(), 30);
    EXPECT_EQ(p.HighestFollowerCount(), 31);
}

TEST_F(Crowd, EliminationNeedsAFollowerOnceAndReviveRefillsFromFreeFollowers) {
    Player& empty = Avatar("Empty", {0, 0, 0});
    int killed = 0;
    empty.OnKilled.Subscribe([&](Player*) { killed++; });
    empty.KillPlayer();
    EXPECT_EQ(killed, 0);
    EXPECT_TRUE(empty.GetObject().ActiveSelf());

    Player& bot = Avatar("Bot", {10, 0, 0});
    std::vector<FollowerComponent*> lost;
    for (int i = 0; i < 5; i++) lost.push_back(&Follower({10, 0, 1}));
    for (auto* f : lost) Join(bot, *f); // a best count of five
    for (auto* f : lost) {
        bot.RemoveFollower(*f, false);
        f->SetLeader(nullptr);
    }
    bot.KillPlayer();
    EXPECT_FALSE(bot.GetObject().ActiveSelf());

    Object& host = Object::Create("Game");
    GameController* game = host.Add<GameController>();
    for (int i = 0; i < 3; i++) game->allFollowers.emplace_back(&Follower({30, 0, static_cast<float>(i)}));
    bot.Revive({20, 0, 20});
    EXPECT_TRUE(bot.GetObject().ActiveSelf());
    EXPECT_EQ(bot.FollowersCount(), 3); // every free follower, fewer than the best count
    EXPECT_TRUE(bot.IsFunctionalityEnabled());
    EXPECT_EQ(bot.GetTransform().Position().x, 20);
}

// The detector has ten slots and a big crowd sits inside its own radius: the
// fair query must still hand it the strangers it passes.
TEST_F(Crowd, ABigCrowdStillGathersWhatItCrosses) {
    Player& leader = Avatar("Leader", {-30, 0, 0});
    leader.EnableAllFunctionality();
    std::vector<Vec2> slots;
    for (int i = 0; i < 300; i++) Join(leader, Follower({-30, 0, 0}));
    AssignRingSlots({-30, 0}, 300, nullptr, slots);
    for (int i = 0; i < 300; i++) {
        FollowerComponent* f = leader.FollowersList()[i].Get();
        f->rb->Teleport({slots[i].x, 0, slots[i].y});
    }
    ASSERT_EQ(leader.CurrentLevel(), 3);
    std::vector<FollowerComponent*> strangers;
    Random rng(4);
    for (int i = 0; i < 120; i++) strangers.push_back(&Follower({rng.Range(-20.f, 20.f), 0, rng.Range(-4.f, 4.f)}));
    const float r = leader.CurrentRadius();
    std::set<FollowerComponent*> passed;
    for (int frame = 0; frame < 60 * 15; frame++) {
        Vec3 at = leader.GetTransform().Position() + Vec3(4.3f / 60, 0, 0);
        leader.Body()->Teleport(at);
        leader.GetTransform().SetPosition(at);
        Frames(1);
        for (auto* s : strangers) {
            Vec3 d = s->GetTransform().Position() - leader.GetTransform().Position();
            if (!s->Leader() && glm::dot(d, d) < (r - 0.5f) * (r - 0.5f)) passed.insert(s);
            if (s->Leader()) passed.insert(s);
        }
    }
    int taken = 0;
    for (auto* s : passed) taken += s->Leader() == &leader ? 1 : 0;
    ASSERT_GT(passed.size(), 60u);
    EXPECT_GE(taken * 100, static_cast<int>(passed.size()) * 95) << taken << " of " << passed.size();
}

TEST_F(Crowd, HopsAndBadgeWobblesLeaveTheMatchDiceAlone) {
    // A seeded match must deal the same whatever was in view and however long
    // the menu was shown, so decoration draws on dice of its own.
    Object& follower = Object::Create("follower");
    Object::Create("body", &follower);
    auto* hop = follower.Add<FollowerIdleAnimationComponent>();
    hop->minAnimationTimer = 0.1f;
    hop->maxAnimationTimer = 0.2f;
    Object& badge = Object::Create("badge");
    Object::Create("icon", &badge);
    badge.Add<BadgeUI>()->maxShakeStart = 0.2f;

    Random dealt = Random::Shared();
    Frames(120);
    EXPECT_TRUE(hop->tween) << "the follower hopped";
    EXPECT_EQ(Random::Shared().Next(), dealt.Next());
}

// Each member's crowd, place and the crowd's level ride on its body, where
// the formation and the capture read them.
TEST_F(Crowd, AMembersTagFollowsItsCrowdThroughLevelsLeavingAndChangingSides) {
    Player& a = Avatar("A", {0, 0, 0});
    Player& b = Avatar("B", {40, 0, 0});
    a.EnableAllFunctionality();
    b.EnableAllFunctionality();
    std::vector<FollowerComponent*> fs;
    for (int i = 0; i < 11; i++) fs.push_back(&Follower({0, 0, 2}));
    for (auto* f : fs) Join(a, *f);
    ASSERT_EQ(a.CurrentLevel(), 1);
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(fs[i]->rb->Tag(), (CrowdTag{a.CrowdNumber(), static_cast<uint32_t>(i), 1})) << i;

    // The first two leave for B: the ones behind move up, and A drops a level.
    for (int i = 0; i < 2; i++) {
        Join(b, *fs[i]);
        a.RemoveFollower(*fs[i], false);
    }
    ASSERT_EQ(a.CurrentLevel(), 0);
    for (int i = 2; i < 11; i++)
        EXPECT_EQ(fs[i]->rb->Tag(), (CrowdTag{a.CrowdNumber(), static_cast<uint32_t>(i - 2), 0})) << i;
    EXPECT_EQ(fs[0]->rb->Tag(), (CrowdTag{b.CrowdNumber(), 0, 0}));
    EXPECT_EQ(fs[1]->rb->Tag(), (CrowdTag{b.CrowdNumber(), 1, 0}));
    EXPECT_EQ(fs[1]->Leader(), &b);

    // The formation pulls each to its own crowd's ring.
    Frames(60 * 20);
    for (int i = 0; i < 11; i++) {
        const Player& leader = i < 2 ? b : a;
        Vec3 d = fs[i]->GetTransform().Position() - leader.GetTransform().Position();
        EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 1.5f) << i;
    }
}

TEST_F(Crowd, TheFormationPullsEveryMemberTurnsItsModelAndSwitchesOnlyFarCollidersOff) {
    // Enough members for several batches of the formation's job.
    Player& leader = Avatar("Leader", {0, 0, 0});
    leader.EnableAllFunctionality();
    constexpr int Count = 200;
    std::vector<Vec2> slots;
    AssignRingSlots({0, 0}, Count, nullptr, slots);
    for (int i = 0; i < Count; i++) Join(leader, Follower({slots[i].x, 0, slots[i].y}));
    auto member = [&](int i) -> FollowerComponent& { return *leader.FollowersList()[static_cast<size_t>(i)].Get(); };
    FollowerComponent& far = member(7);        // six metres off its slot: its collider goes off
    FollowerComponent& coasting = member(150); // a body the step does not move: the formation moves it
    FollowerComponent& leaning = member(199);  // turned itself: its model still ends up facing the crowd's way
    far.rb->Teleport({slots[7].x + 7, 0, slots[7].y});
    coasting.rb->isKinematic = true;
    coasting.rb->Teleport({slots[150].x, 0, slots[150].y - 2});
    leaning.GetTransform().SetRotation(EulerDegrees({0, 30, 0}));
    leader.Move({1, 0, 0});
    Frames(1);

    const Quat facing = EulerDegrees({0, 90, 0});
    for (int i = 0; i < Count; i++) {
        FollowerComponent& f = member(i);
        const Quat q = f.GetObject().Child(0).GetTransform().Rotation();
        EXPECT_GT(std::fabs(glm::dot(q, facing)), 0.9999f) << "member " << i;
        EXPECT_EQ(f.col->Enabled(), &f != &far) << "member " << i;
    }
    EXPECT_LT(far.rb->Velocity().x, -1.f); // pulled back towards its slot, to the west
    Vec3 moved = coasting.GetTransform().Position();
    EXPECT_GT(moved.z, slots[150].y - 2); // moved by its pull, towards the slot to the north
    EXPECT_NEAR(moved.x, slots[150].x, 1e-3f);

    far.rb->Teleport({slots[7].x, 0, slots[7].y});
    Frames(1);
    EXPECT_TRUE(far.col->Enabled());
}
