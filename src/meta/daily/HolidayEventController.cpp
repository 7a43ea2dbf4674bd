/*
 * Turns match events into progress on one objective picked by the day count, and moves that day on
 * once its deadline passes. Start loads the stored day and deadline and hooks the events; what a
 * match reports goes through the Mission... methods to Count or CountNew, which drop whatever is
 * not today's objective before they touch the mission set. The completion handler writes
 * Completed, RedeemPrize turns that into Redeemed, and NewDay sets it back to Running. Status, day
 * count, deadline and the lists of ids already seen live in SecurePrefs, so progress outlasts the
 * process.
 */
#include "meta/daily/HolidayEventController.h"

#include "arena/ArenaEvents.h"
#include "arena/avatar/Player.h"
#include "arena/missions/MissionSet.h"
#include "engine/core/Clock.h"
#include "foundation/analytics/FireBase.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "match/MatchEvents.h"
#include "meta/daily/DailyRules.h"

namespace bm {

namespace {
using O = Mission::Objective;

void Save() {
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

MissionSet* Set() { return MissionSet::Current(); }
} // namespace

void HolidayEventController::Describe(Fields<HolidayEventController>& f) {
    using C = HolidayEventController;
    f.Inherit<Component>();
    f("isActive", &C::isActive)("dayCount", &C::dayCount)("nextResetTicks", &C::nextResetTicks);
    f("resetHour", &C::resetHour)("resetMinute", &C::resetMinute)("resetSecond", &C::resetSecond);
}

void HolidayEventController::Start() {
    isActive = RemoteVars::GetInt("holiday2018", "is_active") == 1;
    // Dropping the old token first keeps a repeated Start from leaving two completion handlers
    // behind.
    MissionSet::OnMissionCompleted().Unsubscribe(completion);
    // The gift waits for the day's objective whether or not the feature is on,
    // so that a day finished from the screen is never lost.
    completion = MissionSet::OnMissionCompleted().Subscribe([this](Mission& m) {
        if (m.data.objective != CurrentObjective()) return;
        SecurePrefs::SetInt(KeyMissionStatus, Completed);
        Save();
    });
    Listen();
    missionObjectives.assign(daily::Rotation.begin(), daily::Rotation.end());
    // While the feature is off, dayCount and nextResetTicks are not loaded, and Update leaves them
    // alone for the same reason.
    if (!isActive) return;
    dayCount = SecurePrefs::ReadInt(KeyDayCount);
    nextResetTicks = SecurePrefs::ReadLong(KeyNextReset);
    if (nextResetTicks < WallClock::LocalTicks()) NewNextReset();
}

void HolidayEventController::Update() {
    // Catches a deadline that passes while the game is open; Start handles one that passed while
    // it was closed.
    if (isActive && nextResetTicks < WallClock::LocalTicks()) NewNextReset();
}

void HolidayEventController::OnDestroy() {
    MissionSet::OnMissionCompleted().Unsubscribe(completion);
    Unlisten();
}

void HolidayEventController::Listen() {
    Unlisten();
    eliminated = ArenaEvents::AvatarEliminated().Subscribe(this, [this](const Player& taker, const Player&) {
        if (isActive) MissionKill(taker.KillCount());
    });
    played = MatchEvents::Played().Subscribe(this, [this](const MatchEvents::Play& play) {
        if (!isActive) return;
        MissionPlayGame(play.highestFollowers);
        MissionPlayGameDifferentSkin(play.costumeId);
        MissionPlayGameDifferentCircle(play.circleId);
    });
    // A Classic end also tells the analytics service of its outcome while the
    // challenge runs, with the human's crowd and eliminations.
    finished = MatchEvents::Finished().Subscribe(this, [this](const MatchEvents::Finish& end) {
        // An end without a place is neither a win nor a loss, and the test must come before
        // `*end.place` is read. Places count from zero, so 0 is the winner.
        if (!isActive || end.mode != GameMode::Classic || !end.place) return;
        FireBase* analytics = FireBase::Instance();
        if (*end.place == 0) {
            MissionWin(end.gameTimer);
            if (analytics) analytics->WinClassicLevel(end.human.FollowersCount(), end.human.KillCount());
        } else {
            MissionLose();
            if (analytics) analytics->LoseClassicLevel(end.human.FollowersCount(), end.human.KillCount());
        }
    });
}

void HolidayEventController::Unlisten() {
    ArenaEvents::AvatarEliminated().Unsubscribe(eliminated);
    MatchEvents::Played().Unsubscribe(played);
    MatchEvents::Finished().Unsubscribe(finished);
    // Emptying the tokens means a second Unlisten, such as the one at the head of Listen, does not
    // hand in old ones again.
    eliminated = played = finished = {};
}

int HolidayEventController::MissionStatus() { return SecurePrefs::ReadInt(KeyMissionStatus); }

Mission::Objective HolidayEventController::CurrentObjective() const {
    if (missionObjectives.empty()) return O::HolidayEventPlay3Games;
    // The empty check above also keeps this remainder from dividing by zero.
    return missionObjectives[daily::RotationIndex(dayCount) % missionObjectives.size()];
}

Mission::Data* HolidayEventController::GetCurrentMission() const {
    MissionSet* set = Set();
    return set ? set->GetData(CurrentObjective()) : nullptr;
}

std::string HolidayEventController::NextResetDurationString() const {
    return daily::TimeLeft(WallClock::LocalTicks(), nextResetTicks);
}

// Moves the day on by one, whatever the status, and leaves the deadline as it is. NewNextReset
// sets a new deadline after calling it; SkipCurrentMission does not, so a skipped-to day still
// ends at the old time.
void HolidayEventController::NewDay() {
    if (dayCount < 0) {
        SecurePrefs::SetInt(KeyDayCount, 0);
        dayCount = 0;
    } else {
        dayCount = SecurePrefs::AddInt(KeyDayCount, 1);
    }
    SecurePrefs::SetInt(KeyMissionStatus, Running);
    // The lists belong to one day. If they stayed, ids counted earlier would be turned down by
    // CountNew when the same objective comes round again.
    for (const char* key : {KeyDifferentSkin, KeyDifferentCircle, KeyDifferentMap}) SecurePrefs::SetString(key, "");
    Save();
    // Clears every mission of the rotation, not just the new day's, so no objective starts with
    // progress left from its last turn.
    for (O objective : missionObjectives)
        if (MissionSet* set = Set()) {
            set->ResetMission(objective);
            MissionSet::Save();
            Save();
        }
    onResetMissionSet.Raise();
    Save();
}

void HolidayEventController::NewNextReset() {
    // An unopened gift holds the day: the check comes back next frame.
    if (MissionStatus() == Completed) return;
    // Zero means no deadline was ever stored, so the first run starts on day 0 without counting a
    // day as passed.
    if (nextResetTicks == 0)
        dayCount = 0;
    else
        NewDay();
    // Measured from now and not from the old deadline, so a long absence costs one step: on day 4,
    // a player back after three days gets day 5.
    nextResetTicks = daily::NextReset(WallClock::LocalTicks(), resetHour, resetMinute, resetSecond);
    SecurePrefs::SetLong(KeyNextReset, nextResetTicks);
    Save();
}

// The filter that lets callers report everything: a played game asks for both the 3-game and the
// 5-game objective, and at most the one that is today's goes up.
void HolidayEventController::Count(O objective, float amount) {
    if (!Today(objective)) return;
    if (MissionSet* set = Set()) set->Increment(objective, amount);
}

// With an empty list, the ids a, b, a count 1, 1 and 0. The today check comes before the list is
// touched, so ids seen on other days are not stored.
void HolidayEventController::CountNew(O objective, const char* key, const std::string& id) {
    if (!Today(objective)) return;
    std::string joined = SecurePrefs::ReadString(key);
    if (!daily::AddToList(joined, id)) return;
    SecurePrefs::SetString(key, joined);
    Save();
    Count(objective, 1);
}

void HolidayEventController::MissionPlayGame(int followerCount) {
    Count(O::HolidayEventPlay3Games, 1);
    Count(O::HolidayEventPlay5Games, 1);
    // The amount here is the crowd itself, not 1: a best of 520 adds 520, while 450 adds nothing
    // here but still counts one game for the 400 objective below.
    if (followerCount >= 500) Count(O::HolidayEventReach500Followers, static_cast<float>(followerCount));
    if (followerCount >= 400) Count(O::HolidayEventReach400FollowersInAGame3Times, 1);
}

void HolidayEventController::MissionWin(float gameTimer) {
    Count(O::HolidayEventGet3Wins, 1);
    Count(O::HolidayEventGet5Wins, 1);
    if (gameTimer > 30) Count(O::HolidayEventWinUnder1Min30Sec, 1);
    Count(O::HolidayEventGet3WinStreak, 1);
    CountNew(O::HolidayEventGet1WinOn3DifferentMap, KeyDifferentMap, SecurePrefs::ReadString("user_map_scene_name"));
}

// A loss puts an unfinished streak back to 0: win, win, loss leaves 0. A completed streak is left
// alone, so a later loss cannot undo the finished day.
void HolidayEventController::MissionLose() {
    if (!Today(O::HolidayEventGet3WinStreak)) return;
    MissionSet* set = Set();
    if (!set || set->IsCompleted(O::HolidayEventGet3WinStreak)) return;
    set->SetValue(O::HolidayEventGet3WinStreak, 0);
    MissionSet::Save();
    Save();
}

void HolidayEventController::MissionPlayGameDifferentSkin(const std::string& skinId) {
    CountNew(O::HolidayEventPlayWith3DifferentSkins, KeyDifferentSkin, skinId);
}

void HolidayEventController::MissionPlayGameDifferentCircle(const std::string& circleId) {
    CountNew(O::HolidayEventPlayWith5DifferentCircleColor, KeyDifferentCircle, circleId);
}

void HolidayEventController::MissionKill(int killCount) {
    Count(O::HolidayEventGet10EliminationsInTotal, 1);
    Count(O::HolidayEventGet6EliminationsInASingleGame, 1);
    // Equality makes this count once as the tally reaches 5; kills 6 and 7 add nothing more.
    if (killCount == 5) Count(O::HolidayEventGet3Domination, 1);
}

// Fills the value up to the target and leaves the status alone; the handler from Start writes
// Completed when the set reports the mission done.
void HolidayEventController::CompleteCurrentMission() {
    MissionSet* set = Set();
    Mission::Data* today = GetCurrentMission();
    if (!set || !today) return;
    set->SetValue(CurrentObjective(), today->target);
    MissionSet::Save();
    Save();
}

void HolidayEventController::RedeemPrize(const std::function<void()>& storePrize) {
    if (MissionStatus() != Completed) return;
    // The status changes before the prize is stored, so a second call finds Redeemed and returns
    // without giving the gift again.
    SecurePrefs::SetInt(KeyMissionStatus, Redeemed);
    if (storePrize) storePrize();
    Save();
}

} // namespace bm
