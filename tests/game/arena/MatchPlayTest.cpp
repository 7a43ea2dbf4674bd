// Whole matches on the real maps, templates and tuning, driven frame by frame
// as the game runs them: the same seeded match at 30, 60 and 90 frames a
// second, and the bots' play over ten seeds on each map.
#include "ProbeFlow.h"
#include "support/SceneFixture.h"

#include "app/GameHost.h"
#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Clock.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Time.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"

#include <cmath>
#include <filesystem>
#include <map>

using namespace bm;

namespace {

struct Figures {
    int humanFollowers = 0;
    int bestBot = 0;      // most followers a bot held at once
    int eliminated = 0;   // avatars out at the end
    int captured = 0;     // followers with a leader at the end
    float stuckMost = 0;  // longest time a live bot stood in one place, seconds
    int outside = 0;      // samples of an avatar beyond the border
    float humanPath = 0;  // distance the human walked
    float humanAlive = 0; // seconds the human was in play
};

class MatchPlay : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        test::RegisterMatchTypes();
        CopyGameAssets();
        WriteAsset("GameModes/classic.yaml",
                   "template:\n  name: classic\n  components:\n    - {type: ProbeFlow, followers: 1000}\n");
        WriteAsset("Scenes/Game.yaml", "scene: Game\nobjects:\n  - name: GameController\n    components:\n"
                                       "      - {type: GameController, chestTemplate: Props/gift_box}\n"
                                       "      - {type: NPCManager, npcTargets: [4]}\n");
    }
    void TearDown() override {
        if (SecurePrefs::IsInitialized()) SecurePrefs::Clear();
        SceneFixture::TearDown();
    }

    // One match of `seconds` on `map` at `fps`; the human walks a fixed
    // figure of eight by game time, so that every rate asks the same of it.
    Figures Play(const std::string& map, uint64_t seed, int fps, float seconds, bool humanWalks, bool botsPlay = true) {
        Engine::Reset();
        Resources::SetRoot(dir);
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        Random::Shared().Seed(seed);
        if (SecurePrefs::IsInitialized()) SecurePrefs::Clear();
        SecurePrefs::Init("arena-play-key-1", "arena-play-key-2");
        SecurePrefs::SetString("user_map_scene_name", map);
        test::AddMatchTuning();
        Cosmetics::Init();
        Map::Init();
        Time::SetFixedDelta(1.f / 60);

        const double step = 1.0 / fps;
        SceneManager::LoadNow("Game", LoadMode::Single);
        Frames(6, step);
        GameController* game = GameController::Instance();
        EXPECT_NE(game, nullptr);
        auto* flow = game ? dynamic_cast<test::ProbeFlow*>(game->GetFlow()) : nullptr;
        EXPECT_NE(flow, nullptr);
        if (!flow || !flow->players) return {};
        flow->Begin();
        if (!botsPlay)
            for (auto& p : *flow->players)
                if (p->IsBot()) p->DisableAllFunctionality();

        Figures out;
        Player* human = game->CurrentPlayer().Get();
        std::map<const Player*, std::pair<Vec3, float>> still;
        Vec3 last = human->GetTransform().Position();
        const int frames = static_cast<int>(std::lround(seconds * fps));
        const int perSample = std::max(1, fps / 2);
        for (int i = 0; i < frames; i++) {
            float t = static_cast<float>(i * step);
            if (humanWalks && human->GetObject().ActiveSelf())
                human->Move(SafeNormalize(Vec3(std::cos(0.35f * t), 0, std::sin(0.7f * t))));
            if (human->GetObject().ActiveSelf()) out.humanAlive += static_cast<float>(step);
            Engine::Frame(step);
            Vec3 now = human->GetTransform().Position();
            out.humanPath += glm::length(Vec2(now.x - last.x, now.z - last.z));
            last = now;
            if (i % perSample != perSample - 1) continue;
            for (auto& ref : *flow->players) {
                Player* p = ref.Get();
                if (!p || !p->GetObject().ActiveSelf()) continue;
                Vec3 at = p->GetTransform().Position();
                if (std::abs(at.x) > 50.5f || std::abs(at.z) > 50.5f) {
                    if (getenv("PLAYDEBUG") && out.outside < 3)
                        printf("outside seed %d t %.1f bot %d at %.2f %.2f followers %d scale %.2f kin %d\n", (int)seed,
                               t, p->IsBot(), at.x, at.z, p->FollowersCount(), p->GetTransform().LocalScale().x,
                               p->Body() ? (int)p->Body()->isKinematic : -1);
                    out.outside++;
                }
                if (!p->IsBot()) continue;
                out.bestBot = std::max(out.bestBot, p->FollowersCount());
                auto& [where, since] = still[p];
                if (glm::length(at - where) < 0.05f) {
                    since += static_cast<float>(perSample * step);
                    out.stuckMost = std::max(out.stuckMost, since);
                } else {
                    where = at;
                    since = 0;
                }
            }
        }
        for (auto& ref : *flow->players)
            if (!ref || !ref->GetObject().ActiveSelf()) out.eliminated++;
        for (auto& f : game->AllFollowers())
            if (f && f->Leader()) out.captured++;
        out.humanFollowers = human->FollowersCount();
        return out;
    }
};

} // namespace

TEST_F(MatchPlay, OneLeaderGathersAlikeAt30And60And90FramesASecond) {
    // The human alone on the map, walking the same figure by game time:
    // steering, speed, capture and formation all go by time, so the walk and
    // the crowd it gathers hardly depend on the frame rate.
    std::vector<Figures> runs;
    for (int fps : {30, 60, 90}) runs.push_back(Play("Level2", 5, fps, 30, true, false));
    const Figures& ref = runs[1];
    ASSERT_GT(ref.humanFollowers, 40);
    for (size_t k = 0; k < runs.size(); k++) {
        const Figures& f = runs[k];
        SCOPED_TRACE(::testing::Message() << "run " << k);
        EXPECT_NEAR(f.humanPath, ref.humanPath, 0.03f * ref.humanPath);
        // The crowd's size feeds back into the speed through the level, so
        // small differences in capture timing grow a little over the walk.
        EXPECT_NEAR(f.humanFollowers, ref.humanFollowers, 0.3 * ref.humanFollowers);
        std::printf("%d fps: walked %.1f units, %d followers\n", 30 * (static_cast<int>(k) + 1), f.humanPath,
                    f.humanFollowers);
        EXPECT_EQ(f.outside, 0);
    }
}

TEST_F(MatchPlay, WholeMatchesKeepTheirPaceAt30And60And90FramesASecond) {
    // With the bots playing, their per-frame dice (the flight's give-up roll,
    // the jitter of the slots) make who meets whom differ between rates; the
    // pace of the match, the borders and the eliminations must not.
    for (uint64_t seed : {11u, 12u}) {
        std::vector<Figures> runs;
        for (int fps : {30, 60, 90}) runs.push_back(Play("Level1", seed, fps, 40, true));
        const Figures& ref = runs[1];
        ASSERT_GT(ref.captured, 150);
        for (size_t k = 0; k < runs.size(); k++) {
            const Figures& f = runs[k];
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", run " << k);
            EXPECT_NEAR(f.captured, ref.captured, 0.45 * ref.captured);
            EXPECT_GT(f.eliminated, 0);
            EXPECT_EQ(f.outside, 0);
        }
    }
}

TEST_F(MatchPlay, AnAvatarPushedPastTheBorderIsPutBackInside) {
    Play("Level2", 3, 60, 0.5f, false);
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    const Vec3 outside[] = {{56, 0, 3}, {-53, 0, -10}, {4, 0, 51.2f}, {60, 0, -60}};
    size_t k = 0;
    for (auto& ref : game->AllPlayers()) {
        if (!ref->IsBot() || k == std::size(outside)) continue;
        ref->GetTransform().SetPosition(outside[k]);
        if (ref->Body()) ref->Body()->Teleport(outside[k]);
        k++;
    }
    Frames(2);
    for (auto& ref : game->AllPlayers()) {
        Vec3 at = ref->GetTransform().Position();
        EXPECT_LE(std::abs(at.x), 49.5f) << ref->PlayerName();
        EXPECT_LE(std::abs(at.z), 49.5f) << ref->PlayerName();
    }
}

// The bots' play over ten seeded two-minute matches on each map, the human
// standing by: long, so run on demand with --gtest_also_run_disabled_tests.
TEST_F(MatchPlay, DISABLED_BotsPlayTenSeededMatchesOnEachMap) {
    for (const char* map : {"Level1", "Level2", "Level3"}) {
        int past100 = 0, withEliminations = 0, outside = 0;
        float stuck = 0;
        std::vector<int> best;
        if (getenv("PLAYMAP") && std::string(getenv("PLAYMAP")) != map) continue;
        for (uint64_t seed = 1; seed <= 10; seed++) {
            Figures f = Play(map, seed, 60, 120, false);
            best.push_back(f.bestBot);
            past100 += f.bestBot > 100;
            withEliminations += f.eliminated > 1; // the human, standing by, is often the first
            outside += f.outside;
            stuck = std::max(stuck, f.stuckMost);
        }
        std::string list;
        for (int b : best) list += std::to_string(b) + " ";
        std::printf("%s: best bot per match %s| past 100 in %d, eliminations in %d, longest stand %.1f s, "
                    "samples outside %d\n",
                    map, list.c_str(), past100, withEliminations, stuck, outside);
        EXPECT_GE(past100, 6) << map;
        EXPECT_GE(withEliminations, 8) << map;
        EXPECT_LE(stuck, 5.f) << map;
        EXPECT_EQ(outside, 0) << map;
    }
}
