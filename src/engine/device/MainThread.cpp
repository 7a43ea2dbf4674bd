#include "engine/device/MainThread.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

#include <climits>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace bm {

namespace {

struct Item {
    int64_t afterFrame; // runs once the frame count is beyond it
    std::function<void()> work;
};

struct Queue {
    std::mutex mutex;
    std::deque<Item> items;
    std::thread::id mainThread;
};

Queue& Q() {
    static Queue* q = new Queue(); // lives past static destruction: workers may still post
    return *q;
}

std::once_flag installed;

} // namespace

void MainThread::Install() {
    std::call_once(installed, [] {
        Q().mainThread = std::this_thread::get_id();
        Engine::AddHook(
            Phase::Update, "MainThread", [] { MainThread::Drain(); }, -100);
    });
}

void MainThread::Post(std::function<void()> work) {
    Install();
    // Work posted on the main thread waits for the next frame; a worker cannot
    // read the frame clock safely and its work is due at the next drain.
    const bool onMain = std::this_thread::get_id() == Q().mainThread;
    PostAfterFrame(onMain ? Time::FrameCount() : INT64_MIN, std::move(work));
}

void MainThread::PostAfterFrame(int64_t frame, std::function<void()> work) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back({frame, std::move(work)});
}

void MainThread::Drain() {
    auto& q = Q();
    std::deque<Item> due;
    {
        const int64_t now = Time::FrameCount();
        std::lock_guard lock(q.mutex);
        // Not only the front: work from a worker may stand behind later-stamped work.
        for (auto it = q.items.begin(); it != q.items.end();) {
            if (it->afterFrame < now) {
                due.push_back(std::move(*it));
                it = q.items.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Item& item : due) Guard("main-thread work", item.work);
}

void MainThread::Clear() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.clear();
}

size_t MainThread::Pending() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

} // namespace bm
