/*
 * Drives coroutine routines hosted by a component and reads the host's log to see how far they
 * got. The tests cover when waits resume, what ends a routine early, and which host handles
 * Routines::Start refuses. StartRoutine runs the body up to its first wait at once; later steps
 * happen while the fixture runs frames.
 */
#include "support/Misuse.h"
#include "support/SceneFixture.h"

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

using namespace bm;

namespace {
struct Host : Component {
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("begin");
        co_await Wait::NextFrame();
        log.push_back("frame");
        // Waiting on another routine runs its first part at once, so "frame" and "inner" land in
        // the same frame.
        co_await Inner();
        log.push_back("after inner");
        co_await Wait::For(0.5);
        log.push_back("half second");
    }
    Routine Inner() {
        log.push_back("inner");
        // A wait of zero seconds still gives up the rest of the frame: "inner done" appears one
        // frame later.
        co_await Wait::For(0);
        log.push_back("inner done");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await Wait::NextFrame();
        }
    }
    Routine Ends() {
        co_await Wait::ForEndOfFrame();
        log.push_back("end of frame");
        co_await Wait::ForEndOfFrame();
        log.push_back("next end of frame");
    }
};
class Routines_ : public test::SceneFixture {};
class RoutinesDeathTest : public test::SceneFixture {};
[[maybe_unused]] Routine Idle() { co_await Wait::NextFrame(); }
} // namespace

// A routine's host is read as a live component on every pass: a host id that
// names nothing, or names an object, is the caller's mistake.
TEST_F(RoutinesDeathTest, AHostThatIsNoLiveComponentStops) {
    EXPECT_MISUSE(
        {
            Object& o = Object::Create("host");
            handles::Id id = o.Add<Host>()->HandleId();
            Object::DestroyImmediate(o);
            Routines::Start(Idle(), id.index, id.generation);
        },
        "dead handle");
    EXPECT_MISUSE(
        {
            Object& o = Object::Create("host");
            Routines::Start(Idle(), o.HandleId().index, o.HandleId().generation);
        },
        "not a component");
}

TEST_F(Routines_, RunToFirstWaitAtOnceThenByFramesAndTime) {
    auto* h = Object::Create("h").Add<Host>();
    h->StartRoutine(h->Steps());
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "frame", "inner"}));
    Frames(1);
    EXPECT_EQ(h->log.back(), "after inner");
    Frames(20); // a third of a second
    EXPECT_EQ(h->log.back(), "after inner");
    // 35 frames in all at 60 a second make about 0.58 s, past the half second.
    Frames(15);
    EXPECT_EQ(h->log.back(), "half second");
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, DeactivationAndStopEndRoutines) {
    Object& o = Object::Create("h");
    auto* h = o.Add<Host>();
    RoutineHandle r = h->StartRoutine(h->Forever());
    Frames(2);
    // One tick ran inside StartRoutine and one in each of the two frames.
    EXPECT_EQ(h->log.size(), 3u);
    o.SetActive(false);
    Frames(2);
    EXPECT_EQ(h->log.size(), 3u);
    EXPECT_FALSE(r.IsRunning());
    o.SetActive(true);
    EXPECT_FALSE(h->StartRoutine(Routine()).IsRunning());
    RoutineHandle again = h->StartRoutine(h->Forever());
    h->StopRoutine(again);
    h->StopRoutine(again); // twice is harmless
    Frames(1);
    // The second start added its first tick at once, taking 3 to 4; the frame after the stop added
    // nothing.
    EXPECT_EQ(h->log.size(), 4u);
    o.SetActive(false);
    EXPECT_FALSE(h->StartRoutine(h->Forever())); // on an inactive object: nothing
}

TEST_F(Routines_, EndOfFrameWaitsAskedAtTheEndBelongToTheNextFrame) {
    auto* h = Object::Create("h").Add<Host>();
    h->StartRoutine(h->Ends());
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"end of frame"}));
    Frames(1);
    EXPECT_EQ(h->log.back(), "next end of frame");
}
