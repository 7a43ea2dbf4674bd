#pragma once
// Work handed to the main thread from anywhere: web answers, stand-in SDK
// callbacks. Posted work runs in the update phase of a later frame, never
// inside the call that posts it, in the order it was posted.
#include <cstdint>
#include <functional>

namespace bm {

class MainThread {
public:
    /// Safe from any thread. The first call must come from the main thread, as
    /// it registers the frame hook (RegisterDeviceTypes does so too).
    static void Post(std::function<void()> work);
    /// Safe from any thread: runs in the first frame after frame number
    /// `frame` (Time::FrameCount), at the earliest in the next one.
    static void PostAfterFrame(int64_t frame, std::function<void()> work);
    /// Registers the update hook that runs posted work; harmless to repeat.
    static void Install();
    /// Runs what is due now; the frame hook calls it.
    static void Drain();
    /// Drops everything not yet run, for a fresh start in tests.
    static void Clear();
    static size_t Pending();
};

} // namespace bm
