#include "foundation/core/Extensions.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"

#include <fmt/format.h>

namespace bm::Extensions {

std::string Format(double value) { return FormatGrouped(value); }

std::string ToTimer(int64_t s) {
    int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    if (s >= 86400) return fmt::format("{}d {}h {}m", days, hours, minutes);
    return fmt::format("{}h {}m {}s", hours, minutes, seconds);
}

int64_t UnixSeconds(int64_t ticks) {
    double s = static_cast<double>(ticks - WallClock::UnixEpochTicks) / WallClock::TicksPerSecond;
    return static_cast<int64_t>(RoundHalfEven(s));
}

} // namespace bm::Extensions
