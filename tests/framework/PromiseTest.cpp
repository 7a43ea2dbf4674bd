/*
 * Pins down the promise rules the framework builds on: settling once, late callbacks, kept
 * progress, chaining, Race and All, pooling, and settling from other threads. Typed and untyped
 * promises are checked side by side where their behaviour or log texts could drift apart. Tests
 * that pass true as the last argument of Resolve or Reject depend on the dispatcher, so their
 * outcome shows only after Frames(1).
 */
#include "FrameworkFixture.h"
#include "support/Misuse.h"

#include <thread>

using namespace bm;

namespace {
class Promises : public test::FrameworkFixture {};
// GoogleTest runs suites whose names end in DeathTest before the others, so such checks start
// before other tests have created threads.
class PromisesDeathTest : public test::FrameworkFixture {};
Exception Error(const char* m) { return MakeException(m); }
} // namespace

TEST_F(Promises, SettleOnceAndLogLaterAttempts) {
    auto p = Promise<int>::Create();
    std::vector<int> seen;
    p->Done([&](const int& v) { seen.push_back(v); });
    p->Resolve(4);
    p->Resolve(5);
    p->Reject(Error("late"));
    EXPECT_EQ(seen, std::vector<int>{4});
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    // Matched letter for letter, so a changed spelling in the logged message must be changed here
    // too.
    EXPECT_TRUE(log.Has("Trying to relolve promise with state: Resolved", LogLevel::Error));
    EXPECT_TRUE(log.Has("Trying to reject promise with state: Resolved", LogLevel::Error));
    p->ReportProgress(0.5f);
    EXPECT_TRUE(log.Has("Trying to report progress on promise with state Resolved"));
    auto u = Promise<>::Create();
    u->Resolve();
    u->ReportProgress(0.5f);
    // The untyped message has a colon after "state" and the typed one above has none, so each
    // needs its own text.
    EXPECT_TRUE(log.Has("Trying to report progress on promise with state: Resolved"));
}

// Settling twice is logged and ignored (above); a rejection that carries no
// exception is a mistake of the rejecting code, typed or untyped.
TEST_F(PromisesDeathTest, ARejectionWithoutAnExceptionStops) {
    EXPECT_MISUSE(Promise<int>::Create()->Reject(nullptr), "without an exception");
    EXPECT_MISUSE(Promise<>::Create()->Reject(Exception{}), "without an exception");
}

TEST_F(Promises, LateCallbacksFollowTheOutcome) {
    auto ok = Promise<int>::Resolved(7);
    auto bad = Promise<int>::Rejected(Error("no"));
    int done = 0, caught = 0;
    // The promises are already settled, so a fitting callback runs inside the call and the other
    // kind is dropped. `done` would end as -1 if the rejected promise ran its Done, and `caught`
    // would be 2 if the resolved one ran its Catch.
    ok->Done([&](const int& v) { done = v; });
    ok->Catch([&](const Exception&) { caught++; });
    bad->Done([&](const int&) { done = -1; });
    bad->Catch([&](const Exception& e) { caught += ExceptionMessage(e) == "no"; });
    EXPECT_EQ(done, 7);
    EXPECT_EQ(caught, 1);

    // Always: the result, T's default on rejection, and exactly once on a pending promise.
    std::vector<bool> always;
    Promise<bool>::Resolved(true)->Always([&](const bool& v) { always.push_back(v); });
    // There is no result to pass, so the callback gets a default bool, which is false.
    Promise<bool>::Rejected(Error("x"))->Always([&](const bool& v) { always.push_back(v); });
    auto pending = Promise<bool>::Create();
    pending->Always([&](const bool& v) { always.push_back(v); });
    pending->Reject(Error("y"));
    EXPECT_EQ(always, (std::vector<bool>{true, false, false}));
}

TEST_F(Promises, ProgressIsKeptForLateListeners) {
    auto untyped = Promise<>::Create();
    auto typed = Promise<int>::Create();
    untyped->ReportProgress(0.5f);
    typed->ReportProgress(0.5f);
    untyped->Resolve();
    typed->Resolve(1);
    // The -1 start values tell a callback that never ran from one that got 0.
    float a = -1, b = -1, c = -1;
    untyped->Progress([&](float v) { a = v; });
    typed->Progress([&](float v) { b = v; });
    Promise<>::Resolved()->Progress([&](float v) { c = v; });
    // Resolving does not raise the kept progress to 1: the last reported value stands. A promise
    // that never reported gives 0.
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0.0f);
}

TEST_F(Promises, ThenMirrorsTheSourceAndSharesTheException) {
    auto source = Promise<int>::Create();
    std::vector<std::string> order;
    Exception seen;
    auto chained = source->Then([&](const int&) { order.push_back("success"); },
                                [&](const Exception& e) {
                                    order.push_back("error");
                                    seen = e;
                                });
    Exception chainedError;
    chained->Catch([&](const Exception& e) {
        order.push_back("chained");
        chainedError = e;
    });
    auto e = Error("boom");
    source->Reject(e);
    // The handlers given to Then run before the chained promise settles, so anything waiting on
    // the chain sees their effects.
    EXPECT_EQ(order, (std::vector<std::string>{"error", "chained"}));
    // Both listeners get the very exception that was passed to Reject, not a new one with the same
    // text.
    EXPECT_EQ(seen, e);
    EXPECT_EQ(chainedError, e);

    // Missing handlers are allowed; the chained promise still follows its source.
    auto plain = Promise<int>::Resolved(3)->Then({});
    EXPECT_EQ(plain->CurrentState(), PromiseState::Resolved);
}

TEST_F(Promises, RaceTakesTheFirstToSettle) {
    auto a = Promise<int>::Create();
    auto b = Promise<int>::Create();
    auto race = RaceTyped<int>({a, b});
    int won = 0;
    race->Done([&](const int& v) { won = v; });
    b->Resolve(2);
    // Counted just before the late rejection, since an empty text matches every error line. The
    // race must ignore the loser quietly and not try to settle a second time, which would log an
    // error.
    int errors = log.Count("", LogLevel::Error);
    a->Reject(Error("late"));
    EXPECT_EQ(won, 2);
    EXPECT_EQ(log.Count("", LogLevel::Error), errors);
    // A race with no entrants has nothing to settle it and stays pending, so a caller must not
    // wait on one. An empty All, by contrast, resolves at once.
    EXPECT_EQ(Race<int>({})->CurrentState(), PromiseState::Pending);
    // Among entrants that are already settled the first in the list wins, here the rejection.
    EXPECT_EQ(Race<int>({Promise<int>::Rejected(Error("x")), Promise<int>::Resolved(1)})->CurrentState(),
              PromiseState::Rejected);
}

TEST_F(Promises, AllReportsProgressAndFailsFast) {
    EXPECT_EQ(All<void>({})->CurrentState(), PromiseState::Resolved);

    std::vector<PromisePtr<>> in{Promise<>::Create(), Promise<>::Create(), Promise<>::Create()};
    std::vector<float> seen;
    auto all = All<void>({in[0], in[1], in[2]}, [&](float v) { seen.push_back(v); });
    // Settled out of order on purpose: progress is the number resolved over the total, so it reads
    // 1/3, 2/3, 1 whichever promise comes first.
    in[1]->Resolve();
    in[0]->Resolve();
    EXPECT_EQ(all->CurrentState(), PromiseState::Pending);
    in[2]->Resolve();
    EXPECT_EQ(all->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(seen, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));

    std::vector<PromisePtr<int>> typed{Promise<int>::Create(), Promise<int>::Create()};
    seen.clear();
    auto failing = All<int>({typed[0], typed[1]}, [&](float v) { seen.push_back(v); });
    typed[0]->Reject(Error("first"));
    EXPECT_EQ(failing->CurrentState(), PromiseState::Rejected);
    typed[1]->Resolve(5);
    // The rejection adds no step of its own; the later success is one of two, hence 0.5.
    EXPECT_EQ(seen, std::vector<float>{0.5f}); // progress goes on after the rejection
}

TEST_F(Promises, ReleasedPromisesReturnToTheirPoolWithANewId) {
    auto first = Promise<>::Create();
    EXPECT_EQ(first->CurrentState(), PromiseState::Pending);
    // Kept only to compare addresses later; it does not hold the promise, so it must not be used
    // to reach it after the reset.
    auto* raw = first.get();
    first->Done([] {});
    first->Resolve();
    // Read while the promise is still held. The same object comes back with another id, so an id
    // tells two uses apart where the address cannot.
    int oldId = first->Id();
    first.reset();
    auto again = Promise<>::Create();
    EXPECT_EQ(again.get(), raw); // last in, first out
    EXPECT_NE(again->Id(), oldId);
    EXPECT_EQ(again->CurrentState(), PromiseState::Pending);
    bool ran = false;
    again->Done([&] { ran = true; });
    again->Resolve();
    EXPECT_TRUE(ran);

    // Typed pools are separate from the untyped one.
    size_t untypedIdle = Promise<>::PoolSize();
    { auto t = Promise<std::string>::Create(); }
    EXPECT_EQ(Promise<>::PoolSize(), untypedIdle);
    EXPECT_GE(Promise<std::string>::PoolSize(), 1u);
}

TEST_F(Promises, ACallbackMayDropTheLastHoldOnItsPromise) {
    // A chain of promises of one type, each held only by the callback of the
    // one before: releasing them recycles one inside another's reset.
    auto holder = std::make_shared<PromisePtr<int>>(Promise<int>::Create());
    auto inner = Promise<int>::Create();
    (*holder)->Done([holder, inner](const int& v) {
        holder->reset(); // the promise running this callback loses its last outside hold
        inner->Resolve(v + 1);
    });
    int got = 0;
    inner->Done([&](const int& v) { got = v; });
    // A hold of its own for the call: the callback empties `holder` while Resolve is still at
    // work. Dropping it afterwards sends the promise back to its pool, and its callback lets go of
    // `inner` during that release.
    PromisePtr<int> running = *holder;
    running->Resolve(1);
    running.reset();
    EXPECT_EQ(got, 2);
}

TEST_F(Promises, MainThreadSettlementFromAWorkerWaitsForTheFrame) {
    Frames(1); // the dispatcher records the main thread
    auto p = Promise<int>::Create();
    std::thread::id ranOn;
    p->Done([&](const int&) { ranOn = std::this_thread::get_id(); });
    // The true asks for settlement on the main thread. The lambda copies the pointer, so the
    // worker has its own hold.
    std::thread worker([p] { p->Resolve(9, true); });
    worker.join();
    // The worker has finished by now, so a pending state means the settlement was queued, not that
    // it is late.
    EXPECT_EQ(p->CurrentState(), PromiseState::Pending);
    Frames(1);
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Promises, BeforeTheFirstFrameEvenTheMainThreadDefers) {
    auto p = Promise<int>::Create();
    // No frame has run, so the dispatcher cannot yet tell that this is the main thread and queues
    // the call. Start-up code must not count on the result being there straight away.
    p->Resolve(1, true);
    EXPECT_EQ(p->CurrentState(), PromiseState::Pending);
    auto r = Promise<>::Create();
    r->Reject(Error("x"), true);
    EXPECT_EQ(r->CurrentState(), PromiseState::Pending);
    Frames(1);
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(r->CurrentState(), PromiseState::Rejected);
}

TEST_F(Promises, ManyWorkersSettleAndReleaseConcurrently) {
    Frames(1);
    constexpr int kThreads = 4, kEach = 200;
    std::atomic<int> done{0};
    std::vector<PromisePtr<int>> all;
    for (int i = 0; i < kThreads * kEach; i++) {
        auto p = Promise<int>::Create();
        p->Done([&done](const int&) { done++; });
        all.push_back(p);
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; t++)
        workers.emplace_back([&all, t] {
            for (int i = 0; i < kEach; i++) {
                // Each worker empties only its own stretch of the vector, for example index 2 *
                // 200 + 5 = 405 for t = 2 and i = 5, so no two threads touch one element and no
                // lock is needed. Moving, not copying, leaves no other hold in `all`.
                PromisePtr<int> mine = std::move(all[static_cast<size_t>(t * kEach + i)]);
                // Odd indexes resolve and even ones reject, 100 of each per worker, so 4 * 100 =
                // 400 Done callbacks are expected.
                if (i % 2)
                    mine->Resolve(i, true);
                else
                    mine->Reject(MakeException("w"), true);
                // the worker drops its hold here; the queued settlement keeps the promise
                auto spare = Promise<int>::Create(); // and the pools are used from both sides
            }
        });
    for (auto& w : workers) w.join();
    // One frame must work off all 800 queued settlements, not just a share of them.
    Frames(1);
    EXPECT_EQ(done.load(), kThreads * kEach / 2);
}
