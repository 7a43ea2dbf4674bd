#pragma once
// The daily challenge: one objective a day from a rotation of fourteen, the
// day turning at ten in the morning local time, and a gift box for a finished
// day that holds the next day back until it is opened. It lives for the
// process; the whole feature sleeps unless "holiday2018" / "is_active" is 1,
// and it counts the kills and ends the match raises only while `isActive` is
// set.
#include "arena/missions/Mission.h"
#include "engine/core/Event.h"
#include "foundation/core/Singleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bm {

class HolidayEventController : public Singleton<HolidayEventController> {
public:
    static constexpr const char* KeyMissionStatus = "holiday_event_mission_status";
    static constexpr const char* KeyDayCount = "holiday_event_day_count";
    static constexpr const char* KeyNextReset = "holiday_event_next_reset";
    static constexpr const char* KeyDifferentSkin = "holiday_event_mission_play_different_skin";
    static constexpr const char* KeyDifferentCircle = "holiday_event_mission_play_different_circle";
    static constexpr const char* KeyDifferentMap = "holiday_event_mission_win_different_map";
    enum Status : int { Running = 0, Completed = 1, Redeemed = 2 };

    bool isActive = false;
    int dayCount = 0;
    int64_t nextResetTicks = 0;
    int resetHour = 10, resetMinute = 0, resetSecond = 0;
    std::vector<Mission::Objective> missionObjectives;
    /// Raised after each daily reset of the rotation's missions.
    Event<> onResetMissionSet;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Subscribes to the match's kills and ends afresh, behind whatever
    /// subscribed before; once for each event however often it is called.
    void Listen();

    /// 0 running, 1 done with the gift waiting, 2 gift opened.
    static int MissionStatus();
    /// Today's objective; the first of the rotation before the start step.
    Mission::Objective CurrentObjective() const;
    /// Today's mission in the current set; null when the set lacks it.
    Mission::Data* GetCurrentMission() const;
    std::string NextResetDurationString() const;

    // What the challenge counts while it is active.
    void MissionPlayGame(int followerCount);
    void MissionWin(float gameTimer);
    void MissionLose();
    void MissionPlayGameDifferentSkin(const std::string& skinId);
    void MissionPlayGameDifferentCircle(const std::string& circleId);
    void MissionKill(int killCount);

    // The daily challenge screen's operations.
    void CompleteCurrentMission();
    void SkipCurrentMission() { NewDay(); }
    /// Marks the gift opened; `storePrize` writes what it gave into the
    /// store, and one save then keeps both.
    void RedeemPrize(const std::function<void()>& storePrize = {});

    static void Describe(Fields<HolidayEventController>& f);

private:
    void NewDay();
    void NewNextReset();
    bool Today(Mission::Objective objective) const { return CurrentObjective() == objective; }
    void Count(Mission::Objective objective, float amount);
    /// Counts +1 when `id` is new to the stored list of the day.
    void CountNew(Mission::Objective objective, const char* key, const std::string& id);

    void Unlisten();

    EventToken completion;
    EventToken eliminated, played, finished;
};

} // namespace bm
