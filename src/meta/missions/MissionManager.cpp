#include "meta/missions/MissionManager.h"

#include "arena/GameController.h"
#include "arena/missions/MissionSet.h"
#include "foundation/app/CountedProgress.h"
#include "foundation/app/UserData.h"
#include "rewards/Quillory.h"

namespace bm {

namespace {

bool IsClassic() {
    GameController* game = GameController::Instance();
    return game && game->IsClassicFlow();
}

void Count(Mission::Objective objective) {
    if (MissionSet* set = MissionSet::Current()) set->Increment(objective, 1);
}

} // namespace

void MissionManager::PlayGame() {
    if (IsClassic()) Count(Mission::Objective::Play3TimesInClassicMode);
    Count(Mission::Objective::Play20Times);
}

void MissionManager::PlayerRankFirst() {
    if (!IsClassic()) return;
    Count(Mission::Objective::Reach1stInClassic);
    Count(Mission::Objective::Get15WinsInClassic);
    Count(Mission::Objective::Get5WinsInClassic);
}

// The rewards service counts the "complete_level" achievement. Before the
// client is up the increment is refused, and lost.
void MissionManager::PlayerCompletedLevel() {
    Quillory::IncrementAchievement(std::string(counted_progress::CompleteLevelAchievement), 1);
}

void MissionManager::PlayerKill() {
    if (IsClassic()) Count(Mission::Objective::Get5KillsInClassic);
    Count(Mission::Objective::Get50EliminationsInTotal);
}

void MissionManager::PlayerGetFollower() {
    if (IsClassic()) Count(Mission::Objective::Reach700FollowersInClassic);
}

void MissionManager::PlayerGetFollowerFromOtherPlayer() {
    Count(Mission::Objective::Gather1000FollowersFromOtherPlayer);
}

void MissionManager::PlayerDestroyWall() {
    if (IsClassic()) Count(Mission::Objective::Destroy10WallsInClassic);
}

void MissionManager::PlayerLevelUp(int level) {
    int stored = UserData::Level();
    for (int l = stored; l < level; l++) {
        Count(Mission::Objective::ReachRankHotshot);
        Count(Mission::Objective::ReachRankVIP);
        Count(Mission::Objective::ReachRankSuperstar);
        Count(Mission::Objective::ReachRankWorldStar);
        Count(Mission::Objective::ReachRankIcon);
        Count(Mission::Objective::ReachRankLegend);
    }
}

} // namespace bm
