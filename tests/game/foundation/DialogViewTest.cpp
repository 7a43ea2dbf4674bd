// The game's dialog as the root scene has it: the queue's front dialog on
// screen, nothing below it touchable, one dialog at a time, and the back key
// answering as a dismissal.
#include "foundation/kit/DialogView.h"
#include "app/GameHost.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/EventSystem.h"
#include "game/GameAssets.h"
#include "platform/DialogQueue.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {

// Builds a 540 by 960 screen with a button under the dialogs and the dialog template above it.
// Tests put dialogs into DialogQueue, run frames so that DialogView picks them up, then answer by
// pointer, by back key or through the queue itself.
struct DialogScreen : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        // The queue is static and is cleared apart from the engine, here and in TearDown, so a
        // dialog left unanswered by one test cannot show up in the next.
        DialogQueue::Clear();
        GameHost::RegisterTypes();
        ASSERT_TRUE(test::UseGameAssets());
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        Tweens::Install();
        EventSystem::Reset();
        Input::SetScreenSize({540, 960});
        // A screen under the dialogs with a button over the middle.
        Object& screen = Object::Create("Screen");
        screen.Add<Canvas>()->sortOrder = 15;
        screen.Add<RectTransform>();
        Object& under = Object::Create("Under", &screen);
        // Larger than the screen both ways, so that even a tap near a corner would reach this
        // button if the shade let it through.
        under.Add<RectTransform>()->sizeDelta = {1242, 2208};
        under.Add<Image>();
        below = under.Add<Button>();
        below->onClick.Subscribe([this] { belowClicks++; });
        Object* dialogs = Resources::Instantiate("Templates/Kit/Dialog");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use view
        // without checking it for null.
        ASSERT_NE(dialogs, nullptr);
        view = dialogs->Get<DialogView>();
        ASSERT_NE(view, nullptr);
        Frames(2);
    }
    void TearDown() override {
        DialogQueue::Clear();
        Engine::Reset();
    }
    void Frames(int n) {
        // Steps are a sixtieth of a second, so the Frames(30) used around a change of dialog gives
        // it half a second to come or go.
        for (int i = 0; i < n; i++) Engine::Frame(1.0 / 60);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto& l : EventSystem::VisibleLabels())
            if (!l.text.empty() && l.object->ActiveInHierarchy()) out.push_back(l.text);
        return out;
    }
    bool Shows(const std::string& text) {
        auto t = Texts();
        // Compares whole labels: "Load" is not found inside a longer text.
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    /// Taps the dialog button showing the text, as a finger would.
    void TapButton(const std::string& text) {
        for (auto& ref : view->buttons) {
            Button* b = ref.Get();
            // Hidden buttons are passed over, since a dialog with fewer answers leaves some of the
            // view's buttons inactive.
            if (!b || !b->GetObject().ActiveInHierarchy()) continue;
            Text* label = b->GetObject().GetInChildren<Text>();
            if (!label || label->text != text) continue;
            // Checked before pressing, so a covered button fails here by name and not later as a
            // missing answer. A failed assert leaves only this helper; the calling test runs on.
            ASSERT_TRUE(EventSystem::WouldReceiveTouch(*b)) << text;
            Vec2 at = b->GetObject().Get<RectTransform>()->ScreenRect().Center();
            // Press and release fall in separate frames, so the event system sees the pointer go
            // down and then up, as with a real tap.
            Input::PressPointer(at);
            Frames(1);
            Input::ReleasePointer(at);
            Frames(1);
            return;
        }
        FAIL() << "no dialog button shows " << text;
    }
    void Back() {
        Input::PressKey(Key::Back);
        Frames(1);
    }
    DialogView* view = nullptr;
    Button* below = nullptr;
    int belowClicks = 0;
};

TEST_F(DialogScreen, ShowsTheFrontDialogAloneAndTheNextOnceItIsAnswered) {
    std::vector<std::string> answers;
    DialogQueue::ShowAlert("Load", "Are you sure?", {"Load", "Cancel"},
                           {[&] { answers.push_back("load"); }, [&] { answers.push_back("cancel"); }});
    DialogQueue::ShowAlert("Oops!", "Not enough coins!", {"Ok"}, {[&] { answers.push_back("ok"); }});
    // Both alerts are queued by now, yet only the first may show; the second has to wait for its
    // answer.
    Frames(30);
    EXPECT_TRUE(Shows("Load"));
    EXPECT_TRUE(Shows("Are you sure?"));
    EXPECT_TRUE(Shows("Cancel"));
    EXPECT_FALSE(Shows("Oops!"));
    // The shade takes every touch meant for the screen below.
    EXPECT_FALSE(EventSystem::WouldReceiveTouch(*below));
    Vec2 corner{20, 20};
    Input::PressPointer(corner);
    Frames(1);
    Input::ReleasePointer(corner);
    Frames(1);
    EXPECT_EQ(belowClicks, 0);
    // A tap on the shade is swallowed: it neither reaches the button below nor counts as an
    // answer.
    EXPECT_TRUE(answers.empty());

    TapButton("Cancel");
    // TapButton has already run a frame after the release, so the answer is in before the next
    // dialog has had time to appear.
    EXPECT_EQ(answers, std::vector<std::string>{"cancel"});
    Frames(30);
    EXPECT_TRUE(Shows("Not enough coins!"));
    EXPECT_FALSE(Shows("Are you sure?"));
    EXPECT_FALSE(Shows("Cancel")); // an alert of one answer shows one button
    TapButton("Ok");
    Frames(30);
    EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "ok"}));
    EXPECT_FALSE(Shows("Oops!"));
    // Shown gives the id of the dialog on screen, and 0 when there is none.
    EXPECT_EQ(view->Shown(), 0);
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(*below));
}

TEST_F(DialogScreen, TheBackKeyDismissesTheShownDialogOnly) {
    // Each case queues its dialog with answers that write into the string it is handed. That
    // string lives for one pass of the loop, which also covers the back key that runs the answer.
    struct Case {
        const char* what;
        std::function<void(std::string&)> show;
        const char* answer;
    } cases[] = {
        {"an alert answers as its last button",
         [](std::string& got) {
             DialogQueue::ShowAlert("Load", "Sure?", {"Load", "Cancel"},
                                    {[&got] { got = "load"; }, [&got] { got = "cancel"; }});
         },
         "cancel"},
        {"the rate-us dialog runs its dismissal",
         [](std::string& got) {
             DialogQueue::ShowRateUs(
                 "Enjoying Brindlemoor ?", "Please kindly leave a rate for us.", "RATE NOW!", "No, thanks",
                 "Remind me later", "https://example.org/app", [&got] { got = "rate"; }, [&got] { got = "decline"; },
                 [&got] { got = "remind"; }, [&got] { got = "dismissed"; });
         },
         "dismissed"},
    };
    for (const Case& c : cases) {
        std::string got;
        c.show(got);
        Frames(30);
        ASSERT_NE(view->Shown(), 0) << c.what;
        Back();
        EXPECT_EQ(got, c.answer) << c.what;
        Frames(30);
        EXPECT_EQ(view->Shown(), 0) << c.what;
        EXPECT_TRUE(DialogQueue::Queue().empty()) << c.what;
    }
}

TEST_F(DialogScreen, TheRateUsDialogShowsItsStarsAndThreeAnswers) {
    std::string got;
    // Three labels but four callbacks: the last belongs to no button and runs on dismissal.
    DialogQueue::ShowRateUs(
        "Enjoying Brindlemoor ?", "Please kindly leave a rate for us.", "RATE NOW!", "No, thanks", "Remind me later",
        "https://example.org/app", [&] { got = "rate"; }, [&] { got = "decline"; }, [&] { got = "remind"; },
        [&] { got = "dismissed"; });
    Frames(30);
    for (const char* t :
         {"Enjoying Brindlemoor ?", "Please kindly leave a rate for us.", "RATE NOW!", "No, thanks", "Remind me later"})
        EXPECT_TRUE(Shows(t)) << t;
    EXPECT_TRUE(view->stars->GetObject().ActiveInHierarchy());
    TapButton("Remind me later");
    EXPECT_EQ(got, "remind");
    // An alert after it has no stars.
    DialogQueue::ShowAlert("Save", "Save successful!", {"Ok"}, {});
    Frames(30);
    EXPECT_TRUE(Shows("Save successful!"));
    EXPECT_FALSE(view->stars->GetObject().ActiveInHierarchy());
}

TEST_F(DialogScreen, ADialogAnsweredElsewhereLeavesTheScreen) {
    int id = DialogQueue::ShowAlert("Save", "Save successful!", {"Ok"}, {});
    Frames(30);
    ASSERT_EQ(view->Shown(), id);
    // Answers choice 0 straight through the queue, without a touch, so the view has to notice by
    // itself that its dialog is gone.
    ASSERT_TRUE(DialogQueue::Answer(id, 0));
    Frames(30);
    EXPECT_EQ(view->Shown(), 0);
    EXPECT_FALSE(Shows("Save successful!"));
    EXPECT_TRUE(EventSystem::WouldReceiveTouch(*below));
}

} // namespace
