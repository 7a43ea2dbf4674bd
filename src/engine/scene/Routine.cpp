/*
 * Runs coroutines in step with the frame loop. Start wraps a coroutine in a State, resumes it to
 * its first wait and keeps the State in one shared list. Awaiting a WaitRequest records in that
 * State what to wait for, and the pass for that phase later resumes the innermost frame of each
 * State that is ready. Awaiting another Routine pushes its frame on the same stack; when it ends,
 * the frame is popped and the awaiter resumes. Stopping only sets a flag: Collect destroys the
 * frames once the routine is not running and no pass is under way.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Assert.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

#include <unordered_map>
#include <vector>

namespace bm {
namespace routines {
struct State {
    uint64_t id = 0;
    handles::Id host;
    bool hosted = false;
    std::vector<std::coroutine_handle<>> stack; // root first, innermost last
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t waitFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool setDuringEndOfFrame = false;
    bool finished = false;
    bool stopRequested = false;
};
} // namespace routines

namespace {
using routines::State;
using routines::WaitKind;

struct Scheduler {
    std::vector<std::unique_ptr<State>> states;
    uint64_t nextId = 1;
    // The routine being resumed right now, null outside a resume. Awaits find their State through
    // it.
    State* current = nullptr;
    bool inEndOfFrame = false;
    int passes = 0; // resume passes under way: their index loops must not see the list shrink
};
Scheduler& S() {
    static Scheduler s;
    return s;
}

// Innermost first, since a child's frame may refer to locals of the frame that awaits it. A State
// does not destroy its frames by itself, so this has to run before one is dropped.
void DestroyFrames(State& st) {
    for (auto it = st.stack.rbegin(); it != st.stack.rend(); ++it) it->destroy();
    st.stack.clear();
}

// A hosted routine needs its component to resolve, not be destroyed and sit on an active object.
// The component's own enabled flag is not looked at.
bool HostAlive(const State& st) {
    if (!st.hosted) return true;
    auto* c = static_cast<Component*>(handles::Resolve(st.host));
    return c && !c->IsDestroyed() && c->GetObject().ActiveInHierarchy();
}

/// Resumes the innermost frame; returns false when the routine is over.
void Resume(State& st) {
    auto& s = S();
    // Put back afterwards because a routine can start another one while it runs, which nests this
    // call.
    State* outer = s.current;
    s.current = &st;
    st.running = true;
    // Cleared before the resume, as the next await fills these in; clearing them afterwards would
    // wipe the new wait.
    st.wait = WaitKind::None;
    st.predicate = nullptr;
    std::coroutine_handle<> h = st.stack.back();
    h.resume();
    st.running = false;
    s.current = outer;
}

void Collect() {
    auto& s = S();
    if (s.passes > 0) return; // the pass collects when it ends
    std::erase_if(s.states, [](const std::unique_ptr<State>& st) {
        // A routine that stops itself is still on the call stack here, so its frames stay until it
        // has suspended.
        if (st->running) return false;
        if (st->finished || st->stopRequested) {
            DestroyFrames(*st);
            return true;
        }
        return false;
    });
}

template <typename Ready>
void RunWhere(Ready ready) {
    auto& s = S();
    // Index loop: routines started during the pass are appended and wait their turn.
    s.passes++;
    for (size_t i = 0; i < s.states.size(); i++) {
        // States sit behind unique_ptr, so this pointer stays valid when a Start inside the pass
        // makes the vector grow.
        State* st = s.states[i].get();
        if (st->finished || st->stopRequested || st->running || st->stack.empty()) continue;
        if (!HostAlive(*st)) {
            st->stopRequested = true;
            continue;
        }
        if (!ready(*st)) continue;
        Resume(*st);
    }
    s.passes--;
    Collect();
}
} // namespace

void WaitRequest::await_suspend(std::coroutine_handle<>) const {
    State* st = S().current;
    if (!st) return;
    st->wait = kind;
    st->waitFrame = Time::FrameCount();
    st->setDuringEndOfFrame = S().inEndOfFrame;
    st->predicate = predicate;
    // Deadlines are absolute: a wait of 0.3 begun at time 10.0 sets `until` to 10.3.
    if (kind == WaitKind::ScaledTime) st->until = Time::TimeSinceStart() + seconds;
    if (kind == WaitKind::RealTime) st->until = Time::RealTimeSinceStartup() + seconds;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::await_suspend(std::coroutine_handle<> awaiting) {
    State* st = S().current;
    Handle child = Release();
    if (!st) { // awaited outside the scheduler: run it detached
        child.destroy();
        awaiting.resume();
        return;
    }
    child.promise().state = st;
    child.promise().parent = awaiting;
    st->stack.push_back(child);
    // Has to stay the last step: a child that never waits reaches its end inside this call and
    // resumes the awaiting frame, which may then destroy the Routine being awaited.
    child.resume();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) { Log::Exception(std::string("routine: ") + e.what()); } catch (...) {
        Log::Exception("routine: unknown exception");
    }
    // Ends the whole stack, not just the frame that threw: FinalAwait sees the flag and does not
    // resume the parent.
    if (state) state->stopRequested = true;
}

void Routine::promise_type::FinalAwait::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    State* st = p.state;
    p.done = true;
    if (!st) return;
    if (p.parent && !st->stopRequested && st->stack.size() > 1) {
        st->stack.pop_back();
        // This frees the promise behind `p` and the awaiter itself, so from here on only the local
        // `st` may be used.
        h.destroy();
        st->stack.back().resume();
        return;
    }
    // The root's frame stays suspended at its end, still on the stack, until Collect destroys it.
    if (st->stack.size() <= 1) st->finished = true;
}

RoutineHandle Routines::Start(Routine routine, uint64_t hostSlot, uint32_t hostGeneration) {
    auto& s = S();
    // A host is the component that starts the routine, so its handle is live
    // now; one that is not (or names something else) would be read as a
    // component on every pass.
    BM_ASSERT(hostSlot == 0 || dynamic_cast<Component*>(
                                   handles::Resolve({static_cast<uint32_t>(hostSlot), hostGeneration})) != nullptr,
              "a routine hosted by a dead handle or by something that is not a component");
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto st = std::make_unique<State>();
    st->id = s.nextId++;
    st->hosted = hostSlot != 0;
    st->host = {static_cast<uint32_t>(hostSlot), hostGeneration};
    h.promise().state = st.get();
    st->stack.push_back(h);
    State* raw = st.get();
    s.states.push_back(std::move(st));
    if (!HostAlive(*raw)) { // starting on an inactive object does nothing
        raw->stopRequested = true;
        Collect();
        return {};
    }
    Resume(*raw);
    // Read before Collect, which frees the State if the routine already ended in its first run.
    // The caller then gets a nonzero id for which IsRunning says false.
    RoutineHandle handle{raw->id};
    Collect();
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    for (auto& st : S().states)
        if (st->id == handle.id) st->stopRequested = true;
    Collect();
}

void Routines::StopAllOf(uint32_t hostSlot, uint32_t hostGeneration) {
    for (auto& st : S().states)
        if (st->hosted && st->host.index == hostSlot && st->host.generation == hostGeneration) st->stopRequested = true;
    Collect();
}

bool RoutineHandle::IsRunning() const {
    for (auto& st : S().states)
        if (st->id == id) return !st->finished && !st->stopRequested;
    return false;
}

void Routines::RunUpdate() {
    int64_t frame = Time::FrameCount();
    double now = Time::TimeSinceStart();
    double real = Time::RealTimeSinceStartup();
    RunWhere([&](State& st) {
        // A wait begun in frame 7 is first looked at in frame 8, so a wait of 0 seconds still
        // takes one frame.
        if (st.waitFrame >= frame) return false;
        switch (st.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledTime:
            return now >= st.until;
        case WaitKind::RealTime:
            return real >= st.until;
        case WaitKind::Predicate: {
            bool ok = false;
            // An empty predicate counts as met.
            Guard("routine condition", [&] { ok = !st.predicate || st.predicate(); });
            return ok;
        }
        default:
            return false;
        }
    });
}

void Routines::RunFixedUpdate() {
    RunWhere([](State& st) { return st.wait == WaitKind::FixedUpdate; });
}

void Routines::RunEndOfFrame() {
    // A wait begun inside this pass belongs to the next frame's end.
    int64_t frame = Time::FrameCount();
    S().inEndOfFrame = true;
    // In frame 10, a wait begun during the update has waitFrame 10 and the flag unset, so it
    // resumes at this frame's end. One begun inside this pass has the flag set and resumes in
    // frame 11.
    RunWhere([frame](State& st) {
        return st.wait == WaitKind::EndOfFrame && (st.waitFrame < frame || !st.setDuringEndOfFrame);
    });
    S().inEndOfFrame = false;
}

void Routines::Sweep() {
    for (auto& st : S().states)
        if (!st->running && !HostAlive(*st)) st->stopRequested = true;
    Collect();
}

size_t Routines::Count() { return S().states.size(); }

void Routines::Clear() {
    for (auto& st : S().states) st->stopRequested = true;
    Collect();
}

} // namespace bm
