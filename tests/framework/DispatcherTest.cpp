/*
 * Checks two ways of passing news around the framework: work queued with
 * Dispatcher::RunOnMainThread, which waits for a frame, and StatefulEvent, which calls its
 * handlers from inside SetValue. Frames(1) is what drains the queue, so each test queues first,
 * checks that nothing has run where that matters, then steps a frame. The fixture resets the
 * dispatcher before each test, so no queued work or known main thread is carried over.
 */
#include "FrameworkFixture.h"

#include <thread>

using namespace bm;

namespace {
class Dispatching : public test::FrameworkFixture {};
} // namespace

TEST_F(Dispatching, MainThreadIsKnownFromTheFirstFrameOn) {
    EXPECT_FALSE(Dispatcher::IsOnMainThread());
    // The dispatcher's scene object exists as soon as the framework starts, but it learns which
    // thread is the main one only when a frame runs.
    ASSERT_NE(Object::Find("Dispatcher"), nullptr);
    Frames(1);
    EXPECT_TRUE(Dispatcher::IsOnMainThread());
    // Starts as true so that the check below fails if the worker never writes its answer.
    bool onWorker = true;
    std::thread([&] { onWorker = Dispatcher::IsOnMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST_F(Dispatching, QueuedWorkRunsNextFrameInOrderAndNestedWorkAFrameLater) {
    std::vector<std::string> ran;
    // Joining before "d" is queued fixes the expected order; without the join the worker's three
    // entries could land on either side of it.
    std::thread([&] {
        for (const char* s : {"a", "b", "c"}) Dispatcher::RunOnMainThread([&ran, s] { ran.push_back(s); });
    }).join();
    Dispatcher::RunOnMainThread([&] {
        ran.push_back("d");
        // Queued while the batch is running, so it belongs to the next batch. Work that queues
        // itself again therefore cannot hold up a frame forever.
        Dispatcher::RunOnMainThread([&] { ran.push_back("nested"); });
    });
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
    Frames(1);
    EXPECT_EQ(ran.back(), "nested");
}

TEST_F(Dispatching, AThrowingCallbackIsLoggedAndTheBatchGoesOn) {
    std::vector<int> ran;
    Dispatcher::RunOnMainThread([&] { ran.push_back(1); });
    Dispatcher::RunOnMainThread([] { throw std::runtime_error("bad callback"); });
    Dispatcher::RunOnMainThread([&] { ran.push_back(3); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Has("bad callback"));
    Frames(1);
    EXPECT_EQ(ran.size(), 2u); // nothing runs twice
}

TEST_F(Dispatching, ObservableValuesNotifyOnEverySet) {
    StatefulEvent<int> value(5);
    std::vector<std::pair<int, int>> deltas;
    std::vector<int> changes;
    value.OnValueChangedDelta().Subscribe([&](const int& o, const int& n) { deltas.emplace_back(o, n); });
    EventToken late;
    value.OnValueChanged().Subscribe([&](const int& v) {
        changes.push_back(v);
        // The guard adds the second handler once. The first SetValue(7) pushes 7 and subscribes
        // it; the second pushes 7, then -7. Without the guard each raise would add another
        // handler.
        if (!late) late = value.OnValueChanged().Subscribe([&](const int& w) { changes.push_back(-w); });
    });
    EXPECT_EQ(value.Value(), 5);
    EXPECT_TRUE(deltas.empty());
    value.SetValue(7);
    // Setting an equal value still raises both events, with 7 as old and new value.
    value.SetValue(7);
    EXPECT_EQ(deltas, (std::vector<std::pair<int, int>>{{5, 7}, {7, 7}}));
    EXPECT_EQ(changes, (std::vector<int>{7, 7, -7})); // a handler added during a raise hears the next one
    EXPECT_EQ(value.ToString(), "7");
}

TEST_F(Dispatching, ObservableValuesTakeSubscriptionsFromManyThreadsAtOnce) {
    // Each thread subscribes many handlers, then takes half of them back,
    // while the others do the same: a lost or doubled swap of the handler
    // list shows as a wrong count of calls.
    StatefulEvent<int> value(0);
    constexpr int threads = 8, perThread = 400;
    std::atomic<int> calls{0}, deltaCalls{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([&] {
            std::vector<EventToken> mine;
            for (int i = 0; i < perThread; i++) {
                mine.push_back(value.OnValueChanged().Subscribe([&](const int&) { calls++; }));
                value.OnValueChangedDelta().Subscribe([&](const int&, const int&) { deltaCalls++; });
            }
            // Takes back the even indexes, 200 of each thread's 400, so 8 * 200 = 1600 plain
            // handlers remain, against all 3200 delta handlers.
            for (int i = 0; i < perThread; i += 2) value.OnValueChanged().Unsubscribe(mine[static_cast<size_t>(i)]);
        });
    for (auto& w : workers) w.join();
    value.SetValue(1);
    EXPECT_EQ(calls.load(), threads * perThread / 2);
    EXPECT_EQ(deltaCalls.load(), threads * perThread);
}
