/*
 * Callers append to a backlog under a lock and raise an atomic flag; the frame update swaps that
 * backlog with a second vector and runs the batch outside the lock. The first Process call records
 * its own thread as the main one, so it must come from there. The static methods share one State.
 */
#include "framework/async/Dispatcher.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace bm {
namespace {
struct State {
    std::mutex lock;
    std::atomic<bool> queued{false};
    std::atomic<bool> mainThreadSet{false};
    std::thread::id mainThread;
    std::vector<std::function<void()>> backlog, actions;
    Ref<Dispatcher> instance;
    State() {
        backlog.reserve(8);
        actions.reserve(8);
    }
};
State& S() {
    static State* s = new State; // outlives every static that might still queue work
    return *s;
}
} // namespace

void Dispatcher::Initialize() {
    auto& s = S();
    if (s.instance) return;
    Object& o = Object::Create("Dispatcher");
    s.instance = Ref<Dispatcher>(o.Add<Dispatcher>());
    o.KeepAcrossLoads();
}

bool Dispatcher::IsOnMainThread() {
    auto& s = S();
    // Acquire pairs with the release store in Process, so mainThread is fully written before it is
    // compared.
    if (!s.mainThreadSet.load(std::memory_order_acquire)) return false;
    if (std::this_thread::get_id() != s.mainThread) return false;
    return static_cast<bool>(s.instance); // read on the main thread only
}

void Dispatcher::RunOnMainThread(std::function<void()> callback) {
    auto& s = S();
    std::lock_guard g(s.lock);
    s.backlog.push_back(std::move(callback));
    s.queued.store(true, std::memory_order_release);
}

void Dispatcher::Process() {
    auto& s = S();
    if (!s.mainThreadSet.load(std::memory_order_relaxed)) {
        s.mainThread = std::this_thread::get_id();
        s.mainThreadSet.store(true, std::memory_order_release);
    }
    // A frame with nothing queued skips the mutex.
    if (!s.queued.load(std::memory_order_acquire)) return;
    {
        // The lock ends before the callbacks run, so one that calls RunOnMainThread cannot
        // deadlock or grow the vector being iterated.
        std::lock_guard g(s.lock);
        std::swap(s.backlog, s.actions);
        s.queued.store(false, std::memory_order_relaxed);
    }
    for (auto& action : s.actions)
        if (action) Guard("main-thread callback", action);
    s.actions.clear();
}

void Dispatcher::Reset() {
    auto& s = S();
    std::lock_guard g(s.lock);
    s.mainThreadSet.store(false);
    s.mainThread = {};
    s.backlog.clear();
    s.actions.clear();
    s.queued.store(false);
    s.instance.Reset();
}

} // namespace bm
