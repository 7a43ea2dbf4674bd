#pragma once
// Small number and time texts the game's screens share. Numbers are grouped
// with "," whatever the machine's locale.
#include "engine/core/Clock.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace bm::Extensions {

/// 1970-01-01 00:00:00 UTC, as ticks.
inline constexpr int64_t epochStart = WallClock::UnixEpochTicks;

/// Rounded half away from zero and grouped by threes: 1234567 -> "1,234,567".
std::string Format(double value);
/// "1d 2h 3m" from a day up, else "1h 2m 5s".
std::string ToTimer(int64_t seconds);
/// Seconds from 1970-01-01 to the given UTC ticks, halves to even.
int64_t UnixSeconds(int64_t ticks);

inline Vec2 ToVector2(Vec3 v) { return {v.x, v.y}; }
inline Vec3 ToVector3(Vec2 v) { return {v.x, v.y, 0}; }
/// True when any component is not a number.
bool IsNan(Vec3 v);
bool IsNan(const Quat& q);

} // namespace bm::Extensions
