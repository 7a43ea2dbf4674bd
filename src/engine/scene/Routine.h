#pragma once
// Routines are coroutines: `co_await Wait::For(0.3f)` reads top to bottom.
// A routine runs to its first wait inside the call that starts it, is hosted
// by a component, and ends when that component's object is deactivated or
// destroyed, or when it is stopped by its handle.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace bm {

class Routine;

namespace routines {
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, FixedUpdate, EndOfFrame, Predicate, Child };
struct State; // the scheduler's record of one running routine
} // namespace routines

/// A wait that a routine awaits. Each call of a Wait function makes a new one.
struct WaitRequest {
    routines::WaitKind kind = routines::WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct Wait {
    static WaitRequest NextFrame() { return {routines::WaitKind::NextFrame, 0, {}}; }
    /// Scaled game seconds; 0 or less resumes next frame.
    static WaitRequest For(double seconds) { return {routines::WaitKind::ScaledTime, seconds, {}}; }
    static WaitRequest ForRealTime(double seconds) { return {routines::WaitKind::RealTime, seconds, {}}; }
    static WaitRequest ForFixedUpdate() { return {routines::WaitKind::FixedUpdate, 0, {}}; }
    static WaitRequest ForEndOfFrame() { return {routines::WaitKind::EndOfFrame, 0, {}}; }
    /// Checked once a frame, first in the frame after the wait starts.
    static WaitRequest Until(std::function<bool()> condition) {
        return {routines::WaitKind::Predicate, 0, std::move(condition)};
    }
    static WaitRequest While(std::function<bool()> condition) {
        return Until([c = std::move(condition)] { return !c(); });
    }
};

/// Names one started routine, to stop it. Stopping a finished one is harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool IsRunning() const;
};

class Routine {
public:
    struct promise_type {
        routines::State* state = nullptr;
        std::coroutine_handle<> parent; // a routine awaiting this one
        bool done = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwait {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwait final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine inside another starts it; the outer one resumes when it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

/// The scheduler. The frame loop calls the Run functions at its phases.
class Routines {
public:
    /// Starts a routine hosted by the object with the given handle (0 = none:
    /// it runs until it ends or is stopped).
    static RoutineHandle Start(Routine routine, uint64_t hostSlot, uint32_t hostGeneration);
    static void Stop(RoutineHandle handle);
    /// Ends every routine whose host is this component.
    static void StopAllOf(uint32_t hostSlot, uint32_t hostGeneration);
    /// Resumes what waits on frames, time and conditions.
    static void RunUpdate();
    static void RunFixedUpdate();
    static void RunEndOfFrame();
    /// Drops routines whose host is gone or inactive.
    static void Sweep();
    static size_t Count();
    static void Clear();
};

} // namespace bm
