#pragma once
// The frame's waits as promises, and the hop onto the main thread. Waits start
// in the timer's next update (never inside the call) and are never rejected; a
// cancelled wait stays pending. Actions queued while the queue drains run in
// the same drain.
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/modules/Module.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace bm {

class CoroutineTimer : public BehaviourModule, public ITimer {
public:
    CoroutineTimer();

    Event<>& OnUpdate() override { return onUpdate; }
    IPromisePtr<> WaitFor(float seconds) override;
    IPromisePtr<> WaitForUnscaled(float seconds) override;
    IPromisePtr<> WaitForNextFrame() override;
    IPromisePtr<> WaitUntil(std::function<bool()> condition) override;
    IPromisePtr<> Evaluate(float duration, std::function<void(float)> callback) override;
    bool Cancel(const IPromisePtr<>& promise) override;
    IPromisePtr<> WaitForMainThread() override;

    /// Any thread may queue; the action runs in the timer's next update.
    void EnqueueForMainThread(std::function<void()> action);
    /// Waits whose routine is running (finished ones leave the table).
    size_t ActiveCount() const { return activeCoroutines.size(); }

    void Update() override;
    static void Describe(Fields<CoroutineTimer>&) {}

private:
    using RoutineFactory = std::function<Routine(PromisePtr<>)>;
    IPromisePtr<> StartNew(RoutineFactory routine);
    Routine Run(RoutineFactory routine, PromisePtr<> promise, uint64_t serial);

    struct Entry {
        RoutineHandle handle;
        uint64_t serial = 0;
    };
    std::unordered_map<int32_t, Entry> activeCoroutines;
    uint64_t nextSerial = 0;
    std::deque<std::function<void()>> actionQueue;
    std::recursive_mutex queueLock;
    Event<> onUpdate;
};

} // namespace bm
