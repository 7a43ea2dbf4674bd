/*
 * Checks ParallelFor on both sides of ParallelMinBatches: a job with fewer full batches must run
 * its ranges in order on the calling thread, and a bigger one must visit each index exactly once.
 * The first test records ranges through Batches; the second counts visits per index.
 */
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace bm;

namespace {
struct Batch {
    size_t from, to;
    std::thread::id thread;
};

std::vector<Batch> Batches(size_t count, size_t batch) {
    std::mutex m;
    std::vector<Batch> seen;
    ParallelFor(count, batch, [&](size_t from, size_t to) {
        // Batches of a shared job may run at the same time, so the lock guards the vector.
        std::lock_guard lock(m);
        seen.push_back({from, to, std::this_thread::get_id()});
    });
    return seen;
}
} // namespace

TEST(ParallelFor, ASmallJobRunsItsBatchesInOrderOnTheCallingThread) {
    // Sizes around the edges: one item, one short batch, exact batches, a
    // ragged last batch, and one batch short of sharing the job out.
    const size_t batch = 16;
    for (size_t count : {size_t{1}, size_t{5}, size_t{16}, size_t{17}, size_t{64}, batch * ParallelMinBatches - 1}) {
        std::vector<Batch> seen = Batches(count, batch);
        size_t next = 0;
        for (const Batch& b : seen) {
            EXPECT_EQ(b.from, next) << count;
            // With 17 items in batches of 16 the ranges are 0 to 16 and 16 to 17.
            EXPECT_EQ(b.to, std::min(count, b.from + batch)) << count;
            EXPECT_EQ(b.thread, std::this_thread::get_id()) << count;
            next = b.to;
        }
        EXPECT_EQ(next, count);
    }
    EXPECT_TRUE(Batches(0, batch).empty());
}

TEST(ParallelFor, ABigJobCoversEveryIndexOnce) {
    const size_t batch = 8, count = batch * ParallelMinBatches * 3 + 5;
    // Atomic because different threads may count. A skipped index would read 0, a repeated one 2.
    std::vector<std::atomic<int>> hits(count);
    ParallelFor(count, batch, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; i++) hits[i]++;
    });
    for (size_t i = 0; i < count; i++) ASSERT_EQ(hits[i].load(), 1) << i;
}
