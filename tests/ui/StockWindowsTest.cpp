/*
 * Runs the stock windows as a player would meet them, loaded from the real templates through the
 * windows manager. A test shows a window, lets its animations settle, taps its buttons through the
 * pointer path and then checks the window's state or the promise that carries its answer. Frames
 * advance by hand, so each wait is a bounded loop and an answer that never comes fails the test
 * instead of hanging it. A good part concerns the ad window, where requests, retries, hiding and a
 * late ad result can overlap.
 */
#include "StockFixture.h"

#include "ui/stock/AdLoadingWindow.h"
#include "ui/stock/DialogWindow.h"
#include "ui/stock/MoreWindows.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/PrivacyPolicyWindow.h"
#include "ui/stock/RateUsWindow.h"

using namespace bm;
using namespace bm::test;

namespace {
class Stock : public StockFixture {};
} // namespace

TEST_F(Stock, EveryTemplateLoadsAndTheCanvasesSortAboveTheGame) {
    WindowsManager& m = Game();
    // The casts give the list a single element type, which the range loop needs; a window missing
    // from the template shows up as null.
    for (auto* w :
         {static_cast<Window*>(m.GetWindow<PopUpWindow>()), static_cast<Window*>(m.GetWindow<PopUpMessage>()),
          static_cast<Window*>(m.GetWindow<DialogWindow>()), static_cast<Window*>(m.GetWindow<PrivacyPolicyWindow>()),
          static_cast<Window*>(m.GetWindow<AdLoadingWindow>())})
        ASSERT_NE(w, nullptr);
    EXPECT_GE(m.FindCanvas(CanvasType::Window).GetCanvas()->sortOrder, 30000);
    // Neither the consent window nor the ad window can be closed by the player.
    EXPECT_FALSE(m.GetWindow<PrivacyPolicyWindow>()->CanBeClosed());
    EXPECT_FALSE(m.GetWindow<AdLoadingWindow>()->CanBeClosed());
}

TEST_F(Stock, PopUpKeepsACallbackGivenWhileItsShowWaited) {
    WindowsManager& m = Game();
    m.Show<PopUpMessage>(std::string("busy")); // an animation runs: the next show waits
    m.Show<PopUpWindow>(std::string("Leave the game?"));
    int okays = 0;
    // Given while the show is still queued, so when the pop-up finally appears it must keep this
    // callback and not clear it as a leftover.
    m.GetWindow<PopUpWindow>()->OnOkay([&] { okays++; });
    Settle(m);
    auto& pop = *m.GetWindow<PopUpWindow>();
    ASSERT_TRUE(pop.IsShown());
    EXPECT_TRUE(pop.cancelButton->GetObject().ActiveSelf());
    EXPECT_EQ(pop.messageText->text, "Leave the game?");
    // The callback runs within the tap itself, before the hiding has settled.
    Tap(*pop.okayButton);
    EXPECT_EQ(okays, 1);
    Settle(m);
    EXPECT_FALSE(pop.IsShown());
    // A later show without a callback clears it and hides cancel.
    m.Show<PopUpWindow>(std::string("again"));
    Settle(m);
    EXPECT_FALSE(pop.HasOkayCallback());
    EXPECT_FALSE(pop.cancelButton->GetObject().ActiveSelf());
    Tap(*pop.okayButton);
    EXPECT_EQ(okays, 1);
}

TEST_F(Stock, ToastHidesItselfAfterASecondOfRealTime) {
    WindowsManager& m = Game();
    // With game time stopped, only a toast that counts unscaled time can go away.
    Time::SetTimeScale(0);
    m.Show<PopUpMessage>(std::string("#too_short"));
    // The toast must last through 50 frames and be gone by frame 90, so its end falls between the
    // two checks.
    Frames(50);
    EXPECT_TRUE(m.GetWindow<PopUpMessage>()->IsShown());
    Frames(40);
    EXPECT_FALSE(m.GetWindow<PopUpMessage>()->IsShown());
    // Restores the shared time scale. The checks above are EXPECTs, which do not leave the test,
    // so a failure there still reaches this line.
    Time::SetTimeScale(1);
}

TEST_F(Stock, DialogAnswersOnceAndAReplacedQuestionGetsNo) {
    WindowsManager& m = Game();
    auto& d = *m.GetWindow<DialogWindow>();
    auto first = d.ShowDialog("Sure?", "YES", "NO");
    // A second question before the first is answered settles the first promise with false, so its
    // caller is not left waiting.
    auto second = d.ShowDialog("Really?", "YES", "NO");
    std::optional<bool> a, b;
    first->Done([&](bool v) { a = v; });
    second->Done([&](bool v) { b = v; });
    // An empty optional is not equal to false, so this proves that an answer arrived and not just
    // that none was yes. No frame has passed: Done on a settled promise calls back at once.
    EXPECT_EQ(a, false);
    EXPECT_EQ(d.yesText->text, "YES");
    // ShowDialog supplied the texts and the promise; the window is brought up by this separate
    // call.
    d.Show();
    Settle(m);
    Tap(*d.yesButton);
    EXPECT_EQ(b, true);
    Settle(m);
    EXPECT_FALSE(d.IsShown());
}

TEST_F(Stock, ConsentNeedsTheToggleAndComesBackWhenHiddenUnanswered) {
    WindowsManager& m = Game();
    // The type arguments are the window, its arguments and its answer; the answer comes back as a
    // promise that stays pending until the player decides.
    auto answer = m.Show<PrivacyPolicyWindow, PrivacyPolicyArgs, bool>(PrivacyPolicyArgs{false, "Our terms"});
    Settle(m);
    auto& w = *m.GetWindow<PrivacyPolicyWindow>();
    EXPECT_FALSE(w.acceptButton->IsInteractable());
    Tap(*w.agreementToggle);
    EXPECT_TRUE(w.acceptButton->IsInteractable());
    // Anything that hides it before the answer: it shows itself again.
    m.HideAll();
    Settle(m);
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(answer->CurrentState(), PromiseState::Pending);
    // If the toggle had kept its earlier state, this tap would switch it off and the accept below
    // could give no answer.
    Tap(*w.agreementToggle); // shown afresh, with the arguments it had
    Tap(*w.acceptButton);
    std::optional<bool> got;
    answer->Done([&](bool v) { got = v; });
    EXPECT_EQ(got, true);
    Settle(m);
    EXPECT_FALSE(w.IsShown());
}

TEST_F(Stock, AdWindowRetriesSixTimesThenShowsTheErrorAndAnswersNo) {
    WindowsManager& m = Game();
    // The window receives just a pointer to this object, so it has to outlive the attempts. With
    // an empty script each call answers NotReady.
    FakeAds ads;
    auto answer = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    // Stops as soon as an answer arrives, and after 720 frames at the latest.
    for (int i = 0; i < 60 * 12 && answer->CurrentState() == PromiseState::Pending; i++) Frames(1);
    // One first attempt plus the 5 retries given in the arguments.
    EXPECT_EQ(ads.calls, 6);
    std::optional<bool> got;
    answer->Done([&](bool v) { got = v; });
    EXPECT_EQ(got, false);
    Settle(m);
    // After the last attempt the ad window reports the failure through the ordinary pop-up,
    // besides answering false.
    EXPECT_TRUE(m.GetWindow<PopUpWindow>()->IsShown());
    EXPECT_EQ(m.GetWindow<PopUpWindow>()->messageText->text, "generic_error");
}

TEST_F(Stock, AdWindowAnswers) {
    // Each row gives the scripted results, the expected answer and the expected number of calls.
    // Only NotReady leads to another attempt: a cancelled ad is final after one call.
    struct Row {
        std::vector<RewardedShowResult> script;
        bool answer;
        int calls;
    } rows[] = {{{RewardedShowResult::Success}, true, 1},
                {{RewardedShowResult::Canceled}, false, 1},
                {{RewardedShowResult::NotReady, RewardedShowResult::Success}, true, 2}};
    for (auto& r : rows) {
        // The fixture's set-up runs once per test, not per row, so each row resets the engine and
        // then sets the assets root and an active scene again before it makes the manager.
        Engine::Reset();
        Resources::SetRoot(Resources::FindRoot(nullptr));
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        WindowsManager& m = Game();
        FakeAds ads;
        ads.script = r.script;
        // A retry wait of 0.1 instead of 2 lets the row with two attempts finish within the 120
        // frames.
        auto answer = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 0.1f, 5, &ads});
        for (int i = 0; i < 120 && answer->CurrentState() == PromiseState::Pending; i++) Frames(1);
        std::optional<bool> got;
        answer->Done([&](bool v) { got = v; });
        EXPECT_EQ(got, r.answer);
        EXPECT_EQ(ads.calls, r.calls);
    }
}

TEST_F(Stock, AdWindowHiddenBetweenAttemptsStillAnswers) {
    WindowsManager& m = Game();
    FakeAds ads; // never ready
    auto answer = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"quests_window", 2, 5, &ads});
    for (int i = 0; i < 60 && ads.calls == 0; i++) Frames(1);
    // An assertion that leaves the test, since hiding below tests the wait only if exactly one
    // attempt has been made.
    ASSERT_EQ(ads.calls, 1);
    m.HideAll(); // during the 2 s wait
    Settle(m);
    std::optional<bool> got;
    answer->Done([&](bool v) { got = v; });
    // No ad is running during the wait, so hiding ends the request with false instead of leaving
    // it pending.
    EXPECT_EQ(got, false);
    // An ad in flight when hidden still gives its real answer.
    ads.hold = true;
    auto second = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    // held is filled by ShowRewarded, so it marks the moment the ad is in flight.
    for (int i = 0; i < 60 && !ads.held; i++) Frames(1);
    ASSERT_TRUE(ads.held);
    m.HideAll();
    Settle(m);
    // Hiding must not answer early here: the ad may still earn its reward, so the promise waits
    // for the real result.
    EXPECT_EQ(second->CurrentState(), PromiseState::Pending);
    ads.held->Resolve(RewardedShowResult::Success);
    std::optional<bool> real;
    second->Done([&](bool v) { real = v; });
    EXPECT_EQ(real, true);
}

TEST_F(Stock, ASecondAdRequestWhileOneIsInFlightIsAnsweredByItAndTheWindowGoes) {
    WindowsManager& m = Game();
    FakeAds ads;
    ads.hold = true;
    auto first = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    for (int i = 0; i < 60 && !ads.held; i++) Frames(1);
    ASSERT_TRUE(ads.held);
    // A second tap on the same rewarded button while the ad plays.
    auto second = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    // Leaves time for a wrong second attempt to show itself in the call count.
    Frames(30);
    EXPECT_EQ(ads.calls, 1) << "one ad plays at a time";
    ads.held->Resolve(RewardedShowResult::Success);
    Settle(m);
    std::optional<bool> a, b;
    first->Done([&](bool v) { a = v; });
    second->Done([&](bool v) { b = v; });
    // Only the presence of the first answer is required, not its value; the second request must
    // hear true.
    EXPECT_TRUE(a.has_value());
    EXPECT_EQ(b, true) << "the request that waits hears the ad's answer";
    EXPECT_FALSE(m.GetWindow<AdLoadingWindow>()->IsShown()) << "the loading window does not stay for good";
}

TEST_F(Stock, AnAdClosedEarlyLeavesTheNextRequestItsOwnAnswer) {
    WindowsManager& m = Game();
    FakeAds ads;
    // Each call takes the next entry, so the first request is cancelled and the second succeeds.
    ads.script = {RewardedShowResult::Canceled, RewardedShowResult::Success};
    auto first = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    Settle(m);
    for (int i = 0; i < 60 && first->CurrentState() == PromiseState::Pending; i++) Frames(1);
    // The window is completely gone before the second request, so this covers a plain reopening.
    Settle(m);
    auto second = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    for (int i = 0; i < 120 && second->CurrentState() == PromiseState::Pending; i++) Frames(1);
    Settle(m);
    std::optional<bool> a, b;
    first->Done([&](bool v) { a = v; });
    second->Done([&](bool v) { b = v; });
    EXPECT_EQ(a, false);
    EXPECT_EQ(b, true);
    EXPECT_EQ(ads.calls, 2);
    EXPECT_FALSE(m.GetWindow<AdLoadingWindow>()->IsShown());
}

TEST_F(Stock, ARequestMadeWhileTheWindowHidesAfterAnAnswerGetsItsOwnAd) {
    WindowsManager& m = Game();
    FakeAds ads;
    ads.script = {RewardedShowResult::Canceled, RewardedShowResult::Success};
    auto first = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    // Deliberately not followed by Settle: the loop ends with the answer, while the window has yet
    // to leave.
    for (int i = 0; i < 60 && first->CurrentState() == PromiseState::Pending; i++) Frames(1);
    ASSERT_EQ(first->CurrentState(), PromiseState::Resolved);
    // The player taps again at once, while the window still animates away.
    Frames(1);
    // Guards the premise. Without a running animation the second request would only repeat the
    // plain reopening.
    ASSERT_TRUE(m.IsShowingAnimation());
    auto second = m.Show<AdLoadingWindow, AdLoadingArgs, bool>(AdLoadingArgs{"general_ad", 2, 5, &ads});
    for (int i = 0; i < 120 && second->CurrentState() == PromiseState::Pending; i++) Frames(1);
    Settle(m);
    std::optional<bool> b;
    // Had the window's leaving been taken as the end of the second request, the answer would be
    // false and the ad would have been asked for only once.
    second->Done([&](bool v) { b = v; });
    EXPECT_EQ(b, true) << "the second request hears its own ad, not the first one's leaving";
    EXPECT_EQ(ads.calls, 2);
    EXPECT_FALSE(m.GetWindow<AdLoadingWindow>()->IsShown()) << "the loading window does not stay for good";
}

TEST_F(Stock, LookOfEveryWindow) {
    WindowsManager& m = Game();
    // Shows one window, draws it at two sizes, checks a pixel and hides it again, so the next call
    // starts with no window of this one on top.
    auto look = [&](const std::string& name, auto show) {
        show();
        Settle(m);
        // The same height at two widths, so the narrower screen tests the layout too.
        for (Vec2 size : {Vec2(540, 960), Vec2(432, 960)}) {
            Picture pic = Shot(name + "-" + std::to_string(static_cast<int>(size.x)), size);
            // The window's card shows where the window says it is.
            Window* shown = dynamic_cast<Window*>(m.GetTopWindow());
            ASSERT_NE(shown, nullptr) << name;
            // Takes the child named "Panel" as the card, or the window itself where there is none.
            Object* card = shown->GetObject().FindChild("Panel");
            if (!card) card = &shown->GetObject();
            Vec2 c = card->Get<RectTransform>()->ScreenRect().Center();
            Color at = pic.At(static_cast<int>(c.x) - 10, static_cast<int>(c.y) + 10);
            // Compares red and green with the backdrop passed to the rasteriser. Bare backdrop
            // gives 0, a white card 0.45 + 0.65 = 1.1, so a sum above 0.1 means something was
            // drawn there.
            EXPECT_GT(std::abs(at.g - 0.55f) + std::abs(at.r - 0.35f), 0.1f) << name;
        }
        m.HideAll();
        Settle(m);
    };
    look("popup", [&] {
        m.Show<PopUpWindow>(std::string("Do you really want to leave the game?"));
        // An empty callback is enough to bring up the cancel button, which a pop-up without one
        // hides.
        m.GetWindow<PopUpWindow>()->OnOkay([] {});
    });
    look("toast", [&] { m.Show<PopUpMessage>(std::string("The name is too short")); });
    look("dialog", [&] {
        m.GetWindow<DialogWindow>()->ShowDialog("Spend 50 coins on a new look?", "YES", "NO");
        m.Show<DialogWindow>();
    });
    look("privacy", [&] {
        m.Show<PrivacyPolicyWindow>(PrivacyPolicyArgs{
            false, "We keep your progress and show ads. Read our "
                   "<link=\"https://example.org/terms\"><color=#35B6F2><b>terms</b></color></link> "
                   "and <link=\"https://example.org/privacy\"><color=#35B6F2><b>privacy policy</b></color></link>."});
    });
    look("entertext", [&] { m.Show<EnterTextWindow>(EnterTextArgs{"Choose your name", 12, 3, "Pip"}); });
    // Rejected only after the window is asked for, so the picture shows the error state and not a
    // running process.
    auto failed = Promise<>::Create();
    look("process", [&] {
        m.Show<ProcessWindow>(IPromisePtr<>(failed));
        failed->Reject(MakeException("offline"));
    });
    FakeTexts texts;
    look("languages", [&] { m.Show<LanguageSelectorWindow>(static_cast<ILocalizationManager*>(&texts)); });
    look("redirect", [&] { m.Show<AppRedirectWindow>(); });
    FakeAds ads;
    // Holding the ad keeps the request unanswered, so the window stays up for both pictures.
    ads.hold = true;
    look("adloading", [&] { m.Show<AdLoadingWindow>(AdLoadingArgs{"general_ad", 2, 5, &ads}); });
    look("rateus", [&] { m.Show<RateUsWindow>(); });
}

TEST_F(Stock, TextEntryNeedsItsShortestLengthInUtf16Units) {
    WindowsManager& m = Game();
    auto answer = m.Show<EnterTextWindow, EnterTextArgs, std::string>(EnterTextArgs{"#enter_name", 12, 3, ""});
    Settle(m);
    auto& w = *m.GetWindow<EnterTextWindow>();
    // Two letters are two UTF-16 units, below the minimum of 3. Counting the four bytes would
    // wrongly accept them.
    w.textField->SetText("\xC3\xA9\xC3\xA9"); // two letters, four bytes
    Tap(*w.confirmButton);
    // A refused text leaves the promise pending and raises a toast, so the player can try again in
    // the same window.
    EXPECT_EQ(answer->CurrentState(), PromiseState::Pending);
    EXPECT_TRUE(m.GetWindow<PopUpMessage>()->IsShown());
    // Exactly three units: the minimum itself is allowed.
    w.textField->SetText("Zoe");
    Tap(*w.confirmButton);
    std::string got;
    answer->Done([&](const std::string& v) { got = v; });
    EXPECT_EQ(got, "Zoe");
}

TEST_F(Stock, ProcessWindowHidesOnSuccessAndOffersCloseOnFailure) {
    WindowsManager& m = Game();
    auto& w = *m.GetWindow<ProcessWindow>();
    // The work is already done when the window is asked for, and it must still go away by itself.
    m.Show<ProcessWindow>(IPromisePtr<>(Promise<>::Resolved()));
    Settle(m);
    EXPECT_FALSE(w.IsShown());
    auto work = Promise<>::Create();
    m.Show<ProcessWindow>(IPromisePtr<>(work));
    Settle(m);
    // While the work runs there is no way to close the window; the button appears only with the
    // failure.
    EXPECT_FALSE(w.closeButton->GetObject().ActiveSelf());
    work->Reject(MakeException("offline"));
    // Checked straight after the rejection with no frame between, so the window reacts inside the
    // promise's callback.
    EXPECT_TRUE(w.errorPanel->ActiveSelf());
    EXPECT_TRUE(w.closeButton->GetObject().ActiveSelf());
    Tap(*w.closeButton);
    Settle(m);
    EXPECT_FALSE(w.IsShown());
}

TEST_F(Stock, LanguageSelectorMarksTheCurrentLanguageAndSetsTheClickedOne) {
    WindowsManager& m = Game();
    FakeTexts texts;
    m.Show<LanguageSelectorWindow>(static_cast<ILocalizationManager*>(&texts));
    Settle(m);
    auto& set = *m.GetWindow<LanguageSelectorWindow>()->languageButtonSet;
    auto buttons = set.GetActiveElements<LanguageButton>();
    ASSERT_EQ(buttons.size(), 3u);
    // The list starts with English, which is also the current language, so the first button
    // carries the frame.
    EXPECT_TRUE(buttons[0]->selectionFrame->ActiveSelf());
    EXPECT_EQ(buttons[1]->languageName->text, "German");
    Tap(*buttons[1]);
    EXPECT_EQ(texts.current, "German");
    // The active buttons are fetched again instead of using the earlier list, so the check holds
    // even if the click refilled the set.
    EXPECT_TRUE(set.GetActiveElements<LanguageButton>()[1]->selectionFrame->ActiveSelf());
    EXPECT_FALSE(set.GetActiveElements<LanguageButton>()[0]->selectionFrame->ActiveSelf());
}

TEST_F(Stock, StoreAddressTakesThePackageAsOneQueryValue) {
    WindowsManager& m = Game();
    auto& w = *m.GetWindow<AppRedirectWindow>();
    // As loaded from the template, the window gives its page address unchanged.
    EXPECT_EQ(w.StoreAddress(), w.storePageAddress);
    EXPECT_EQ(AppRedirectWindow::StoreAddressFor("https://s/d?id=", "com.example.game"),
              "https://s/d?id=com.example.game");
    // An unescaped & would start another query parameter and # would begin the fragment. Escaped
    // as %26, %3D, %20 and %23, the whole text stays the value of id.
    EXPECT_EQ(AppRedirectWindow::StoreAddressFor("https://s/d?id=", "x&ref=evil #y"),
              "https://s/d?id=x%26ref%3Devil%20%23y");
}
