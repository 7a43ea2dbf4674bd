#include "services/core/CoroutineTimer.h"

#include "engine/scene/Time.h"

namespace bm {

namespace {
Routine Scaled(float seconds, PromisePtr<> p) {
    co_await Wait::For(seconds);
    p->Resolve();
}
Routine Unscaled(float seconds, PromisePtr<> p) {
    co_await Wait::ForRealTime(seconds);
    p->Resolve();
}
Routine EndOfFrame(PromisePtr<> p) {
    co_await Wait::ForEndOfFrame();
    p->Resolve();
}
Routine Until(std::function<bool()> condition, PromisePtr<> p) {
    while (!condition()) co_await Wait::NextFrame();
    p->Resolve();
}
// 32-bit arithmetic as the callers expect: a zero duration divides to
// infinity (or NaN with a zero frame), and both end the evaluation.
Routine Evaluation(float duration, std::function<void(float)> callback, PromisePtr<> p) {
    float t = 0;
    callback(t);
    t += Time::Delta() / duration;
    co_await Wait::NextFrame();
    while (t <= 1.0f) {
        callback(t);
        t += Time::Delta() / duration;
        co_await Wait::NextFrame();
    }
    callback(1.0f);
    p->Resolve();
}
} // namespace

CoroutineTimer::CoroutineTimer() { activeCoroutines.reserve(64); }

IPromisePtr<> CoroutineTimer::WaitFor(float seconds) {
    return StartNew([seconds](PromisePtr<> p) { return Scaled(seconds, std::move(p)); });
}
IPromisePtr<> CoroutineTimer::WaitForUnscaled(float seconds) {
    return StartNew([seconds](PromisePtr<> p) { return Unscaled(seconds, std::move(p)); });
}
IPromisePtr<> CoroutineTimer::WaitForNextFrame() {
    return StartNew([](PromisePtr<> p) { return EndOfFrame(std::move(p)); });
}
IPromisePtr<> CoroutineTimer::WaitUntil(std::function<bool()> condition) {
    return StartNew([condition](PromisePtr<> p) { return Until(condition, std::move(p)); });
}
IPromisePtr<> CoroutineTimer::Evaluate(float duration, std::function<void(float)> callback) {
    return StartNew([duration, callback](PromisePtr<> p) { return Evaluation(duration, callback, std::move(p)); });
}

// The routine that a wait runs: its body, then its table entry goes, unless a
// later wait took over the id (pooled promises get new ids, but the table
// must not depend on that).
Routine CoroutineTimer::Run(RoutineFactory routine, PromisePtr<> promise, uint64_t serial) {
    const int32_t id = promise->Id();
    co_await routine(promise);
    if (auto it = activeCoroutines.find(id); it != activeCoroutines.end() && it->second.serial == serial)
        activeCoroutines.erase(it);
}

IPromisePtr<> CoroutineTimer::StartNew(RoutineFactory routine) {
    auto promise = Promise<>::Create();
    EnqueueForMainThread([this, routine = std::move(routine), promise] {
        const int32_t id = promise->Id();
        const uint64_t serial = ++nextSerial;
        auto handle = StartRoutine(Run(routine, promise, serial));
        if (handle.IsRunning()) activeCoroutines[id] = Entry{handle, serial};
    });
    return promise;
}

bool CoroutineTimer::Cancel(const IPromisePtr<>& promise) {
    if (!promise) return false;
    auto it = activeCoroutines.find(promise->Id());
    if (it == activeCoroutines.end()) return false;
    RoutineHandle handle = it->second.handle;
    activeCoroutines.erase(it);
    EnqueueForMainThread([this, handle] { StopRoutine(handle); });
    return true;
}

IPromisePtr<> CoroutineTimer::WaitForMainThread() {
    auto promise = Promise<>::Create();
    EnqueueForMainThread([promise] { promise->Resolve(); });
    return promise;
}

void CoroutineTimer::EnqueueForMainThread(std::function<void()> action) {
    std::lock_guard lock(queueLock);
    actionQueue.push_back(std::move(action));
}

void CoroutineTimer::Update() {
    onUpdate.Raise();
    std::lock_guard lock(queueLock);
    // The count is tested before each action, so actions queued by an action
    // run in this drain; a throw leaves the rest for the next update.
    while (!actionQueue.empty()) {
        auto action = std::move(actionQueue.front());
        actionQueue.pop_front();
        if (action) action();
    }
}

} // namespace bm
