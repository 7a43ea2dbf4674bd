/*
 * Keeps the frame clocks in one shared state that BeginFrame advances and the getters read.
 */
#include "engine/scene/Time.h"

#include <algorithm>
#include <chrono>

namespace bm {
namespace {
struct TimeState {
    float delta = 0, unscaledDelta = 0, scale = 1, fixedDelta = 0.02f, smooth = 1.f / 60;
    double time = 0, unscaledTime = 0;
    int64_t frame = 0;
    bool inFixed = false;
    double (*realClock)() = nullptr;
};
TimeState& T() {
    static TimeState t;
    return t;
}
double MonotonicSinceStart() {
    // Counts from the first call, not from program start, so the first reading is about 0.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// A fixed step is not stretched by the time scale: at scale 0.5 it is still 0.02. Only scale 0
// turns it into 0.
float Time::Delta() { return T().inFixed ? T().fixedDelta * (T().scale > 0 ? 1.f : 0.f) : T().delta; }
float Time::UnscaledDelta() { return T().unscaledDelta; }
double Time::TimeSinceStart() { return T().time; }
double Time::UnscaledTimeSinceStart() { return T().unscaledTime; }
double Time::RealTimeSinceStartup() { return T().realClock ? T().realClock() : MonotonicSinceStart(); }
float Time::TimeScale() { return T().scale; }
void Time::SetTimeScale(float scale) { T().scale = std::max(0.f, scale); }
float Time::FixedDelta() { return T().fixedDelta; }
void Time::SetFixedDelta(float seconds) { T().fixedDelta = std::max(0.001f, seconds); }
float Time::SmoothDelta() { return T().smooth; }
int64_t Time::FrameCount() { return T().frame; }
bool Time::InFixedStep() { return T().inFixed; }
void Time::SetInFixedStep(bool on) { T().inFixed = on; }
void Time::SetRealClock(double (*secondsSinceStart)()) { T().realClock = secondsSinceStart; }

void Time::BeginFrame(double unscaledSeconds) {
    auto& t = T();
    t.frame++;
    t.unscaledDelta = static_cast<float>(unscaledSeconds);
    t.delta = static_cast<float>(unscaledSeconds) * t.scale;
    t.unscaledTime += unscaledSeconds;
    t.time += t.delta;
    // Moves a fifth of the way to the new delta: from 0.0167, a frame of 0.0333 gives 0.02.
    t.smooth = t.smooth + (t.delta - t.smooth) * 0.2f;
}

void Time::Reset() {
    // Only the injected clock survives. The frame count returns to 0, so routine waits must be
    // cleared too: one begun in frame 500 would not be looked at before frame 501.
    auto clock = T().realClock;
    T() = TimeState{};
    T().realClock = clock;
}

} // namespace bm
