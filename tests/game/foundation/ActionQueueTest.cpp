/*
 * Pins down how many pumps an action costs and what happens when the queue changes under a running
 * one. Each log entry carries the pump number, so the expected lists check timing as well as
 * order.
 */
#include "foundation/core/ActionQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bm::test {
namespace {

// A queue pumped once per "frame", with a log of what each action did when.
struct Recorder {
    ActionQueue queue;
    std::vector<std::string> log;
    int frame = 0;
    // The callbacks hold a pointer to this recorder, so it must stay in place while its actions
    // can run.
    ActionQueue::ActionPtr Make(const std::string& name, std::function<bool()> done) {
        auto a = std::make_shared<ActionQueue::Action>();
        a->start = [this, name] { log.push_back(name + " start " + std::to_string(frame)); };
        a->update = [this, name] { log.push_back(name + " update " + std::to_string(frame)); };
        a->completed = std::move(done);
        return a;
    }
    void Pump(int n = 1) {
        for (int i = 0; i < n; i++) {
            frame++;
            queue.Update();
        }
    }
};

TEST(ActionQueue, EachActionTakesTwoPumpsAtLeastAndUpdatesOnlyInBetween) {
    Recorder r;
    bool bDone = false;
    r.queue.Enqueue(r.Make("a", [] { return true; }));
    r.queue.Enqueue(r.Make("b", [&] { return bDone; }));
    // Pump 1 starts a, 2 finds it complete, 3 starts b and 4 updates it. Pump 5 sees bDone and
    // removes b; 6 and 7 find nothing.
    r.Pump(4);
    bDone = true;
    r.Pump(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a start 1", "b start 3", "b update 4"}));
    EXPECT_TRUE(r.queue.IsEmpty());
}

TEST(ActionQueue, InsertingInFrontStartsTheDisplacedActionAgainLater) {
    Recorder r;
    auto a = r.Make("a", [] { return false; });
    r.queue.Enqueue(a);
    r.Pump();
    bool bDone = true;
    r.queue.Insert(0, r.Make("b", [&] { return bDone; }));
    // Pump 2 starts b, 3 completes it, and 4 starts a from the beginning.
    r.Pump(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a start 1", "b start 2", "a start 4"}));
    EXPECT_FALSE(r.queue.IsEmpty());
    r.queue.Clear();
    r.Pump(2);
    EXPECT_EQ(r.log.size(), 3u) << "a cleared queue runs nothing";
}

TEST(ActionQueue, TheSameActionQueuedTwiceRunsTwice) {
    Recorder r;
    auto a = r.Make("a", [] { return true; });
    r.queue.Enqueue(a);
    r.queue.Enqueue(a);
    r.Pump(4);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a start 1", "a start 3"}));
}

} // namespace
} // namespace bm::test
