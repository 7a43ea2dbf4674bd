/*
 * Tests the tween library from the easing curves up to sequences, loops, rewinding and cleanup.
 * Most tests make a tween, run a known number of 0.1 s frames and compare the value with one
 * worked out by hand. Tweens keeps its list in static state, so the fixture installs and clears it
 * before each test, and Tweens::Count shows what is still held. Tweens of plain values read and
 * write through callbacks, while those of objects act on the transform and end with their target.
 */
#include "support/SceneFixture.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"

using namespace bm;

namespace {
class TweenTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Tweens::Install();
        // The checks on Tweens::Count are absolute numbers, so each test has to begin with an
        // empty list.
        Tweens::Clear();
    }
    // Frames of 0.1 s keep the arithmetic readable.
    void Run(int frames) { Frames(frames, 0.1); }
    float value = 0;
    // The getter and setter both work on the fixture's one value, so two of these running together
    // would overwrite each other.
    ValueTween<float>& FloatTo(float end, float seconds) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, seconds);
    }
};
} // namespace

TEST(Ease, EndPointsAndKnownValues) {
    // Walks the enum by number from 0 to InOutBounce; an ease added after that one would not be
    // covered here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); e++) {
        auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5) << e;
    }
    struct Case {
        Ease ease;
        float t, expected, parameter = DefaultOvershoot;
    };
    // Values follow the usual formulas. InOutQuint at 0.75 is 1 - 0.5^5 / 2 = 0.984375. InBack at
    // 0.5 with overshoot 0.9 is 0.25 * (1.9 * 0.5 - 0.9) = 0.0125, which shows that the parameter
    // is used.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, 0.0125f, 0.9f}, {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InExpo, 0.5f, 0.03125f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t, c.parameter), c.expected, 1e-4) << int(c.ease);
    // Back overshoots below zero, in-back dips before it rises.
    float lowest = 1;
    for (float t = 0; t <= 1; t += 0.01f) lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    EXPECT_NEAR(lowest, -0.1002f, 1e-3);
}

TEST_F(TweenTest, DelayStartValueAtStartAndDefaultEase) {
    // The Ref does not keep the tween alive: it turns false once the finished tween is removed,
    // where a plain reference would dangle.
    Ref<Tween> t(&FloatTo(10, 1).SetDelay(0.5f));
    value = 2; // changed after making it: the start is read when the delay ends
    Run(5);
    EXPECT_FLOAT_EQ(value, 2);
    Run(5); // 0.5 s into the tween: out-quad gives 0.75
    // The way from 2 to 10 is 8 long, and three quarters of it added to 2 gives 8. A start read at
    // creation would have been 0 and given 7.5.
    EXPECT_NEAR(value, 2 + 8 * 0.75f, 1e-4);
    Run(5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t); // done and gone
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, CallbacksOrderAndSameFrameCompletionsInInsertionOrder) {
    std::vector<std::string> log;
    FloatTo(1, 0.2f).OnStart([&] { log.push_back("a.start"); }).OnComplete([&] { log.push_back("a.done"); });
    float other = 0;
    // At 0.15 s this one is due before the 0.2 s tween, but frames of 0.1 s finish both in the
    // second step. Completions then follow the order of creation, not the exact end times.
    Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1, 0.15f).OnComplete([&] {
        log.push_back("b.done");
    });
    Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.done", "b.done"}));
}

TEST_F(TweenTest, ZeroDurationEndsOnFirstStep) {
    bool done = false;
    FloatTo(5, 0).OnComplete([&] { done = true; });
    Run(1);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, SequenceTimingWithInsertsIntervalsAndCallbacks) {
    std::vector<std::pair<std::string, double>> log;
    // Rounding to a tenth removes the error that summed frame times gather, so the times can be
    // compared exactly.
    auto at = [&](std::string what) { log.push_back({what, std::round(Time::TimeSinceStart() * 10) / 10}); };
    Object& o = Object::Create("box");
    auto& s = Tweens::NewSequence();
    // Appended parts follow one another: the move takes 0 to 0.3, the interval runs to 0.5, the
    // callback fires there and the scale takes 0.5 to 0.8. Inserted parts sit at their own
    // absolute times and do not push the appended ones back, so the length stays 0.8.
    s.Append(Tweens::MoveLocal(o, {1, 0, 0}, 0.3f).SetEase(Ease::Linear))
        .AppendInterval(0.2f)
        .AppendCallback([&] { at("after interval"); })
        .Append(Tweens::Scale(o, 2, 0.3f).OnStart([&] { at("scale start"); }))
        .Insert(0.1f, FloatTo(1, 0.1f).OnComplete([&] { at("inserted done"); }))
        .InsertCallback(0.2f, [&] { at("cb 0.2"); })
        .OnComplete([&] { at("sequence done"); });
    EXPECT_EQ(Tweens::Count(), 1u); // the nested tweens belong to the sequence
    EXPECT_FLOAT_EQ(s.Duration(), 0.8f);
    Run(2);
    // After 0.2 s of a linear 0.3 s move, two thirds of the way is done.
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 2.f / 3, 1e-4);
    Run(8);
    // Two pairs share a time. At 0.2 the inserted tween, which began at 0.1, completes before the
    // callback placed at 0.2; at 0.5 the appended callback runs before the scale that was appended
    // after it.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, double>>{{"inserted done", 0.2},
                                                                {"cb 0.2", 0.2},
                                                                {"after interval", 0.5},
                                                                {"scale start", 0.5},
                                                                {"sequence done", 0.8}}));
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 2);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 1);
}

TEST_F(TweenTest, KillAndDestroyedTargetRunNoCallbacks) {
    Object& o = Object::Create("target");
    int calls = 0;
    // The callbacks add 1, 100 and 1000, so the single total tells which of them ran.
    Tweens::MoveLocal(o, {5, 0, 0}, 1).OnUpdate([&] { calls++; }).OnComplete([&] { calls += 100; });
    auto& killed = FloatTo(3, 1).OnComplete([&] { calls += 1000; });
    Run(2);
    EXPECT_EQ(calls, 2);
    killed.Kill();
    // Destroy takes effect later than the call, which is why the move still gets one step in the
    // next frame.
    Object::Destroy(o);
    Run(20);
    EXPECT_EQ(calls, 3); // one more update in the frame the object was destroyed, then silence
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, CompleteAllOfTargetWithAndWithoutCallbacks) {
    Object& a = Object::Create("a");
    int done = 0;
    Tweens::MoveLocal(a, {4, 0, 0}, 1).OnComplete([&] { done++; });
    Tweens::Scale(a, 3, 1).OnComplete([&] { done++; });
    // Without the second argument both tweens jump to their end values but their OnComplete
    // callbacks stay silent; the call further down passes true and gets its callback.
    EXPECT_EQ(Tweens::CompleteAll(a), 2);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalPosition().x, 4);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().y, 3);
    Tweens::MoveLocal(a, {9, 0, 0}, 1).OnComplete([&] { done++; });
    Tweens::CompleteAll(a, true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, LoopsYoyoRestartAndEndless) {
    // Three loops of 0.5 s run there, back and there again. An odd number of yoyo loops therefore
    // ends on the end value, 1, after 15 frames.
    auto& yoyo = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    std::vector<float> seen;
    yoyo.OnUpdate([&] { seen.push_back(std::round(value * 10) / 10); });
    Run(15);
    EXPECT_EQ(seen,
              (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1}));
    EXPECT_EQ(Tweens::Count(), 0u);

    Object& o = Object::Create("spinner");
    auto& spin = Tweens::RotateBy(o, {0, 360, 0}, 1).SetEase(Ease::Linear).SetLoops(-1);
    Run(25); // two and a half turns
    // Half a turn past the second full one points the object backwards, along negative z.
    EXPECT_NEAR(AngleBetween(o.GetTransform().Forward(), {0, 0, -1}), 0, 0.5f);
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_EQ(spin.CompletedLoops(), 2);
}

TEST_F(TweenTest, TurnsBeyond360AndPunchReturnsHome) {
    Object& o = Object::Create("o");
    Tweens::RotateBy(o, {0, 450, 0}, 1).SetEase(Ease::Linear);
    Run(5); // 225 degrees: a shortest-way blend would never pass 180
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 225, 0.1f);
    Run(5);
    // The full 450 degrees are one turn and a quarter, which reads back as 90.
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 90, 0.1f);

    o.GetTransform().SetLocalScale(Vec3(2));
    float peak = 0;
    // A punch swings out from the current scale and comes home: it must rise clearly above 2 on
    // the way and end on exactly 2.
    Tweens::PunchScale(o, Vec3(1), 1, 1, 1).OnUpdate([&] { peak = std::max(peak, o.GetTransform().LocalScale().x); });
    Run(10);
    EXPECT_GT(peak, 2.4f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 2);
}

TEST_F(TweenTest, KeptTweenRestartsRewindsAndPlaysBackwards) {
    // Without auto-kill the finished tween stays in the list, so the reference remains usable for
    // all the controls below.
    auto& t = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    int completes = 0;
    t.OnComplete([&] { completes++; });
    Run(6);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(Tweens::Count(), 1u);
    t.PlayBackwards();
    Run(2);
    // Two frames back from the end take 0.2 s off 0.5 s, leaving 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(value, 0.6f, 1e-4);
    t.SmoothRewind();
    Run(5);
    EXPECT_NEAR(value, 0, 1e-5);
    EXPECT_FALSE(t.IsPlaying());
    value = 7; // a restart keeps the start it read at first
    t.Restart();
    Run(5);
    EXPECT_FLOAT_EQ(value, 1);
    // The first run and the restarted one each completed; playing back to the start did not count.
    EXPECT_EQ(completes, 2);
    t.Rewind();
    // Rewind returns to the start value of 0 read in the first run, not to the 7 written before
    // the restart.
    EXPECT_FLOAT_EQ(value, 0);
}

// Finished kept tweens and paused ones sit out of the frame's steps; every
// control still reaches them, and those of destroyed objects still go.
TEST_F(TweenTest, TweensAtRestAnswerEveryControlAndGoWithTheirTargets) {
    auto& paused = FloatTo(1, 1).SetEase(Ease::Linear);
    paused.Pause();
    Run(3);
    EXPECT_FLOAT_EQ(value, 0);
    paused.Play();
    Run(5);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    paused.Kill();
    Run(1);
    EXPECT_EQ(Tweens::Count(), 0u);

    // Hundreds of finished hops on objects, some of which are destroyed.
    std::vector<Object*> hoppers;
    std::vector<Tween*> hops;
    for (int i = 0; i < 300; i++) {
        Object& o = Object::Create("hopper");
        hoppers.push_back(&o);
        hops.push_back(&Tweens::PunchPosition(o, {0, 1, 0}, 0.4f, 1, 1).SetAutoKill(false));
    }
    // Five frames outlast the 0.4 s hops, so all 300 are finished but kept.
    Run(5);
    EXPECT_EQ(Tweens::Count(), 300u);
    for (int i = 0; i < 100; i++) Object::Destroy(*hoppers[static_cast<size_t>(i)]);
    Run(30); // looked over a few at a time
    // The hops of the 100 destroyed objects are gone. From here the first hundred pointers in both
    // vectors dangle, so the lines below use indices of 150 and up.
    EXPECT_EQ(Tweens::Count(), 200u);

    Tween& again = *hops[150];
    again.Restart();
    Run(1);
    EXPECT_TRUE(again.IsPlaying());
    // One frame after the restart the hop is 0.1 s into its 0.4 s and well off the ground; four
    // more frames bring it home.
    EXPECT_GT(hoppers[150]->GetTransform().LocalPosition().y, 0.5f);
    Run(4);
    EXPECT_FLOAT_EQ(hoppers[150]->GetTransform().LocalPosition().y, 0);

    EXPECT_EQ(Tweens::KillAll(*hoppers[160]), 1);
    hops[170]->Kill();
    hops[180]->SetAutoKill(true);
    Run(1);
    // Three tweens left in three ways: through their target, by Kill, and by turning auto-kill
    // back on for one that had already finished.
    EXPECT_EQ(Tweens::Count(), 197u);
    hops[190]->Goto(0.1f, true);
    Run(1);
    EXPECT_TRUE(hops[190]->IsPlaying());
    // Goto set the time to 0.1 and the one frame since then added another 0.1.
    EXPECT_NEAR(hops[190]->Elapsed(), 0.2f, 1e-4);
    Tweens::Clear();
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    auto& scaled = FloatTo(1, 0.5f);
    float other = 0;
    Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1, 0.5f).SetUnscaled();
    Run(6);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FLOAT_EQ(other, 1);
    // The scaled tween is held, not ended: it has not moved from 0 and is still alive.
    EXPECT_TRUE(scaled.IsAlive());
    Time::SetTimeScale(1);
}

// Set up for smooth steps, tweens made afterwards step by the smoothed frame
// time, so one long frame moves them by a fraction of its length; one made
// without smoothing and every tween after a fresh start take the frame whole.
TEST_F(TweenTest, SmoothStepsSetUpForNewTweensHideALongFrameUntilAFreshStart) {
    Tweens::Setup({.smoothDelta = true, .tweenCapacity = 1000, .sequenceCapacity = 35});
    EXPECT_EQ(Tweens::Settings().tweenCapacity, 1000u);
    // Ten even frames bring the smoothed frame time to 1/60 s before the long frame arrives.
    Frames(10, 1.0 / 60);
    // Ten units in ten seconds make the value equal to the seconds the tween was stepped by.
    FloatTo(10, 10).SetEase(Ease::Linear); // one unit a second
    float plain = 0;
    Tweens::To<float>([&] { return plain; }, [&](const float& v) { plain = v; }, 10, 10)
        .SetEase(Ease::Linear)
        .SetSmoothDelta(false);
    Frames(1, 0.25);
    EXPECT_NEAR(plain, 0.25f, 1e-4);
    // The excess is 0.25 - 0.0167 = 0.2333 s; a fifth of it on top of 0.0167 gives about 0.0633 s.
    EXPECT_NEAR(value, 1.f / 60 + (0.25f - 1.f / 60) * 0.2f, 1e-4) << "a fifth of the frame's excess";

    Engine::Reset();
    EXPECT_FALSE(Tweens::Settings().smoothDelta);
    Tweens::Install();
    value = 0;
    Frames(10, 1.0 / 60);
    FloatTo(10, 10).SetEase(Ease::Linear);
    Frames(1, 0.25);
    EXPECT_NEAR(value, 0.25f, 1e-4);
}

TEST_F(TweenTest, CapacityGrowsAndValueKinds) {
    std::vector<int> ints(3000, 0);
    // Each tween holds a reference to its element, so the vector must not be resized while they
    // run.
    for (auto& i : ints) Tweens::To<int>([&i] { return i; }, [&i](const int& v) { i = v; }, 7, 0.2f);
    Color c = Color::Black();
    Tweens::To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color(1, 0.5f, 0, 0), 0.2f);
    Run(3);
    EXPECT_TRUE(std::all_of(ints.begin(), ints.end(), [](int i) { return i == 7; }));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

// A tween whose own callback hands it to a sequence leaves the frame's list
// for good, whether it had finished or not.
TEST_F(TweenTest, ATweenItsCallbackPutsInASequenceIsTheSequencesAlone) {
    Sequence* seq = nullptr;
    auto& kept = FloatTo(1, 0.2f).SetEase(Ease::Linear).SetAutoKill(false);
    kept.OnComplete([&] {
        // This runs inside the tween's own step, so the tween changes owner while the frame's
        // update is still dealing with it.
        seq = &Tweens::NewSequence();
        seq->Append(kept);
    });
    Run(4);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(Tweens::Count(), 1u); // the sequence alone
    Run(40);                        // the sweep over resting tweens finds nothing of it
    Tweens::Clear();
    EXPECT_EQ(Tweens::Count(), 0u);
}
