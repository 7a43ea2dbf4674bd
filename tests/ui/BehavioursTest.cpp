/*
 * Drives small UI components headlessly: each test builds an object by hand, wires its child
 * objects, triggers it with presses, clicks, promise results or frames, and checks which children
 * are active. Promises are held by the test and settled at a chosen moment, so waiting, late and
 * failing answers happen in a fixed order. Frames(n) advances the engine by fixed steps.
 */
#include "UiFixture.h"

#include "engine/device/Preferences.h"
#include "engine/render/Texture.h"
#include "ui/behaviours/Behaviours.h"

using namespace bm;
using namespace bm::test;

namespace {
class Behaviours : public UiFixture {};
} // namespace

TEST_F(Behaviours, AsyncButtonRunsOnceAndRecoversFromAThrow) {
    Object& o = Object::Create("Claim");
    o.Add<RectTransform>();
    auto* button = o.Add<Button>();
    auto* async = o.Add<AsyncButton>();
    async->loadingGroup = &Object::Create("Loading", &o);
    async->mainGroup = &Object::Create("Main", &o);
    // Runs a frame so the freshly added components get going before the button is used.
    Frames(1);
    int runs = 0;
    auto pending = Promise<>::Create();
    // Init hands over the action to run on a press. The pending promise keeps the button in its
    // loading state until the test settles it.
    async->Init([&]() -> IPromisePtr<> {
        runs++;
        return pending;
    });
    button->Press();
    button->Press(); // ignored while waiting
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(async->loadingGroup->ActiveSelf());
    EXPECT_FALSE(async->mainGroup->ActiveSelf());
    // Rejecting must end the loading state just as success would, within the call itself: no frame
    // runs before the checks.
    pending->Reject(MakeException("no network"));
    EXPECT_FALSE(async->Loading());
    EXPECT_TRUE(async->mainGroup->ActiveSelf());
    // An action that throws leaves the button usable.
    async->Init([&]() -> IPromisePtr<> { throw std::runtime_error("bad"); });
    // The exception must be caught inside the press; if it escaped, the test would fail here.
    button->Press();
    EXPECT_FALSE(async->Loading());
    async->Init([&]() -> IPromisePtr<> { return Promise<>::Resolved(); });
    // The promise is already settled when the action returns, so loading has to begin and end
    // inside this one press.
    button->Press();
    EXPECT_FALSE(async->Loading());
}

TEST_F(Behaviours, DownloadedImageTakesOnlyTheLatestPictureAndFallsBack) {
    Object& o = Object::Create("Avatar");
    o.Add<RectTransform>();
    auto* raw = o.Add<RawImage>();
    auto* d = o.Add<DownloadabeRawImage>();
    d->loadingIcon = &Object::Create("Spinner", &o);
    Texture fallback;
    // Registers a texture under a path so that the Load below finds it without a file.
    Resources::Add("Textures/Fallback", std::make_unique<Texture>());
    d->fallbackTexture = Resources::Load<Texture>("Textures/Fallback");
    auto first = Promise<TexturePtr>::Create();
    auto second = Promise<TexturePtr>::Create();
    d->SetUp(first);
    EXPECT_FALSE(raw->Enabled());
    EXPECT_TRUE(d->loadingIcon->ActiveSelf());
    d->SetUp(second); // the row was reused for another entry
    auto mine = std::make_shared<Texture>();
    // The answers arrive in reverse order: second, then first. The picture must stay the second
    // one, or a reused row would show another entry's image.
    second->Resolve(mine);
    first->Resolve(std::make_shared<Texture>()); // late answer of the old entry
    EXPECT_EQ(raw->texture.Get(), mine.get());
    EXPECT_FALSE(d->loadingIcon->ActiveSelf());
    auto failing = Promise<TexturePtr>::Create();
    d->SetUp(failing);
    failing->Reject(MakeException("404"));
    EXPECT_TRUE(raw->Enabled());
    EXPECT_EQ(raw->texture.Get(), d->fallbackTexture.Get());
    EXPECT_FALSE(d->loadingIcon->ActiveSelf());
    // An answer after the image is gone falls silent.
    auto late = Promise<TexturePtr>::Create();
    d->SetUp(late);
    // The object is destroyed while its request is pending, and the frame lets the destruction
    // take effect. The late answer has no expectation; reaching the end without a crash is the
    // check.
    Object::Destroy(o);
    Frames(1);
    late->Resolve(std::make_shared<Texture>());
}

TEST_F(Behaviours, ToggleRaisesOnlyWhenFlipped) {
    Object& o = Object::Create("Toggle");
    auto* t = o.Add<SimpleToggle>();
    t->enabledStateObject = &Object::Create("On", &o);
    t->disabledStateObject = &Object::Create("Off", &o);
    std::vector<bool> heard;
    bool onObjectWhenHeard = true;
    t->OnValueChanged().Subscribe([&](bool v) {
        heard.push_back(v);
        onObjectWhenHeard = t->enabledStateObject->ActiveSelf();
    });
    // Setting the value from code swaps the state objects but raises no event; the click below
    // flips true to false and raises once.
    t->SetValue(true);
    EXPECT_TRUE(t->enabledStateObject->ActiveSelf());
    EXPECT_TRUE(heard.empty());
    PointerEventData e;
    t->OnPointerClick(e);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(onObjectWhenHeard); // listeners see the old state objects
    EXPECT_TRUE(t->disabledStateObject->ActiveSelf());
}

TEST_F(Behaviours, LoopAnimationAndRotatorRunOnRealTime) {
    Object& o = Object::Create("Pulse");
    auto* loop = o.Add<CustomLoopAnimation>();
    loop->duration = 2;
    auto* spin = o.Add<Rotator>();
    spin->speed = 90;
    Time::SetTimeScale(0);
    Frames(60);
    // Sixty frames of 1/60 s are one second: half of the 2 s loop gives scale 0.5, and 90 degrees
    // a second gives 90. The time scale is 0, so scaled time would leave both unmoved.
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.5f, 0.02f);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 90, 2);
    Frames(64);
    // 124 frames are about 2.07 s, which is 0.07 s into the second loop, or a scale near 0.03.
    EXPECT_LT(o.GetTransform().LocalScale().x, 0.05f); // started again at 0
    loop->Pause();
    EXPECT_EQ(o.GetTransform().LocalScale().x, 1);
    Time::SetTimeScale(1);
}

TEST_F(Behaviours, ReminderShowsUntilClickedWithinItsHours) {
    Preferences::CloseShared();
    int64_t now = WallClock::UtcTicks();
    int64_t hour = 3600 * WallClock::TicksPerSecond;
    // The stored text is the tick count of the last click. Empty or unreadable text counts as
    // never clicked; 23 and 25 hours bracket the limit from both sides.
    struct Row {
        std::string stored;
        bool shown;
    } rows[] = {{"", true},
                {"not a time", true},
                {std::to_string(now - 23 * hour), false},
                {std::to_string(now - 25 * hour), true}};
    for (auto& r : rows) {
        Object& o = Object::Create("WheelButton");
        auto* button = o.Add<Button>();
        auto* rem = o.Add<ClickReminder>();
        rem->button = button;
        rem->reminderIcon = &Object::Create("Dot", &o);
        // Stored before the first frame, so the component finds it when it starts. The key is the
        // object's name plus a suffix.
        Preferences::Shared().SetString("WheelButton_reminder", r.stored);
        Frames(1);
        EXPECT_EQ(rem->reminderIcon->ActiveSelf(), r.shown) << r.stored;
        button->Press();
        EXPECT_FALSE(rem->reminderIcon->ActiveSelf());
        Object::Destroy(o);
        Frames(1);
    }
    Preferences::Shared().DeleteKey("WheelButton_reminder");
    Preferences::Shared().Flush();
}
