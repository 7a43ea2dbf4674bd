// The arena's authored data loads, and the templates make what the set-up needs.
#include "app/GameHost.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "engine/audio/AudioTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameAssets.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {
struct ArenaAssets : ::testing::Test {
    // The types are registered before any asset is instantiated, because the assets refer to them
    // by name.
    void SetUp() override {
        Engine::Reset();
        GameHost::RegisterTypes();
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        RegisterAudioTypes();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs on
        // without the game's assets.
        ASSERT_TRUE(test::UseGameAssets());
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        Cosmetics::Init();
    }
    void TearDown() override { Engine::Reset(); }
    // Constructed with the fixture, so it exists before SetUp resets the engine and is destroyed
    // after TearDown has done so.
    PhysicsWorld physics;
};
} // namespace

TEST_F(ArenaAssets, EveryCostumeHasBothModelsForAvatars) {
    for (auto& c : Cosmetics::GetAllCosmetics()) {
        // The paths are built from the costume's own ids, so a costume entry without a matching
        // model fails here under its id.
        Object* hair = Resources::Instantiate("Hairs/Player/" + c->HairId());
        Object* clothes = Resources::Instantiate("Clothes/Player/" + c->ClothesId());
        ASSERT_NE(hair, nullptr) << c->id;
        ASSERT_NE(clothes, nullptr) << c->id;
        auto* renderer = hair->Get<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << c->id;
        Vec3 centre;
        float radius = 0;
        // Only the presence of bounds is checked; the centre and radius themselves are not
        // compared.
        EXPECT_TRUE(renderer->WorldBounds(centre, radius)) << c->id;
    }
}

TEST_F(ArenaAssets, AvatarAndFollowerTemplatesAreWiredToThemselves) {
    Object* avatar = Resources::Instantiate("Players/player");
    ASSERT_NE(avatar, nullptr);
    Player* p = avatar->Get<Player>();
    ASSERT_NE(p, nullptr);
    // The table check answers in words, and empty text means it found nothing to report.
    EXPECT_EQ(LevelTable::Check(p->levelUpData), "");
    // The reference must lead to the Player on this very instance, or the detector would work for
    // another avatar.
    EXPECT_EQ(p->Detector()->currentLeader.Get(), p);
    EXPECT_TRUE(p->Body());
    EXPECT_TRUE(p->radiusSpriteRenderer);
    EXPECT_EQ(avatar->Child(0).name, "mesh");
    // The detector has to start at the first level's radius, so changing one of the two values in
    // the data means changing the other.
    EXPECT_FLOAT_EQ(p->Detector()->detectionRadius, p->levelUpData[0].radiusPerLevel);
    for (const char* path :
         {"PlayersMesh/player_1", "FollowersMesh/follower_1", "Hairs/Follower/hair_1", "Clothes/Follower/clothes_1"})
        EXPECT_NE(Resources::Instantiate(path), nullptr) << path;
    Object* follower = Resources::Instantiate("Followers/follower");
    ASSERT_NE(follower, nullptr);
    auto* f = follower->Get<FollowerComponent>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->rb && f->col);
    // Followers start as triggers; the crowd test in ArenaBodiesTest.cpp turns this off when it
    // captures them.
    EXPECT_TRUE(f->col->isTrigger);
}

#include "arena/ArenaTypes.h"
#include "arena/GameController.h"
#include "arena/map/LevelController.h"
#include "engine/navigation/NavMesh.h"

TEST_F(ArenaAssets, TheThreeMapsAndTheMatchSceneLoad) {
    RegisterArenaTypes();
    for (const char* map : {"Level1", "Level2", "Level3"}) {
        ASSERT_TRUE(SceneManager::CanLoad(map)) << map;
        SceneManager::LoadNow(map, LoadMode::Single);
        // One frame runs before the lookups, so the checks see the scene after its first update.
        Engine::Frame(1.0 / 60);
        LevelController* level = LevelController::Instance();
        ASSERT_NE(level, nullptr) << map;
        // The complaint comes back as text, so a failing map prints what is wrong with its layout.
        EXPECT_EQ(level->CheckLayout(8), "") << map;
        EXPECT_GE(level->followersSpawnerPosition.size(), 10u) << map;
        EXPECT_GE(level->chestsSpawnerPosition.size(), 9u) << map;
        EXPECT_TRUE(NavMesh::IsBuilt()) << map;
        Vec3 onMesh;
        // Asks for walkable ground within 2 units of the map's origin; the loop below allows 3
        // units around the centre of each follower area.
        EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 2, onMesh)) << map;
        for (auto& a : level->followersSpawnerPosition)
            EXPECT_TRUE(NavMesh::SamplePosition(a.center, 3, onMesh))
                << map << " area at " << a.center.x << "," << a.center.z;
    }
    SceneManager::LoadNow("Game", LoadMode::Single);
    Engine::Frame(1.0 / 60);
    // The match scene replaces the last map, and its controller must be reachable after one frame.
    EXPECT_NE(GameController::Instance(), nullptr);
}
