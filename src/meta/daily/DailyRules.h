#pragma once
// The daily challenge's plain arithmetic: which objective a day counter
// stands for, when the next day begins, how the time left reads, and the
// per-day lists of looks and maps already counted.
#include "arena/missions/Mission.h"

#include <array>
#include <cstdint>
#include <string>

namespace bm::daily {

/// How many objectives the rotation holds.
constexpr int RotationLength = 14;

/// The objectives of the rotation, day by day.
inline constexpr std::array<Mission::Objective, RotationLength> Rotation{
    Mission::Objective::HolidayEventPlay3Games,
    Mission::Objective::HolidayEventGet3Wins,
    Mission::Objective::HolidayEventPlayWith3DifferentSkins,
    Mission::Objective::HolidayEventReach500Followers,
    Mission::Objective::HolidayEventGet10EliminationsInTotal,
    Mission::Objective::HolidayEventPlay5Games,
    Mission::Objective::HolidayEventGet5Wins,
    Mission::Objective::HolidayEventGet6EliminationsInASingleGame,
    Mission::Objective::HolidayEventWinUnder1Min30Sec,
    Mission::Objective::HolidayEventGet3Domination,
    Mission::Objective::HolidayEventPlayWith5DifferentCircleColor,
    Mission::Objective::HolidayEventGet3WinStreak,
    Mission::Objective::HolidayEventGet1WinOn3DifferentMap,
    Mission::Objective::HolidayEventReach400FollowersInAGame3Times};

/// The rotation index of a day counter; a negative (damaged) counter stands
/// for the first objective until the next new day repairs it.
int RotationIndex(int dayCount);

/// The next reset after local time `localNow`: today's midnight before 10
/// o'clock, else tomorrow's, plus the reset time of day.
int64_t NextReset(int64_t localNow, int hour, int minute, int second);

/// The time left until `reset`: "N Day(s)" from a whole day on, else
/// "HH:MM:SS"; "00:00:00" once it has passed.
std::string TimeLeft(int64_t now, int64_t reset);

/// Adds `id` to a comma-joined list when it is not there yet; answers
/// whether it was added.
bool AddToList(std::string& joined, const std::string& id);

} // namespace bm::daily
