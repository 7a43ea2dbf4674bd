#pragma once
// Frame clocks. The frame loop advances them; tests and the driver feed it a
// fixed step, the window feeds it measured time.
#include <cstdint>

namespace bm {

class Time {
public:
    /// Scaled seconds of this frame (0 while the time scale is 0).
    static float Delta();
    static float UnscaledDelta();
    /// Scaled game seconds since start.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    /// Real seconds since start, as the injected real clock tells.
    static double RealTimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDelta();
    static void SetFixedDelta(float seconds);
    /// Delta smoothed over recent frames, for tweens.
    static float SmoothDelta();
    static int64_t FrameCount();
    /// Inside a fixed step: the fixed delta; elsewhere the frame delta.
    static bool InFixedStep();

    // Driven by the frame loop.
    static void BeginFrame(double unscaledSeconds);
    static void SetInFixedStep(bool on);
    /// Real time comes from here; the default reads a monotonic clock.
    static void SetRealClock(double (*secondsSinceStart)());
    static void Reset();
};

} // namespace bm
