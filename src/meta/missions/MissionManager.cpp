/*
 * Turns arena and match events into steps on the current mission set. Awake hooks one handler to
 * each of seven events, a handler picks the objectives that move, and Count passes a step of one
 * to the set. Completed levels go to the rewards service instead, and PlayerLevelUp is hooked to
 * no event here, so it has to be called directly.
 */
#include "meta/missions/MissionManager.h"

#include "arena/ArenaEvents.h"
#include "arena/GameController.h"
#include "arena/missions/MissionSet.h"
#include "foundation/app/CountedProgress.h"
#include "foundation/app/UserData.h"
#include "match/MatchEvents.h"
#include "meta/daily/HolidayEventController.h"
#include "rewards/Quillory.h"

namespace bm {

namespace {

// Without a game controller the answer is false, so the Classic objectives stand still while the
// general ones still count.
bool IsClassic() {
    GameController* game = GameController::Instance();
    return game && game->IsClassicFlow();
}

// With no current mission set the step is dropped, not kept for later.
void Count(Mission::Objective objective) {
    if (MissionSet* set = MissionSet::Current()) set->Increment(objective, 1);
}

} // namespace

void MissionManager::Awake() {
    SceneSingleton::Awake();
    // A second instance stops here, so one event is not counted twice.
    if (Instance() != this) return;
    Unsubscribe();
    gained = ArenaEvents::FollowerGained().Subscribe(this, [this] { PlayerGetFollower(); });
    stolen = ArenaEvents::FollowerStolen().Subscribe(this, [this] { PlayerGetFollowerFromOtherPlayer(); });
    eliminated =
        ArenaEvents::AvatarEliminated().Subscribe(this, [this](const Player&, const Player&) { PlayerKill(); });
    toppled = ArenaEvents::WallToppled().Subscribe(this, [this] { PlayerDestroyWall(); });
    corners = ArenaEvents::CornersReached().Subscribe(this, [this] { PlayerReachAllMapCorners(); });
    played = MatchEvents::Played().Subscribe(this, [this](const MatchEvents::Play&) { PlayGame(); });
    // Places start at 0. A place of 0 counts the completed level and then the win; a place of 1
    // counts the completed level only.
    finished = MatchEvents::Finished().Subscribe(this, [this](const MatchEvents::Finish& end) {
        PlayerCompletedLevel();
        if (end.place == 0u) PlayerRankFirst();
    });
    // The day's challenge counts the same kills and ends after the missions,
    // as it always has: it takes its place behind them.
    if (HolidayEventController* daily = HolidayEventController::Existing()) daily->Listen();
}

void MissionManager::OnDestroy() {
    Unsubscribe();
    SceneSingleton::OnDestroy();
}

void MissionManager::Unsubscribe() {
    ArenaEvents::FollowerGained().Unsubscribe(gained);
    ArenaEvents::FollowerStolen().Unsubscribe(stolen);
    ArenaEvents::AvatarEliminated().Unsubscribe(eliminated);
    ArenaEvents::WallToppled().Unsubscribe(toppled);
    ArenaEvents::CornersReached().Unsubscribe(corners);
    MatchEvents::Played().Unsubscribe(played);
    MatchEvents::Finished().Unsubscribe(finished);
    // Emptied tokens let this run again, from Awake or OnDestroy, without naming an old
    // subscription.
    gained = stolen = eliminated = toppled = corners = played = finished = {};
}

void MissionManager::PlayGame() {
    if (IsClassic()) Count(Mission::Objective::Play3TimesInClassicMode);
    Count(Mission::Objective::Play20Times);
}

void MissionManager::PlayerRankFirst() {
    if (!IsClassic()) return;
    // One Classic win moves all three objectives by one step.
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
    // Relies on the stored level still being the old one: with 4 stored and 7 passed in, the
    // difference is 3; had 7 been stored first, it would be 0 and nothing would move. Widening
    // before the subtraction keeps it from overflowing an int.
    const int64_t levels = static_cast<int64_t>(level) - UserData::Level();
    if (levels <= 0) return;
    MissionSet* set = MissionSet::Current();
    if (!set) return;
    // Each rank mission moves once per level passed, in one step: a jump of
    // thousands of levels costs no more than one.
    for (Mission::Objective o : {Mission::Objective::ReachRankHotshot, Mission::Objective::ReachRankVIP,
                                 Mission::Objective::ReachRankSuperstar, Mission::Objective::ReachRankWorldStar,
                                 Mission::Objective::ReachRankIcon, Mission::Objective::ReachRankLegend})
        set->Increment(o, static_cast<float>(levels));
}

} // namespace bm
