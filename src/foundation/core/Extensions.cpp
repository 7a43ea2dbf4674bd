/*
 * Turns numbers and second counts into display text, converts ticks to Unix seconds, and tests
 * vectors and quaternions for NaN.
 */
#include "foundation/core/Extensions.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"

#include <cmath>
#include <fmt/format.h>

namespace bm::Extensions {

std::string Format(double value) { return FormatGrouped(value); }

std::string ToTimer(int64_t s) {
    // Each remainder strips the larger units: 93784 splits into 1 day, 2 hours, 3 minutes and 4
    // seconds, shown as "1d 2h 3m".
    int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    if (s >= 86400) return fmt::format("{}d {}h {}m", days, hours, minutes);
    return fmt::format("{}h {}m {}s", hours, minutes, seconds);
}

int64_t UnixSeconds(int64_t ticks) {
    double s = static_cast<double>(ticks - epochStart) / WallClock::TicksPerSecond;
    return static_cast<int64_t>(RoundHalfEven(s));
}

bool IsNan(Vec3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

bool IsNan(const Quat& q) { return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w); }

} // namespace bm::Extensions
