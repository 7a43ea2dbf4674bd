#pragma once
// The main-thread queue. Any thread may hand it a callback; the persistent
// "Dispatcher" object runs the queued ones once per frame, in the order they
// were queued. Work queued while a batch runs waits for the next frame.
// A throwing callback is logged and the rest of its batch still runs.
#include "engine/scene/Component.h"

#include <functional>
#include <thread>

namespace bm {

class Dispatcher : public Component {
public:
    /// Creates the persistent "Dispatcher" object; once, before the first scene.
    static void Initialize();
    /// True only on the main thread, and only once the first frame was processed.
    static bool IsOnMainThread();
    /// Callable from any thread; the callback runs on the main thread later.
    static void RunOnMainThread(std::function<void()> callback);
    /// Runs one batch; the dispatcher object calls it each frame.
    static void Process();
    /// Forgets the main thread and the queue, for a fresh start in tests.
    static void Reset();

    void Update() override { Process(); }
};

} // namespace bm
