// The match set-up end to end: the map loads, the flow is asked, the avatars,
// bots, followers and gift boxes are made from the real templates, and the
// bots set off once the flow starts the match.
#include "ProbeFlow.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"
#include "game/GameAssets.h"
#include "support/SceneFixture.h"

#include "app/GameHost.h"
#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/bots/NPC.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "arena/map/LevelController.h"
#include "arena/missions/MissionSet.h"
#include "arena/props/Snowman.h"
#include "engine/audio/AudioTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Time.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"

#include <cstdlib>
#include <filesystem>

using namespace bm;

namespace {

// Builds a small arena in the fixture's temporary folder from the real templates plus hand-written
// scenes. Only the ground, spawn areas and mode are made up, so the counts checked below follow
// from the numbers written here and from ProbeFlow.
class MatchSetup : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The YAML below names its components by type, ProbeFlow among them, so the types are
        // registered before a scene is loaded.
        test::RegisterMatchTypes();
        // The game's own templates, beside a test map and a test mode.
        std::filesystem::path game = Resources::FindRoot(nullptr);
        for (const char* folder : {"Players", "PlayersMesh", "Followers", "FollowersMesh", "Hairs", "Clothes", "Models",
                                   "Materials", "Textures", "Missions", "Props", "Sprites", "Sounds"})
            std::filesystem::copy(game / folder, dir / folder, std::filesystem::copy_options::recursive);
        // The banners read as an English player sees them, whoever runs the tests.
        WriteAsset("Configs/Localization.yaml", test::GameTexts());
        setenv("LC_ALL", "C.UTF-8", 1);
        DataFolder::Set(dir / "data");
        // The shared store is closed once the data folder has moved, and again in TearDown before
        // the folder is reset, so it is not left open across a change of folder.
        Preferences::CloseShared();
        WriteAsset("GameModes/classic.yaml", "template:\n  name: classic\n  components:\n    - {type: ProbeFlow}\n");
        std::string areas, circles, chests;
        // Four follower areas centred at x = -15, -5, 5 and 15. Each is 8 wide, which leaves gaps
        // of 2, and the four shares of 25 add up to 100.
        for (int i = 0; i < 4; i++)
            areas += "        - {center: [" + std::to_string(-15 + 10 * i) +
                     ", 0, 10], width: 8, height: 8, percentage: 25}\n";
        // Eight start circles, as many as ProbeFlow's total of avatars, at x = -14 to 14 in steps
        // of 4.
        for (int i = 0; i < 8; i++)
            circles += "        - {center: [" + std::to_string(-14 + 4 * i) + ", 0, -10], radius: 6}\n";
        // Nine places for gift boxes at x = -16 to 16, more than the five boxes the test expects,
        // so some stay empty.
        for (int i = 0; i < 9; i++)
            chests += "        - {center: [" + std::to_string(-16 + 4 * i) + ", 0, 0], radius: 1}\n";
        // The ground box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the
        // spawn areas are. It reaches 30 out from the centre, past the corners at 25.
        WriteAsset("Scenes/Level1.yaml", "scene: Level1\nobjects:\n  - name: Ground\n    position: [0, -0.5, 0]\n"
                                         "    components:\n      - {type: BoxCollider, size: [60, 1, 60]}\n"
                                         "      - {type: NavMeshSurface}\n"
                                         "  - name: Corner0\n    position: [-25, 0, 25]\n"
                                         "  - name: Corner1\n    position: [25, 0, 25]\n"
                                         "  - name: Corner2\n    position: [25, 0, -25]\n"
                                         "  - name: Level\n    components:\n      - type: LevelController\n"
                                         "        boundaryObjects: [Corner0, Corner1, Corner2]\n"
                                         "        followersSpawnerPosition:\n" +
                                             areas + "        playersSpawnerPosition:\n" + circles +
                                             "        chestsSpawnerPosition:\n" + chests);
        WriteAsset("Scenes/Game.yaml", "scene: Game\nobjects:\n  - name: GameController\n    components:\n"
                                       "      - {type: GameController, chestTemplate: Props/gift_box}\n      - {type: "
                                       "NPCManager, npcTargets: [0]}\n");
        // The store is opened before the tuning is added, because AddMatchTuning needs it.
        SecurePrefs::Init("arena-test-key-1", "arena-test-key-2");
        test::AddMatchTuning();
        Cosmetics::Init();
        Map::Init();
        Time::SetFixedDelta(1.f / 60);
    }
    // Undoes the process-wide state while the fixture still stands, and leaves the base class for
    // last.
    void TearDown() override {
        SecurePrefs::Clear();
        Preferences::CloseShared();
        DataFolder::Reset();
        SceneFixture::TearDown();
    }
};

} // namespace

// Runs one match from loading to play, and later steps rely on the state left by earlier ones: the
// avatars must have spawned before Begin, and the human's ring must be working before the box and
// the snowmen are tried.
TEST_F(MatchSetup, BuildsTheMatchFromTheTemplatesAndStartsTheBots) {
    SceneManager::LoadNow("Game", LoadMode::Single);
    Frames(3);
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(LevelController::Instance(), nullptr);
    ASSERT_TRUE(game->GetFlow());
    ASSERT_EQ(game->AllPlayers().size(), 8u);
    Player* human = game->CurrentPlayer().Get();
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->IsBot());
    EXPECT_EQ(human->PlayerName(), "Player");
    // A set drops duplicates, so a size of 8 further down proves that no two avatars share a name.
    std::set<std::string> names;
    int bots = 0;
    for (auto& p : game->AllPlayers()) {
        names.insert(p->PlayerName());
        EXPECT_EQ(p->FollowersCount(), 1); // every avatar starts with one
        // Nothing may act yet. Functionality is switched on by Begin, not by spawning.
        EXPECT_FALSE(p->IsFunctionalityEnabled());
        if (p->IsBot()) {
            bots++;
            EXPECT_NE(p->GetObject().Get<NPC>(), nullptr);
        }
    }
    EXPECT_EQ(bots, 7);
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(game->AllFollowers().size(), 200u);
    EXPECT_EQ(game->allChests.size(), 5u);
    // The clean-up list: gift boxes, avatars with their rings, followers.
    EXPECT_EQ(game->allInstantiatedObjects.size(), 5u + 8u * 2 + 200u);

    auto* flow = dynamic_cast<test::ProbeFlow*>(game->GetFlow());
    ASSERT_NE(flow, nullptr);
    std::vector<Vec3> before;
    // Start positions are kept by index, to be compared with the same index of AllPlayers after
    // the run.
    for (auto& p : game->AllPlayers()) before.push_back(p->GetTransform().Position());
    // Begin walks the player list handed over in InitializeAfterPlayerSpawned, so it can only be
    // called once the avatars exist. It enables them first and then raises the start event.
    flow->Begin();
    EXPECT_TRUE(game->GameStarted());
    Frames(120);
    int moved = 0;
    // Index 0 is left out, so at most seven avatars can count. Five that moved more than 1 unit
    // are enough, which leaves room for a bot that is slow to set off.
    for (size_t i = 1; i < game->AllPlayers().size(); i++)
        moved += glm::distance(game->AllPlayers()[i]->GetTransform().Position(), before[i]) > 1 ? 1 : 0;
    EXPECT_GE(moved, 5) << "bots should set off for their first areas";

    // The first gift box inside the human's ring takes every gift box away.
    Object* box = game->allChests[2].Get();
    ASSERT_NE(box, nullptr);
    Vec3 at = box->GetTransform().Position();
    // Body and transform are both put at the box, so that physics and scene agree on the place.
    // Only x and z come from the box; the avatar keeps its own height.
    human->Body()->Teleport({at.x, human->GetTransform().Position().y, at.z});
    human->GetTransform().SetPosition({at.x, human->GetTransform().Position().y, at.z});
    Frames(1);
    EXPECT_TRUE(game->ShouldShowChest());
    for (auto& chest : game->allChests) EXPECT_FALSE(chest->ActiveSelf());

    // Snowmen inside the ring burst one a frame and count toward their mission.
    MissionSet::Reset();
    Object& a = Object::Create("snowman");
    Object& b = Object::Create("snowman");
    a.Add<SnowmanComponent>();
    b.Add<SnowmanComponent>();
    a.GetTransform().SetPosition(human->GetTransform().Position());
    // Half a unit beside the first one, so both are inside the ring in the same frame.
    b.GetTransform().SetPosition(human->GetTransform().Position() + Vec3(0.5f, 0, 0));
    Frames(1);
    // Exactly one of the two has burst after one frame. Which one goes first is left open.
    EXPECT_NE(a.ActiveSelf(), b.ActiveSelf());
    Frames(1);
    EXPECT_FALSE(a.ActiveSelf() || b.ActiveSelf());
    EXPECT_FLOAT_EQ(MissionSet::Current()->GetData(Mission::Objective::Collect50SnowmanInClassic)->value, 2);
    // The arguments are progress and target: 3 and 50 give 3/50, while the first line speaks of
    // the single snowman just collected.
    EXPECT_EQ(SnowmanSystem::BannerTitle(3, 50), "1 Snowman Collected <br> 3/50");
}
