// The arena's moving things on the real maps, templates and physics: walls an
// avatar topples and the wall system clears away, chairs it shoves aside,
// walkers that cross the map and are gone at their path's end, and a crowd
// at rest on its rings.
#include "ProbeFlow.h"
#include "support/SceneFixture.h"

#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "arena/crowd/Follower.h"
#include "arena/crowd/Formation.h"
#include "arena/map/LevelController.h"
#include "arena/missions/MissionSet.h"
#include "arena/props/PropSystems.h"
#include "arena/props/Snowman.h"
#include "arena/props/WallRules.h"
#include "arena/props/Wanderers.h"
#include "engine/core/Clock.h"
#include "engine/scene/Time.h"
#include "foundation/store/SecurePrefs.h"

#include <algorithm>
#include <filesystem>

using namespace bm;

namespace {

const char* const Maps[] = {"Level1", "Level2", "Level3"};

class ArenaBodies : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        test::RegisterMatchTypes();
        CopyGameAssets();
        // The human alone, with as many followers as the crowd test gathers.
        WriteAsset("GameModes/classic.yaml",
                   "template:\n  name: classic\n  components:\n    - {type: ProbeFlow, total: 1, followers: 57}\n");
        WriteAsset("Scenes/Game.yaml", "scene: Game\nobjects:\n  - name: GameController\n    components:\n"
                                       "      - {type: GameController, chestTemplate: Props/gift_box}\n"
                                       "      - {type: MissionManager}\n");
    }
    void TearDown() override {
        if (SecurePrefs::IsInitialized()) SecurePrefs::Clear();
        SceneFixture::TearDown();
    }

    /// A match on the map with the human in play, standing still.
    Player& Start(const std::string& map) {
        Engine::Reset();
        Resources::SetRoot(dir);
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        Random::Shared().Seed(3);
        if (SecurePrefs::IsInitialized()) SecurePrefs::Clear();
        SecurePrefs::Init("arena-body-key-1", "arena-body-key-2");
        SecurePrefs::SetString("user_map_scene_name", map);
        test::AddMatchTuning();
        Cosmetics::Init();
        Map::Init();
        Time::SetFixedDelta(1.f / 60);
        SceneManager::LoadNow("Game", LoadMode::Single);
        Frames(6);
        GameController* game = GameController::Instance();
        EXPECT_NE(game, nullptr);
        auto* flow = game ? dynamic_cast<test::ProbeFlow*>(game->GetFlow()) : nullptr;
        EXPECT_TRUE(flow && flow->players);
        flow->Begin();
        Player& human = *game->CurrentPlayer().Get();
        human.StopMove();
        return human;
    }

    template <typename T>
    static T* FirstOnMap() {
        Scene* map = LevelController::Instance()->GetObject().GetScene();
        std::vector<T*> found;
        for (T* t : World::FindAll<T>()) // name order, not the order the scene happens to make them
            if (t->GetObject().GetScene() == map) found.push_back(t);
        std::sort(found.begin(), found.end(), [](T* a, T* b) { return a->GetObject().name < b->GetObject().name; });
        return found.empty() ? nullptr : found.front();
    }

    /// Puts the human `back` units behind `at` along `dir`, facing it.
    static void PlaceBefore(Player& human, Vec3 at, Vec3 dir, float back) {
        Vec3 from = at - dir * back;
        from.y = human.GetTransform().Position().y;
        human.Body()->Teleport(from);
        human.GetTransform().SetPosition(from);
    }

    /// Frees the ground around a point of every free follower, so that a
    /// test's pushes are the avatar's alone.
    static void ClearAround(Vec3 at, float radius) {
        for (auto& f : GameController::Instance()->AllFollowers()) {
            if (!f || f->Leader()) continue;
            Vec3 d = f->GetTransform().Position() - at;
            if (glm::length(Vec2(d.x, d.z)) < radius) f->rb->Teleport({at.x + 40, 0, at.z});
        }
    }
};

TEST_F(ArenaBodies, AnAvatarTopplesAWallThatIsThenClearedAway) {
    for (const char* map : Maps) {
        SCOPED_TRACE(map);
        Player& human = Start(map);
        Wall* wall = FirstOnMap<Wall>();
        ASSERT_NE(wall, nullptr);
        Object& o = wall->GetObject();
        ASSERT_EQ(wall->direction, Wall::Direction::x);
        wall->OnBecameVisible(); // as the camera reports it once it comes into view
        const Vec3 stood = o.GetTransform().Position();
        // It topples about its own x axis, so the push goes along its z.
        const Vec3 push = o.GetTransform().Rotation() * Vec3(0, 0, 1);
        ClearAround(stood, 4);
        PlaceBefore(human, stood, push, 2);
        Frames(30);
        EXPECT_NEAR(WallTilt(o.GetTransform().LocalEulerAngles().x, wall->startRotation.x), 0, 1)
            << "a wall stands still until it is pushed";

        float toppledAt = -1, clearedAt = -1;
        for (int frame = 0; frame < 60 * 6 && clearedAt < 0; frame++) {
            human.Move(push);
            Frames(1);
            float t = static_cast<float>(frame) / 60;
            if (toppledAt < 0 && !wall->enabledItem) {
                toppledAt = t;
                EXPECT_GT(std::abs(WallTilt(o.GetTransform().LocalEulerAngles().x, wall->startRotation.x)),
                          PropSystems::AngleThreshold);
                EXPECT_EQ(o.Layer(), Layers::NameToLayer("IgnorePlayerCollision"));
                EXPECT_GT(glm::dot(o.GetTransform().Position() - stood, push), 0) << "it falls the way it is pushed";
            }
            if (!o.ActiveSelf()) clearedAt = t;
        }
        ASSERT_GE(toppledAt, 0) << "the wall never toppled";
        EXPECT_LT(toppledAt, 2.5f);
        ASSERT_GE(clearedAt, 0) << "a toppled wall is cleared away";
        // Cleared once it has lain beyond the threshold for more than its 2 s,
        // the frame it toppled in counted.
        EXPECT_GT(clearedAt - toppledAt + 1.f / 60, PropSystems::DurationDestroy);
        EXPECT_LT(clearedAt - toppledAt, PropSystems::DurationDestroy + 0.5f);
        auto& cleared = PropSystems::DestroyedObjects();
        EXPECT_EQ(std::count(cleared.begin(), cleared.end(), Ref<Object>(&o)), 1);
        // The avatar walked on over where the wall stood.
        EXPECT_GT(glm::dot(human.GetTransform().Position() - stood, push), 1);
    }
}

TEST_F(ArenaBodies, WallsWaitForTheMatchAndTheMissions) {
    // With no mission manager the wall system takes the controller and waits.
    WriteAsset("Scenes/Game.yaml", "scene: Game\nobjects:\n  - name: GameController\n    components:\n"
                                   "      - {type: GameController, chestTemplate: Props/gift_box}\n");
    Start("Level1");
    Wall* wall = FirstOnMap<Wall>();
    ASSERT_NE(wall, nullptr);
    wall->GetTransform().SetLocalEulerAngles({80, 0, 0});
    Frames(200);
    EXPECT_TRUE(wall->enabledItem);
    EXPECT_TRUE(wall->GetObject().ActiveSelf());
}

TEST_F(ArenaBodies, AnAvatarShovesAChairAside) {
    for (const char* map : Maps) {
        SCOPED_TRACE(map);
        Player& human = Start(map);
        Chair* chair = FirstOnMap<Chair>();
        ASSERT_NE(chair, nullptr);
        chair->OnBecameVisible();
        const Vec3 stood = chair->GetTransform().Position();
        ClearAround(stood, 4);
        const Vec3 push(1, 0, 0);
        PlaceBefore(human, stood, push, 1.5f);
        const Vec3 from = human.GetTransform().Position();
        for (int frame = 0; frame < 60; frame++) {
            human.Move(push);
            Frames(1);
        }
        // A second at the avatar's speed: the chair goes well out of the way,
        // ahead or, struck off its middle, to the side.
        Vec3 moved = chair->GetTransform().Position() - stood;
        EXPECT_GT(glm::length(Vec2(moved.x, moved.z)), 1.5f) << "chair moved " << moved.x << ", " << moved.z;
        EXPECT_GT(glm::dot(moved, push), 0.5f);
        EXPECT_GT(glm::dot(human.GetTransform().Position() - from, push), 2) << "the avatar is not held up";
        EXPECT_NEAR(chair->GetTransform().Position().y, stood.y, 0.6f) << "it stays on the floor";
    }
}

TEST_F(ArenaBodies, AWalkerWalksItsPathAndIsGoneAtItsEnd) {
    for (const char* map : Maps) {
        SCOPED_TRACE(map);
        Start(map);
        WandererManager* manager = FirstOnMap<WandererManager>();
        ASSERT_NE(manager, nullptr);
        manager->minDelaySpawn = manager->maxDelaySpawn = 1000; // this test's walker alone
        manager->delaySpawn = 1000;
        Object* walker = manager->SpawnWanderer();
        ASSERT_NE(walker, nullptr);
        Wanderer* w = walker->Get<Wanderer>();
        ASSERT_GE(w->path.corners.size(), 2u);
        const Vec3 start = walker->GetTransform().Position();
        const Vec3 end = w->path.corners.back();
        const Vec3 dir = SafeNormalize(Vec3(end.x - start.x, 0, end.z - start.z));
        EXPECT_NEAR(std::abs(dir.z), 1, 0.01f) << "walkers cross along the forward axis";
        Ref<Object> alive(walker);

        Frames(120);
        ASSERT_TRUE(alive);
        Vec3 at = walker->GetTransform().Position();
        EXPECT_NEAR(glm::dot(at - start, dir), 2 * Wanderer::Speed, 0.5f) << "two seconds at its speed";
        EXPECT_NEAR(at.x, start.x, 0.3f);

        Vec3 last = at;
        int frames = 120;
        while (alive && frames < 60 * 12) {
            last = alive->GetTransform().Position();
            Frames(1);
            frames++;
        }
        EXPECT_FALSE(alive) << "the walker is removed at its path's end";
        EXPECT_LT(glm::length(Vec2(last.x - end.x, last.z - end.z)), Wanderer::CornerReach + 0.2f);
        // 41.5 units at 5 a second, less the last corner's reach.
        EXPECT_NEAR(frames / 60.f, (glm::length(end - start) - Wanderer::CornerReach) / Wanderer::Speed, 0.3f);
    }
}

// The formation pulls a follower's velocity by seed x base speed x half its
// distance a frame and damps it to 0.8 a frame, and the follower's drag takes
// a little more: for the slowest follower (seed 0.5) the gap shrinks by about
// 3.6 % a frame, an e-fold in under half a second, so from the edge of the
// gathering ring (3 units) a follower is inside the dead zone within about
// 1.6 s. It then only feels the slots' shimmer, fresh every frame and even
// about the slot, so it settles within the dead zone (0.1) of its slot, and
// the shimmer's kicks (at most seed x base x 0.07 a frame before damping)
// keep it to a few tenths of a unit a second, where a jostling crowd moves
// at more than one.
TEST_F(ArenaBodies, ACrowdOf57StandsOnItsThreeRingsAtRest) {
    Player& human = Start("Level1");
    GameController* game = GameController::Instance();
    const Vec3 centre(0, human.GetTransform().Position().y, 0);
    human.Body()->Teleport(centre);
    human.GetTransform().SetPosition(centre);
    Random scatter(11);
    for (auto& ref : game->AllFollowers()) {
        FollowerComponent* f = ref.Get();
        ASSERT_NE(f, nullptr);
        if (!f->Leader()) { // captured as the capture pass does
            human.AddFollower(*f, false);
            f->SetLeader(&human);
            f->rb->isKinematic = false;
            f->col->isTrigger = false;
        }
        float a = scatter.Range(0.f, 6.2832f), r = scatter.Range(1.f, 3.f);
        f->rb->Teleport({std::sin(a) * r, 0, std::cos(a) * r});
        f->rb->SetVelocity({0, 0, 0});
    }
    ASSERT_EQ(human.FollowersCount(), 57);

    Frames(60 * 2 + 30);
    const auto& list = human.FollowersList();
    float sum[3] = {0, 0, 0};
    int count[3] = {0, 0, 0};
    float fastest = 0, worst = 0, speedSum = 0;
    for (int frame = 0; frame < 60; frame++) {
        Frames(1);
        for (size_t i = 0; i < list.size(); i++) {
            FollowerComponent* f = list[i].Get();
            RingPlace place = RingOfSlot(i);
            Vec3 d = f->GetTransform().Position() - human.GetTransform().Position();
            float off = glm::length(Vec2(d.x, d.z)) - RingRadius(place.ring);
            worst = std::max(worst, std::abs(off));
            sum[place.ring] += off;
            count[place.ring]++;
            Vec3 v = f->rb->Velocity();
            fastest = std::max(fastest, glm::length(Vec2(v.x, v.z)));
            speedSum += glm::length(Vec2(v.x, v.z));
        }
    }
    EXPECT_EQ(count[0], 11 * 60);
    EXPECT_EQ(count[1], 19 * 60);
    EXPECT_EQ(count[2], 27 * 60);
    EXPECT_LT(worst, FormationRules::DeadZone * 2);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(sum[k] / count[k], 0, 0.02f) << "ring " << k;
    EXPECT_LT(speedSum / (57 * 60), 0.1f) << "the crowd has come to rest";
    EXPECT_LT(fastest, 0.4f);
}

TEST_F(ArenaBodies, SnowmenAreCollectedFromTheSystemsFourthRun) {
    // Three set-up runs (the mission set, the snowman mission's record, the
    // match), then the human's ring bursts the snowman standing on it.
    SecurePrefs::Init("arena-body-key-1", "arena-body-key-2");
    MissionSet::Reset();
    Object& host = Object::Create("Game");
    GameController* game = host.Add<GameController>();
    game->SetEnabled(false); // the match's controller, without a match to set up
    Object* avatar = Resources::Instantiate("Players/player");
    ASSERT_NE(avatar, nullptr);
    game->player = Ref<Player>(avatar->Get<Player>());
    Object& snowman = Object::Create("snowman");
    snowman.Add<SnowmanComponent>();
    snowman.GetTransform().SetPosition(avatar->GetTransform().Position() + Vec3(0.5f, 0, 0));
    for (int run = 1; run <= 3; run++) {
        Frames(1);
        EXPECT_TRUE(snowman.ActiveSelf()) << "run " << run;
    }
    Frames(1);
    EXPECT_FALSE(snowman.ActiveSelf());
    EXPECT_FLOAT_EQ(MissionSet::Current()->GetData(Mission::Objective::Collect50SnowmanInClassic)->value, 1);
}

} // namespace
