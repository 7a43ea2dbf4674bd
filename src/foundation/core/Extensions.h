#pragma once
// Small number and time texts the game's screens share. Numbers are grouped
// with "," whatever the machine's locale.
#include <cstdint>
#include <string>

namespace bm::Extensions {

/// Rounded half away from zero and grouped by threes: 1234567 -> "1,234,567".
std::string Format(double value);
/// "1d 2h 3m" from a day up, else "1h 2m 5s".
std::string ToTimer(int64_t seconds);
/// Seconds from 1970-01-01 to the given UTC ticks, halves to even.
int64_t UnixSeconds(int64_t ticks);

} // namespace bm::Extensions
