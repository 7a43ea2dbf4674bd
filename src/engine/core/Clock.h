#pragma once
// Time that tests can steer: the wall clock and the random source are injected.
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

namespace bm {

/// The wall clock. Ticks are 100-nanosecond units since 0001-01-01 00:00 UTC,
/// the form durable times are stored in.
class WallClock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static int64_t UtcTicks();
    /// Local time as ticks, with the machine's (or the injected) UTC offset.
    static int64_t LocalTicks();
    static int64_t UnixSeconds() { return (UtcTicks() - UnixEpochTicks) / TicksPerSecond; }
    static int64_t UtcOffsetSeconds();

    /// Replaces the clock: a function answering UTC ticks, and a fixed offset.
    static void Inject(std::function<int64_t()> utcTicks, int64_t utcOffsetSeconds);
    static void Reset();
};

struct CivilTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    static CivilTime FromTicks(int64_t ticks);
    int64_t ToTicks() const;
    /// Days since 0001-01-01: equal for two times of the same calendar day.
    static int64_t DayNumber(int64_t ticks) { return ticks / (WallClock::TicksPerSecond * 86400); }
    int DayOfWeek() const; // 0 = Sunday
};

/// A seedable random source. The shared one starts from a fixed seed, for
/// tests; the game reseeds it at start, from the system's entropy unless a
/// seed is given.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine(seed) {}
    /// [min, max); min when max <= min.
    int Range(int min, int max);
    /// [min, max] for floats.
    float Range(float min, float max);
    float Value01();
    bool Chance(float probability) { return Value01() < probability; }
    /// A uniform point inside the unit disc.
    std::pair<float, float> InsideUnitCircle();
    void Seed(uint64_t seed) { engine.seed(seed); }
    uint64_t Next() { return engine(); }

    static Random& Shared();
    /// A seed drawn from the system's entropy source.
    static uint64_t EntropySeed();

private:
    std::mt19937_64 engine;
};

} // namespace bm
