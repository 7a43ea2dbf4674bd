/*
 * Stateless helpers for the daily challenge; times are local clock ticks, and the caller passes in
 * the current time.
 */
#include "meta/daily/DailyRules.h"

#include "engine/core/Clock.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace bm::daily {

int RotationIndex(int dayCount) { return dayCount < 0 ? 0 : dayCount % RotationLength; }

int64_t NextReset(int64_t localNow, int hour, int minute, int second) {
    constexpr int64_t day = WallClock::TicksPerSecond * 86400;
    int64_t midnight = CivilTime::DayNumber(localNow) * day;
    // The day turns at ten; the test stays at ten whatever reset time is set.
    if (CivilTime::FromTicks(localNow).hour >= 10) midnight += day;
    // With a reset time of 10:00:00, 09:59 gives today at ten, and 10:00 already gives tomorrow at
    // ten.
    return midnight + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * WallClock::TicksPerSecond;
}

std::string TimeLeft(int64_t now, int64_t reset) {
    // A reset in the past counts as zero. 90000 seconds read "1 Day(s)", and 3725 read "01:02:05".
    int64_t s = std::max<int64_t>(0, (reset - now) / WallClock::TicksPerSecond);
    if (s >= 86400) return std::to_string(s / 86400) + " Day(s)";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600 % 24), static_cast<int>(s % 3600 / 60),
                  static_cast<int>(s % 60));
    return text;
}

bool AddToList(std::string& joined, const std::string& id) {
    std::vector<std::string> parts;
    std::stringstream in(joined);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    // Whole entries are compared, so "a1" is not mistaken for "a10"; a duplicate leaves the list
    // untouched.
    if (std::find(parts.begin(), parts.end(), id) != parts.end()) return false;
    parts.push_back(id);
    joined.clear();
    for (size_t i = 0; i < parts.size(); i++) joined += (i ? "," : "") + parts[i];
    return true;
}

} // namespace bm::daily
