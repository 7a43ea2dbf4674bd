/*
 * Checks the small visual behaviours by stepping frames or time by hand and reading back scale,
 * height or counts. Most tests build one bare object, add the behaviour, drive it through its own
 * calls and compare with numbers worked out from its settings. The pool test also installs a core
 * with a hand-ticked timer, because instances come back through that timer, and uninstalls it at
 * the end. Time scale is shared state, so the test that stops it must set it back.
 */
#include "TestCore.h"
#include "UiFixture.h"

#include "engine/render/RenderTypes.h"
#include "ui/behaviours/Effects.h"

using namespace bm;
using namespace bm::test;

namespace {
class Effects : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderTypes();
    }
};
} // namespace

// With the time scale at 0 the bounce must still move, as for a button pressed while the game is
// paused. The way down has a tolerance, but the way back is compared exactly, so that repeated
// presses cannot leave a button slightly small.
TEST_F(Effects, BounceShrinksWhilePressedAndSpringsBackExactly) {
    Object& o = Object::Create("Play");
    auto* b = o.Add<BounceAnimation>();
    b->Release(); // no press: nothing
    EXPECT_FALSE(b->Clicked());
    Time::SetTimeScale(0);
    b->Click();
    Frames(12);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.9f, 0.015f); // the last step below the end
    b->Release();
    Frames(12);
    EXPECT_EQ(o.GetTransform().LocalScale().x, 1);
    // Hidden while pressed, as when its window closes: it comes back released.
    b->Click();
    Frames(3);
    o.SetActive(false);
    // No frame runs before the checks, so switching off and on must itself reset the scale and the
    // press.
    o.SetActive(true);
    EXPECT_EQ(o.GetTransform().LocalScale().x, 1);
    EXPECT_FALSE(b->Clicked());
    Time::SetTimeScale(1);
}

TEST_F(Effects, PlaysFromAPoolAndGivesEveryInstanceBackAlsoWhenHiddenMidEffect) {
    TestCore app;
    HandTimer timer;
    app.timer = &timer;
    app.modules = {&timer};
    app.Install();
    Object& o = Object::Create("Confetti");
    Object& fxObject = Object::Create("Burst", &o);
    auto* fx = fxObject.Add<ParticleSystem>();
    fx->duration = 0.5f;
    fx->playOnAwake = false;
    fxObject.SetActive(false);
    auto* effect = o.Add<Effect>();
    effect->fx = fx;
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 7; i++) effect->Play({0, 0, 0});
        EXPECT_EQ(effect->FreeInstances(), 0u);
        EXPECT_EQ(o.ChildCount(), 8u); // five made ahead, two on demand, never more
        o.SetActive(false);            // its window closes while the bursts play
        Frames(40);
        timer.Tick();
        EXPECT_EQ(effect->FreeInstances(), 7u) << "round " << round;
        o.SetActive(true);
    }
    TestCore::Uninstall();
}

// The listeners add 1, 10 and 100, so the sum tells who was called: 11 is the first two once each,
// and 111 adds only the third.
TEST_F(Effects, PhysicsButtonDropsEveryListenerAtOnce) {
    Object& o = Object::Create("Lever");
    auto* button = o.Add<Physics2DButton>();
    int heard = 0;
    button->AddListener([&] { heard++; });
    button->AddListener([&] { heard += 10; });
    button->OnClick({});
    EXPECT_EQ(heard, 11);
    button->RemoveAllListeners();
    button->OnClick({});
    EXPECT_EQ(heard, 11);
    button->AddListener([&] { heard += 100; }); // listening again after the clear
    button->OnClick({});
    EXPECT_EQ(heard, 111);
}

// The height is the start plus speed times the curve: 1 + 2 * 0.25 = 1.5 after the first step and
// 1 + 2 * 1 = 3 after the fourth.
TEST_F(Effects, PopTextRisesOverItsDurationThenStops) {
    Object& o = Object::Create("Pop");
    auto* pop = o.Add<PopText>();
    pop->speed = 2;
    pop->flyUpCurve = AnimationCurve::Linear(0, 0, 1, 1);
    pop->scaleCurve = AnimationCurve::Linear(0, 1, 1, 1);
    pop->Show("+5", {0, 1, 0}, Quat(1, 0, 0, 0));
    IView<>& view = *pop; // driven as a pooled view
    EXPECT_EQ(view.GetRoot(), &o);
    std::vector<float> heights;
    for (int i = 0; i < 6; i++) {
        view.Process(0.25f);
        heights.push_back(o.GetTransform().Position().y);
    }
    EXPECT_NEAR(heights[0], 1.5f, 1e-4f);
    EXPECT_NEAR(heights[3], 3.0f, 1e-4f);
    EXPECT_NEAR(heights[4], 3.0f, 1e-4f); // past the end the curve holds
    EXPECT_NEAR(heights[5], 3.0f, 1e-4f);
}

TEST(FloatMaps, LimitOrNot) {
    EXPECT_EQ((FloatMap{10, 20}).Evaluate(1.5f), 20);
    EXPECT_EQ((FloatMap2{0, 1, 10, 20}).Evaluate(1.5f), 25);
}

TEST_F(Effects, ManualAnimatorPosesAtTheNormalisedTimeAndHoldsWhileOff) {
    Object& o = Object::Create("Gauge");
    auto* anim = o.Add<Animator>();
    AnimatorState grow;
    grow.name = "Grow";
    grow.scale = AnimationCurve::Linear(0, 1, 1, 3); // scale 1 + 2t
    anim->states.push_back(grow);
    auto* manual = o.Add<ManualAnimator>();
    manual->stateHashes = {Animator::StringToHash("Grow")};
    manual->SetAnimating(false);
    EXPECT_FALSE(manual->IsAnimating());
    auto scaleAfter = [&](auto pose) {
        pose();
        Frames(3); // disabled: the pose stays
        return o.GetTransform().LocalScale().x;
    };
    struct Case {
        float time;
        bool byIndex;
        float scale;
    };
    // A time of exactly 1 is posed just short of the end, at 0.999 by name and 0.99 by index,
    // giving 2.998 and 2.98. The tolerance of 1e-4 is fine enough to tell these from each other
    // and from 3.
    for (Case c : std::vector<Case>{{-0.2f, false, 1},
                                    {0.5f, true, 2},
                                    {1, false, 1 + 2 * 0.999f},
                                    {1, true, 1 + 2 * 0.99f},
                                    {1.5f, false, 3}}) {
        float got = scaleAfter([&] {
            if (c.byIndex)
                manual->Evaluate(c.time, 0);
            else
                manual->Evaluate(c.time, std::string("Grow"));
        });
        EXPECT_NEAR(got, c.scale, 1e-4f) << c.time << (c.byIndex ? " by index" : " by name");
    }
    // Only one state hash is set, so index 1 must throw and not read past the list.
    EXPECT_THROW(manual->Evaluate(0.5f, 1), std::out_of_range);
    manual->SetAnimating(true);
    manual->Evaluate(0, 0);
    Frames(120); // enabled, it runs on to the state's end
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 3, 1e-4f);
}
