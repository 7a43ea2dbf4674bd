/*
 * Answers the wall clock as 100-nanosecond ticks, converts ticks to calendar fields and back, and
 * draws random numbers. The clock reads go through one mutex-guarded state that holds either an
 * injected time source or nothing, in which case the system answers. Calendar conversion runs
 * through day counts from 1970-01-01 in both directions and keeps whole seconds only. The random
 * methods all draw from their object's own engine, so the order of calls decides the sequence.
 */
#include "engine/core/Clock.h"

#include <random>

#include <cmath>
#include <ctime>
#include <mutex>

namespace bm {
namespace {
struct ClockState {
    std::mutex mutex;
    std::function<int64_t()> utc;
    bool injected = false;
    int64_t offset = 0;
};
// Built on first use, so a clock read during another static's initialisation still finds it ready.
ClockState& State() {
    static ClockState s;
    return s;
}
int64_t SystemUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return WallClock::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}
int64_t SystemOffset() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}
// Days from civil, after the well-known proleptic Gregorian algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last. For 1970-01-01 y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468; // days since 1970-01-01
}
} // namespace

int64_t WallClock::UtcTicks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The injected function runs with the mutex held, so it must not call WallClock itself: the
    // mutex is not recursive.
    return s.injected ? s.utc() : SystemUtcTicks();
}

int64_t WallClock::UtcOffsetSeconds() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.injected ? s.offset : SystemOffset();
}

// Takes no lock of its own, as both calls lock.
int64_t WallClock::LocalTicks() { return UtcTicks() + UtcOffsetSeconds() * TicksPerSecond; }

void WallClock::Inject(std::function<int64_t()> utcTicks, int64_t utcOffsetSeconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.utc = std::move(utcTicks);
    s.offset = utcOffsetSeconds;
    s.injected = true;
}

void WallClock::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.injected = false;
    s.utc = nullptr;
}

CivilTime CivilTime::FromTicks(int64_t ticks) {
    int64_t secs = ticks / WallClock::TicksPerSecond - WallClock::UnixEpochTicks / WallClock::TicksPerSecond;
    // Rounds down before 1970 too: secs -1 gives day -1 and rem 86399, which is 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rem = secs - days * 86400;
    // civil from days
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime c;
    c.year = static_cast<int>(y + (m <= 2));
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
    c.hour = static_cast<int>(rem / 3600);
    c.minute = static_cast<int>(rem % 3600 / 60);
    c.second = static_cast<int>(rem % 60);
    return c;
}

int64_t CivilTime::ToTicks() const {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return WallClock::UnixEpochTicks + secs * WallClock::TicksPerSecond;
}

int CivilTime::DayOfWeek() const {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The remainder may be as low as -6; adding 11 keeps it positive, and day 0 gives 4.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes its upper bound, hence max - 1. An empty range returns earlier and
    // draws nothing.
    return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine);
}

float Random::Value01() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine); }

std::pair<float, float> Random::InsideUnitCircle() {
    float a = Value01() * 6.2831853f;
    // The square root spreads points evenly by area: a quarter of them fall within half the
    // radius.
    float r = std::sqrt(Value01());
    return {r * std::cos(a), r * std::sin(a)};
}

uint64_t Random::EntropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

Random& Random::Shared() {
    static Random r(12345);
    return r;
}

} // namespace bm
