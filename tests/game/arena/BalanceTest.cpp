// The level table is the game's balance. These runs play it with greedy
// leaders on a map-sized field of 1,000 followers and hold it to the feel the
// game promises: a first level-up within about 10 s, Solo goals reachable in
// 120 s, and a good Classic match ending with several hundred followers.
#include "PlainCrowd.h"
#include "arena/crowd/Formation.h"
#include "engine/core/Clock.h"
#include "engine/scene/Resources.h"
#include "game/GameAssets.h"

#include <gtest/gtest.h>

using namespace bm;
using namespace bm::test;

namespace {

constexpr float BaseSpeed = 5.75f; // player_speed/base
const char* SpeedList = "1,0.95,0.9,0.85,0.8,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75";

std::vector<LevelUpData> AuthoredTable() {
    if (!UseGameAssets()) return {};
    auto* table = Resources::Load<LevelTable>("Players/level_table");
    return table ? table->rows : std::vector<LevelUpData>{};
}

// Follower areas like an arena's: ten lawns and halls over 90 x 90 units.
void Scatter(PlainCrowd& w, int count, Random& rng) {
    const Vec2 centres[] = {{-30, -30}, {0, -32},  {30, -30}, {-32, 0}, {0, 0},
                            {32, 0},    {-30, 30}, {0, 32},   {30, 30}, {15, 15}};
    for (int i = 0; i < count; i++) {
        int f = w.AddFollower();
        Vec2 c = centres[rng.Range(0, 10)];
        w.followers[f].pos = c + Vec2(rng.Range(-9.f, 9.f), rng.Range(-9.f, 9.f));
    }
}

struct Outcome {
    std::vector<float> firstLevelUp; // per leader, seconds (-1 when never)
    std::vector<int> countAt120;
    std::vector<float> humanReached; // seconds to 100, 150, 200, 400, 500 followers
    int eliminations = 0;
};

// A greedy leader heads for the nearest follower it may take, counting a
// weaker crowd's followers closer, and turns away from a stronger leader
// that comes near.
Outcome Play(PlainCrowd& w, GameMode mode, bool constantSpeed) {
    std::vector<LevelUpData>& table = w.table;
    ApplySpeeds(table, ParseNumberList(SpeedList), constantSpeed);
    const float dt = 1.f / 60;
    Outcome run;
    run.firstLevelUp.assign(w.leaders.size(), -1);
    std::vector<Vec2> slots;
    for (int frame = 0; frame < 120 * 60; frame++) {
        for (size_t li = 0; li < w.leaders.size(); li++) {
            PlainLeader& L = w.leaders[li];
            if (!L.active) continue;
            float best = 1e9f;
            Vec2 goal = L.pos;
            for (auto& f : w.followers) {
                float score = glm::dot(f.pos - L.pos, f.pos - L.pos);
                if (f.leader == static_cast<int>(li)) continue;
                if (f.leader >= 0) {
                    const PlainLeader& owner = w.leaders[f.leader];
                    if (owner.level >= L.level) continue;
                    score *= 0.125f;
                }
                if (score < best) best = score, goal = f.pos;
            }
            Vec2 dir = SafeNormalize(goal - L.pos);
            for (auto& other : w.leaders) {
                if (!other.active || other.level <= L.level) continue;
                Vec2 away = L.pos - other.pos;
                float reach = table[other.level].radiusPerLevel + 3;
                if (glm::dot(away, away) < reach * reach) dir = SafeNormalize(away + dir);
            }
            L.pos += dir * BaseSpeed * table[L.level].percentageFromBaseSpeed * dt;
            L.pos = glm::clamp(L.pos, Vec2(-48), Vec2(48));
        }
        // Crowds stand in their rings; the detectors see foreign followers first.
        for (size_t li = 0; li < w.leaders.size(); li++) {
            PlainLeader& L = w.leaders[li];
            AssignRingSlots(L.pos, L.followers.size(), nullptr, slots);
            for (size_t k = 0; k < L.followers.size(); k++) w.followers[L.followers[k]].pos = slots[k];
            w.slots[li].clear();
            if (!L.active) continue;
            float r = table[L.level].radiusPerLevel;
            for (size_t f = 0; f < w.followers.size() && w.slots[li].size() < 10; f++)
                if (w.followers[f].leader != static_cast<int>(li) &&
                    glm::dot(w.followers[f].pos - L.pos, w.followers[f].pos - L.pos) < r * r)
                    w.slots[li].push_back(static_cast<int>(f));
        }
        RunCapturePass(w, mode);
        const int goals[] = {100, 150, 200, 400, 500};
        for (size_t g = run.humanReached.size(); g < 5 && w.Count(1) >= goals[g];) {
            run.humanReached.push_back((frame + 1) * dt);
            g = run.humanReached.size();
        }
        for (size_t li = 0; li < w.leaders.size(); li++)
            if (run.firstLevelUp[li] < 0 && w.leaders[li].level > 0) run.firstLevelUp[li] = (frame + 1) * dt;
    }
    for (auto& L : w.leaders) run.countAt120.push_back(static_cast<int>(L.followers.size()));
    run.eliminations = w.eliminations;
    return run;
}

} // namespace

TEST(Balance, AuthoredTableKeepsTheRulesAndTheRingReachesPastTheCrowd) {
    auto rows = AuthoredTable();
    ASSERT_FALSE(rows.empty()) << "Players/level_table is missing";
    EXPECT_EQ(LevelTable::Check(rows), "");
    // The gathering ring must reach past the outer ring of a resting crowd of
    // any size, or a leader stops gathering once its crowd fills the ring.
    std::vector<Vec2> slots;
    for (int n = 1; n <= 1500; n += 7) {
        AssignRingSlots({0, 0}, static_cast<size_t>(n), nullptr, slots);
        float outer = glm::length(slots.back());
        float r = rows[FollowLevel(rows, n, 0)].radiusPerLevel;
        EXPECT_GT(r, outer + 0.5f) << n << " followers";
    }
}

TEST(Balance, SoloGoalsAreReachableAndTheFirstLevelUpComesEarly) {
    Random rng(7);
    PlainCrowd w;
    w.table = AuthoredTable();
    ASSERT_FALSE(w.table.empty());
    w.AddLeader("Player", true);
    Scatter(w, 1000, rng);
    Outcome run = Play(w, GameMode::Solo, true);
    EXPECT_GT(run.firstLevelUp[0], 0.f);
    EXPECT_LE(run.firstLevelUp[0], 10.f);
    // The Solo tiers are 100, 150 and 200; the daily goals 400 and 500.
    EXPECT_GE(run.countAt120[0], 500);
    RecordProperty("solo_followers_at_120s", run.countAt120[0]);
    for (size_t g = 0; g < run.humanReached.size(); g++)
        RecordProperty("solo_goal_" + std::to_string(g) + "_seconds", static_cast<int>(run.humanReached[g]));
    RecordProperty("solo_first_level_up_tenths", static_cast<int>(run.firstLevelUp[0] * 10));
}

TEST(Balance, AGoodClassicMatchEndsWithSeveralHundredFollowers) {
    Random rng(11);
    PlainCrowd w;
    w.table = AuthoredTable();
    ASSERT_FALSE(w.table.empty());
    for (int i = 0; i < 8; i++) {
        int l = w.AddLeader(i == 0 ? "Player" : "Bot" + std::to_string(i), i == 0);
        w.leaders[l].pos = {std::sin(i * 0.785f) * 12, std::cos(i * 0.785f) * 12};
        w.AddFollower(l); // every avatar starts with one follower
    }
    Scatter(w, 992, rng);
    Outcome run = Play(w, GameMode::Classic, false);
    int most = *std::max_element(run.countAt120.begin(), run.countAt120.end());
    EXPECT_GE(most, 300);
    EXPECT_GT(run.eliminations, 0);
    for (float t : run.firstLevelUp) EXPECT_LE(t, 10.f);
    RecordProperty("classic_most_followers", most);
    RecordProperty("classic_eliminations", run.eliminations);
}
