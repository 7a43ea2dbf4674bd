#pragma once
// The frame. Every run of the game, with a window or without, goes through
// Engine::Frame, whose phases are fixed: scene requests, application notices,
// input, fixed steps, update, late update, layout, visibility, draw, end of
// frame. Layers below the scene plug their work into a phase as hooks.
#include <functional>
#include <string>

namespace bm {

enum class Phase { Input, FixedStep, Update, LateUpdate, Layout, Visibility, Draw, EndOfFrame };

class Engine {
public:
    using Hook = std::function<void()>;
    /// Hooks of one phase run by ascending order, then by registration.
    static int AddHook(Phase phase, std::string name, Hook hook, int order = 0);
    static void RemoveHook(int id);

    /// Runs one frame of `seconds` unscaled time.
    static void Frame(double seconds);

    /// Application notices, delivered at the start of the next frame, before
    /// any update. Quit is delivered by Shutdown.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static bool IsPaused();
    /// Asks the program to end after this frame (window close, signal, Quit()).
    static void RequestQuit();
    static bool QuitRequested();
    /// Sends pause, then the quit notice, then unloads everything.
    static void Shutdown();

    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    /// Between the last fixed step and the next, for smooth drawing of bodies.
    static float FixedStepFraction();
    /// Starts afresh: scenes, routines, clocks, then the reset hooks (hooks stay registered).
    static void Reset();
    /// Class-wide state of a layer above the scenes that a fresh start must
    /// forget, such as a built navigation mesh; Reset runs it after the scenes
    /// are gone. Each name is kept once.
    static void AddResetHook(std::string name, Hook hook);
};

/// Runs fn(begin, end) over [0, count) in batches, and returns when all are
/// done: on worker threads when there are at least ParallelMinBatches of
/// them, else on the calling thread, one batch after another.
void ParallelFor(size_t count, size_t batch, const std::function<void(size_t, size_t)>& fn);

/// Below this many batches a job stays on the calling thread. Waking the
/// pool costs a few microseconds, and a worker spins for a while after its
/// last batch, taking processor time from the main thread's next passes: on
/// the bench, the crowd's jobs at 1,000 and at 4,000 followers (tens of
/// batches each) made the frame slower shared out than done in place.
inline constexpr size_t ParallelMinBatches = 64;

} // namespace bm
