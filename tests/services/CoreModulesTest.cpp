// The timer's waits, the record cache, the clock and the composite format.
#include "../framework/FrameworkFixture.h"

#include "engine/core/Clock.h"
#include "engine/device/Preferences.h"
#include "services/ServicesTypes.h"
#include "services/core/CompositeFormat.h"
#include "services/core/CoroutineManager.h"
#include "services/core/CoroutineTimer.h"
#include "services/core/JsonSerializator.h"
#include "services/core/ServerTimeManager.h"
#include "services/leaderboards/PlayfabLeaderboardManager.h"

#include <gtest/gtest.h>
#include <thread>

namespace bm::test {
namespace {

// Covers several small services: the frame-driven timer, loading configs from a folder, the record
// cache, the clock and text formatting. The timer tests share one timer on a scene object, and its
// waits and queued actions move on when Frames runs the engine. The cache and clock tests build
// their own objects, over a preferences file and an injected wall clock. The format test needs no
// engine and so runs without the fixture.
class CoreModules : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        timer = Object::Create("Timer").Add<CoroutineTimer>();
    }
    CoroutineTimer* timer = nullptr;
};

TEST_F(CoreModules, WaitsStartInTheNextUpdateAndCancelStopsOnlyStartedOnes) {
    // The call only queues the start. Cancel finds nothing to stop yet, and the wait goes on to
    // resolve in spite of that call.
    auto early = timer->WaitFor(0.1f);
    EXPECT_FALSE(timer->Cancel(early)); // its start is still queued
    EXPECT_FALSE(timer->Cancel(nullptr));
    Frames(10);
    EXPECT_EQ(early->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(timer->ActiveCount(), 0u); // finished waits leave the table

    auto late = timer->WaitFor(0.1f);
    // One frame lets the queued start run, so the first Cancel finds the wait and the second no
    // longer does.
    Frames(1);
    EXPECT_TRUE(timer->Cancel(late));
    EXPECT_FALSE(timer->Cancel(late));
    // Ten frames were enough for the same wait above, so twenty show that this one is stopped and
    // not merely late.
    Frames(20);
    EXPECT_EQ(late->CurrentState(), PromiseState::Pending); // a cancelled wait never settles
}

TEST_F(CoreModules, NextFrameResolvesAtTheEndOfTheFrameItStartedIn) {
    auto wait = timer->WaitForNextFrame();
    // Starts as true, so the later check for false also proves that the probe ran. The wait is
    // still pending in LateUpdate and resolves before the frame is over.
    bool seenInUpdate = true;
    int hook = Engine::AddHook(Phase::LateUpdate, "probe",
                               [&] { seenInUpdate = wait->CurrentState() == PromiseState::Resolved; });
    Frames(1);
    Engine::RemoveHook(hook);
    EXPECT_FALSE(seenInUpdate);
    EXPECT_EQ(wait->CurrentState(), PromiseState::Resolved);
}

TEST_F(CoreModules, ActionsQueuedDuringTheDrainRunInTheSameDrain) {
    std::vector<int> order;
    timer->EnqueueForMainThread([&] {
        order.push_back(1);
        timer->EnqueueForMainThread([&] { order.push_back(2); });
    });
    // A condition that already holds still goes through the frame: the promise is checked after
    // one frame, not straight after the call.
    auto already = timer->WaitUntil([] { return true; });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(already->CurrentState(), PromiseState::Resolved);
}

TEST_F(CoreModules, AThrowingActionLeavesTheRestForTheNextUpdate) {
    int ran = 0;
    // The exception ends the drain but not the frame, and the action that threw is not kept. Frame
    // one throws and leaves ran at 0, frame two runs the second action.
    timer->EnqueueForMainThread([] { throw std::runtime_error("boom"); });
    timer->EnqueueForMainThread([&] { ran++; });
    Frames(1);
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(CoreModules, EvaluateReportsZeroThenFractionsThenOne) {
    std::vector<float> seen;
    auto done = timer->Evaluate(0.5f, [&](float t) { seen.push_back(t); });
    // 40 frames of 0.02 s make 0.8 s, past the 0.5 s duration. The first step after zero is 0.02 /
    // 0.5 = 0.04.
    Frames(40, 1.0 / 50);
    ASSERT_EQ(done->CurrentState(), PromiseState::Resolved);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_NEAR(seen[1], 0.04f, 1e-4);
    EXPECT_EQ(seen.back(), 1.0f);
    // The last frame overshoots the duration, so values must be held at 1; the bound i + 1 leaves
    // out the final report, checked above.
    for (size_t i = 1; i + 1 < seen.size(); i++) EXPECT_LE(seen[i], 1.0f);

    std::vector<float> instant;
    // A zero duration must not divide by zero: the callback gets exactly 0 and then 1.
    auto zero = timer->Evaluate(0.0f, [&](float t) { instant.push_back(t); });
    Frames(3);
    EXPECT_EQ(zero->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(instant, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(CoreModules, MainThreadHopFromAnotherThread) {
    IPromisePtr<> hop;
    // Joining before hop is read avoids a race on it. The other thread is already gone when the
    // promise resolves in the next frame.
    std::thread([&] { hop = timer->WaitForMainThread(); }).join();
    EXPECT_EQ(hop->CurrentState(), PromiseState::Pending);
    Frames(1);
    EXPECT_EQ(hop->CurrentState(), PromiseState::Resolved);
}

TEST_F(CoreModules, UpdateEventTakesSubscriptionsFromManyThreadsAtOnce) {
    // Outside services subscribe from their own threads while the game runs
    // frames; every subscription must hold, each exactly once.
    constexpr int threads = 6, perThread = 300;
    std::atomic<int> calls{0};
    // Holds the workers back until all of them exist, so that their subscriptions overlap with
    // each other and with the frames below.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < perThread; i++) timer->OnUpdate().Subscribe([&] { calls++; });
        });
    go = true;
    for (int i = 0; i < 20; i++) Frames(1); // raises meet half-built lists
    for (auto& w : workers) w.join();
    // Raises during the subscribing have already counted, so the total restarts once all workers
    // are done. One frame must then give 6 * 300 = 1800: a lost subscription gives less, a doubled
    // one more.
    calls = 0;
    Frames(1);
    EXPECT_EQ(calls.load(), threads * perThread);
}

TEST_F(CoreModules, LoadingAFolderReplacesWhatTheListHeld) {
    WriteAsset("Boards/Crowd.yaml", "asset: Brindle.Services.PlayfabLeaderboardConfig\nid: crowd\n");
    WriteAsset("Boards/Wins.yaml", "asset: Brindle.Services.PlayfabLeaderboardConfig\nid: wins\n");
    ResourcesManager resources;
    PlayfabLeaderboardConfig stale;
    // Seeded with an unrelated entry to show that loading clears the list and does not append to
    // it.
    std::vector<PlayfabLeaderboardConfig*> boards{&stale};
    resources.LoadAll("Boards", boards);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0]->id, "crowd");
    resources.LoadAll("Boards", boards); // a second load gives the same two, not four
    EXPECT_EQ(boards.size(), 2u);
    // An unknown folder also empties the list, so callers never keep entries of an earlier load.
    resources.LoadAll("Nothing", boards);
    EXPECT_TRUE(boards.empty());
}

struct CachedThing {
    int32_t count = 3;
    std::string name = "x";
    // Names the members for reading and writing. The initial values 3 and "x" are what a default
    // record holds, which the broken-record check relies on.
    static void Describe(Fields<CachedThing>& f) { f("count", &CachedThing::count)("name", &CachedThing::name); }
};

TEST_F(CoreModules, RecordCacheRefusesSilentOverwriteAndReadsBrokenRecordsAsNone) {
    TypeRegistry::Get().Add<CachedThing>("Tests.CachedThing");
    Preferences store(dir / "prefs.json");
    JsonSerializator cache(&store);
    cache.Serialize(CachedThing{5, "a"});
    // The false argument forbids overwriting: the call logs an error and the stored count stays 5.
    cache.Serialize(CachedThing{6, "b"}, false);
    EXPECT_TRUE(log.Has("Cannot serialize object of type <b>CachedThing</b>. Already exists!", LogLevel::Error));
    EXPECT_EQ(cache.Deserialize<CachedThing>()->count, 5);

    CachedThing mine{9, "keep"};
    cache.Delete<CachedThing>();
    EXPECT_FALSE(cache.Exists<CachedThing>());
    // With no record stored, the caller's own object comes back by reference and unchanged, so it
    // serves as the fallback.
    EXPECT_EQ(&cache.Deserialize(mine), &mine);
    EXPECT_EQ(mine.count, 9);

    // Written straight to the store under the bare type name, the key the cache uses, not the
    // registered "Tests.CachedThing".
    store.SetString("CachedThing", "{not json");
    EXPECT_EQ(cache.Deserialize<CachedThing>(), nullptr);
    EXPECT_TRUE(log.Has("Cannot deserialize object of type <b>CachedThing</b>: ", LogLevel::Error));
    // Filled with values unlike the defaults, so that the count going from 1 to 3 shows a failed
    // read resets the record and does not leave it alone.
    CachedThing read{1, "y"};
    EXPECT_FALSE(ReadCachedRecord(cache, read));
    EXPECT_EQ(read.count, 3); // the default record

    store.SetString("CachedThing", R"({"count":"many"})"); // valid JSON, wrong member type
    EXPECT_FALSE(ReadCachedRecord(cache, read));
}

TEST_F(CoreModules, ClockPublishesEachSecondOnceAndCountsDown) {
    int64_t t = 1'700'000'000;
    WallClock::Inject([&] { return WallClock::UnixEpochTicks + t * WallClock::TicksPerSecond; }, 0);
    auto* clock = Object::Create("Clock").Add<ServerTimeManager>();
    EXPECT_EQ(clock->Now().Value(), 0); // not initialised yet
    clock->Init();
    int told = 0;
    clock->Now().OnValueChanged().Subscribe([&](const int64_t&) { told++; });
    // No frame runs here: asking for Now is what notices the new second and publishes it. The
    // second call falls in the same second and stays silent.
    t++;
    clock->Now();
    clock->Now();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(clock->GetSecondsLeft(t), 0);
    // A moment already past gives 0, never a negative number.
    EXPECT_EQ(clock->GetSecondsLeft(t - 5), 0);
    EXPECT_EQ(clock->GetSecondsLeft(t + 10), 10);
    // The injected lambda reads the local t, so the clock has to be put back before this test
    // returns; the fixture does not do it.
    WallClock::Reset();
}

TEST(CompositeFormat, PlaceholdersBracesAndFailures) {
    EXPECT_EQ(FormatComposite("{0} and {1}", {Node("a"), Node(2)}), "a and 2");
    // Doubled braces stand for one literal brace, and a boolean is written with a capital letter.
    EXPECT_EQ(FormatComposite("{{x}} {0}", {Node(true)}), "{x} True");
    // The number after the comma is a minimum width, filled with spaces on the left: 7 in width 3
    // gives two spaces and the digit.
    EXPECT_EQ(FormatComposite("[{0,3}]", {Node(7)}), "[  7]");
    // One argument means that only index 0 exists, so {1} throws and does not print as empty text.
    EXPECT_THROW(FormatComposite("{1}", {Node("a")}), FormatError);
    EXPECT_THROW(FormatComposite("{0", {Node("a")}), FormatError);
    EXPECT_THROW(FormatComposite("a } b", {}), FormatError);
    // The percent sign is ordinary text here. The failure comes from {x}, whose index is not a
    // number.
    EXPECT_THROW(FormatComposite("%s {x}", {Node("a")}), FormatError);
}

} // namespace
} // namespace bm::test
