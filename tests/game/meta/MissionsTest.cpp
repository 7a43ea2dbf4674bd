// Missions: progress, completion events, stored progress, objective texts, and
// the authored set held against the catalogues.
#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "arena/missions/MissionSet.h"
#include "foundation/store/MetaStore.h"
#include "game/GameAssets.h"
#include "meta/daily/DailyRules.h"

#include <gtest/gtest.h>
#include <set>

using namespace bm;
using O = Mission::Objective;

namespace {

// Runs the mission set through load, progress, save and reload, then checks the authored missions
// against the cosmetics, the maps and the daily rotation. Most tests build a small asset in
// memory, hand it to MissionSet::LoadFrom and work on the set that MissionSet::Current returns.
// The fixture records the id of every mission reported as completed. The current set and the store
// outlive a single test, so the fixture empties them before and after. The last test instead reads
// the set from the game assets.
Mission Make(std::string id, O objective, float target, bool continuous = true) {
    Mission m;
    m.id = std::move(id);
    m.data.objective = objective;
    m.data.target = target;
    m.continuous = continuous;
    return m;
}

struct Missions : ::testing::Test {
    std::vector<std::string> completed;
    EventToken token;
    void SetUp() override {
        // The store is emptied before a test loads anything, because LoadFrom lays saved progress
        // over the asset and leftovers would change the starting values.
        MetaStore::Use({});
        MetaStore::Memory().clear();
        MissionSet::Reset();
        token = MissionSet::OnMissionCompleted().Subscribe([this](Mission& m) { completed.push_back(m.id); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        MissionSet::OnMissionCompleted().Unsubscribe(token);
        MissionSet::Reset();
        MetaStore::Memory().clear();
    }
    // Callers often pass the result straight to LoadFrom, where it dies at the end of that
    // statement; the current set is read afterwards, so it must not point into the asset.
    std::unique_ptr<MissionSet> Asset(std::vector<Mission> missions) {
        auto set = std::make_unique<MissionSet>();
        set->missions = std::move(missions);
        return set;
    }
};

} // namespace

TEST_F(Missions, ProgressCapsAtTheTargetAndCompletesOnce) {
    MissionSet::LoadFrom(
        *Asset({Make("a", O::WatchAds5, 5), Make("b", O::WatchAds5, 2), Make("c", O::Play20Times, 20)}));
    MissionSet& set = *MissionSet::Current();
    // One call feeds both missions of this objective: "a" goes to 3 of 5, while "b" is cut from 3
    // to its target of 2 and completes.
    set.Increment(O::WatchAds5, 3);
    EXPECT_EQ(completed, std::vector<std::string>{"b"}); // both moved; each completes on its own
    EXPECT_FLOAT_EQ(set.missions[1].data.value, 2);
    // "a" would reach 13, is held at 5 and completes. "b" was already full and is not reported
    // again, nor is either by the further increment below.
    set.Increment(O::WatchAds5, 10);
    set.Increment(O::WatchAds5, 1);
    EXPECT_EQ(completed, (std::vector<std::string>{"b", "a"}));
    EXPECT_FLOAT_EQ(set.GetData("a")->value, 5);
    EXPECT_TRUE(set.IsCompleted(O::WatchAds5));
    EXPECT_FALSE(set.IsCompleted(O::Play20Times));
    // Two missions share the objective, and the id returned is that of the first in the list. An
    // objective without a mission gives an empty optional.
    EXPECT_EQ(set.GetMissionId(O::WatchAds5), "a");
    EXPECT_FALSE(set.GetMissionId(O::HitTree50).has_value());
}

TEST_F(Missions, ResetsKeepTotalsAndCompletions) {
    // The last argument makes "single" and "done" non-continuous, while "total" keeps the default
    // and carries its progress over from game to game.
    MissionSet::LoadFrom(*Asset({Make("single", O::Get5KillsInClassic, 5, false), Make("total", O::Play20Times, 20),
                                 Make("done", O::Reach700FollowersInClassic, 1, false)}));
    MissionSet& set = *MissionSet::Current();
    set.Increment(O::Get5KillsInClassic, 3);
    set.Increment(O::Play20Times, 3);
    set.Increment(O::Reach700FollowersInClassic, 1);
    // This zeroes "single", at 3 of 5. "total" stays because it is continuous, and "done" stays
    // because it is complete, although it is non-continuous too.
    set.ResetMissions();
    EXPECT_FLOAT_EQ(set.GetData("single")->value, 0);
    EXPECT_FLOAT_EQ(set.GetData("total")->value, 3);
    EXPECT_TRUE(set.missions[2].IsCompleted());
    set.ResetMission(O::Reach700FollowersInClassic); // the daily restart reopens even a completed one
    EXPECT_FALSE(set.missions[2].IsCompleted());
    EXPECT_FLOAT_EQ(set.missions[2].data.value, 0);
}

TEST_F(Missions, StoredProgressIsLaidOverTheAssetAndCappedWithoutEvents) {
    auto asset = Asset({Make("a", O::Play20Times, 20), Make("b", O::WatchAds5, 5), Make("c", O::WatchAds15, 15)});
    MissionSet::LoadFrom(*asset);
    EXPECT_TRUE(MetaStore::Current().hasKey(MissionSet::StoreKey)); // a fresh set writes itself at once
    // 7 of 20 and 4 of 5 both stay short of their targets, so the check for no events further down
    // speaks for the reload alone.
    MissionSet::Current()->Increment(O::Play20Times, 7);
    MissionSet::Current()->Increment(O::WatchAds5, 4);
    MissionSet::Save();
    std::string json = MetaStore::Current().getString(MissionSet::StoreKey);
    // Objectives and game modes are saved as numbers, so renumbering either enum would misread
    // progress already stored. The searched text stops after the 7, leaving the rest of the
    // number's format open.
    EXPECT_NE(json.find(R"({"id":"a","targetGameMode":3,"data":{"objective":40,"value":7)"), std::string::npos) << json;
    // "b" was saved at 4, so against the new target of 3 it loads as 3 and counts as completed,
    // with no completion event.
    asset->missions[1].data.target = 3; // the asset lowered a target since
    // Dropping "c" while its progress is still stored shows that the asset decides which missions
    // exist; the new "d" has nothing stored and starts at 0.
    asset->missions.erase(asset->missions.begin() + 2);
    asset->missions.push_back(Make("d", O::WatchAds25, 25));
    MissionSet::LoadFrom(*asset);
    MissionSet& set = *MissionSet::Current();
    EXPECT_FLOAT_EQ(set.GetData("a")->value, 7);
    EXPECT_FLOAT_EQ(set.GetData("b")->value, 3);
    EXPECT_TRUE(set.missions[1].IsCompleted());
    EXPECT_FLOAT_EQ(set.GetData("d")->value, 0);
    EXPECT_EQ(set.GetData("c"), nullptr);
    EXPECT_TRUE(completed.empty());
    MetaStore::Current().setString(MissionSet::StoreKey, "not json");
    MissionSet::LoadFrom(*asset); // unreadable progress leaves the authored set
    EXPECT_FLOAT_EQ(MissionSet::Current()->GetData("a")->value, 0);
}

TEST_F(Missions, ObjectiveTexts) {
    EXPECT_EQ(Make("", O::Reach700FollowersInClassic, 700).ToString(),
              "Reach 700 followers in a single classic mode game");
    // The target is printed as a number with its fraction kept, and from thousands up with a
    // comma, as 1,500 below shows.
    EXPECT_EQ(Make("", O::WatchAds5, 2.5f).ToString(), "Watch 2.5 ads");
    EXPECT_EQ(Make("", O::Gather1000FollowersFromOtherPlayer, 1500).ToString(),
              "Gather 1,500 followers from other player");
    EXPECT_EQ(Make("", O::ReachRankLegend, 1).ToString(), "Reach Legend rank <br> <sprite index=6>");
    EXPECT_EQ(Make("", static_cast<O>(43), 1).ToString(), "");
    MissionSet::LoadFrom(*Asset({Make("x", O::Play20Times, 20)}));
    // The two lookups fail differently: an unknown id gives an empty string, an objective without
    // a mission an empty optional.
    EXPECT_EQ(MissionSet::Current()->ToString("nope"), "");
    EXPECT_FALSE(MissionSet::Current()->ToString(O::HitTree50).has_value());
    EXPECT_EQ(MissionSet::Current()->ToString(O::Play20Times), "Play 20 times");
}

// Every costume and map that is not free or bought must be earned by a
// mission that the game counts, and the daily challenge needs one mission per
// objective of its rotation.
TEST_F(Missions, EveryLockedItemCanBeEarned) {
    // The assets must be in place before the catalogues and the current set are read. No LoadFrom
    // is called here, so Current has to find the authored set itself.
    ASSERT_TRUE(test::UseGameAssets());
    Cosmetics::Init();
    Map::Init();
    MissionSet* set = MissionSet::Current();
    ASSERT_NE(set, nullptr) << "Missions/mission_set is missing";
    const std::set<O> neverCounted{O::GrabChair10InClassic, O::Destroy10WallsInClassic, O::Visit4CornersInClassic,
                                   O::HitTree50, O::HolidayEventDoAnAllKillInClassic};
    // These count within one game, so their missions must be non-continuous. The check below works
    // both ways: any other objective must be continuous.
    const std::set<O> singleGame{O::Reach700FollowersInClassic, O::Get5KillsInClassic,
                                 O::HolidayEventGet6EliminationsInASingleGame};
    std::set<std::string> ids;
    for (const Mission& m : set->missions) {
        EXPECT_TRUE(ids.insert(m.id).second) << "two missions named " << m.id;
        EXPECT_GT(m.data.target, 0) << m.id;
        EXPECT_EQ(neverCounted.count(m.data.objective), 0u) << m.id << " rewards an objective nothing counts";
        EXPECT_EQ(m.continuous, singleGame.count(m.data.objective) == 0) << m.id;
        EXPECT_FALSE(m.ToString().empty()) << m.id;
    }
    // A mission carries the id of the item it rewards. The search ends at the first match, so an
    // id with the wrong reward type counts as not earned.
    auto earned = [&](const std::string& id, Mission::RewardType type) {
        for (const Mission& m : set->missions)
            if (m.id == id) return m.rewardType == type;
        return false;
    };
    int locked = 0;
    for (auto& c : Cosmetics::GetAllCosmetics()) {
        using U = CosmeticsBase::UnlockedType;
        // Costumes unlocked by ads are earned through missions as well, so both kinds must answer
        // true to isMission.
        if (c->unlockType == U::Mission || c->unlockType == U::Ad) {
            locked++;
            EXPECT_TRUE(earned(c->id, Mission::RewardType::Costume)) << c->id << " cannot be earned";
            EXPECT_TRUE(c->isMission());
        } else {
            EXPECT_FALSE(c->isMission()) << c->id;
        }
    }
    // The fixed count keeps the loop from passing on an empty catalogue, and has to change along
    // with the number of locked costumes.
    EXPECT_EQ(locked, 22);
    for (auto& map : Map::GetAllMaps())
        if (map->id != "map_1") { EXPECT_TRUE(earned(map->id, Mission::RewardType::Map)) << map->id; }
    // The watch-ads costumes go in order to the six watch-ads objectives.
    const O ads[] = {O::WatchAds5, O::WatchAds15, O::WatchAds25, O::WatchAds50, O::WatchAds100, O::WatchAds150};
    // Paired by index with the objectives above, and not in id order: WatchAds50 is at index 3 and
    // gives cosmetic_53.
    const char* adCostumes[] = {"cosmetic_44", "cosmetic_45", "cosmetic_46",
                                "cosmetic_53", "cosmetic_51", "cosmetic_52"};
    for (int i = 0; i < 6; i++) EXPECT_EQ(set->GetMissionId(ads[i]), adCostumes[i]);
    EXPECT_EQ(set->GetMissionId(O::Collect50SnowmanInClassic), "cosmetic_40");
    const auto& rotation = daily::Rotation;
    for (O o : rotation) {
        int n = 0;
        for (const Mission& m : set->missions)
            if (m.data.objective == o) {
                n++;
                EXPECT_EQ(m.rewardType, Mission::RewardType::Giftbox) << m.id;
                EXPECT_TRUE(m.targetGameMode == GameMode::Classic || m.targetGameMode == GameMode::Solo ||
                            m.targetGameMode == GameMode::Stay)
                    << m.id;
            }
        // The count is checked after the loop, so a rotation objective with no mission at all
        // fails here as well as one with two.
        EXPECT_EQ(n, 1) << Mission::ObjectiveName(o);
    }
}
