/*
 * Connects the buttons of a scene to the rewards facade and shows one of three views: loading,
 * main or error. Start subscribes to the buttons and the connection, then calls Init, which starts
 * the client and the lotteries. Their answers arrive later through callbacks and promises, which
 * switch the views, write to the log or show a message. Callbacks that need the component or a
 * widget hold a Ref and look it up when they run, as the scene may be gone by then. Update adds
 * two keys that enroll in lotteries.
 */
#include "ExampleGame.h"

#include "engine/core/Log.h"
#include "engine/scene/Input.h"
#include "rewards/Quillory.h"

#include <fmt/format.h>

namespace bm {

namespace {
// The switch has no default, so a compiler can warn when a new result type lacks a name. The last
// return covers a value outside the enumerators.
const char* ResultName(LotteryResultType type) {
    switch (type) {
    case LotteryResultType::Success:
        return "Success";
    case LotteryResultType::ConnectionError:
        return "ConnectionError";
    case LotteryResultType::UnknownError:
        return "UnknownError";
    case LotteryResultType::InvalidRequest:
        return "InvalidRequest";
    }
    return "UnknownError";
}
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
} // namespace

// Pairs every public field with its name. A field added to the class needs its own entry here to
// be described with the rest.
void ExampleGame::Describe(Fields<ExampleGame>& f) {
    f("loadingObject", &ExampleGame::loadingObject)("mainScreen", &ExampleGame::mainScreen);
    f("glimmetsAmountText", &ExampleGame::glimmetsAmountText)("errorText", &ExampleGame::errorText);
    f("incrementQuestButton", &ExampleGame::incrementQuestButton);
    f("incrementAchievementButton", &ExampleGame::incrementAchievementButton);
    f("showProgressButton", &ExampleGame::showProgressButton);
    f("watchRewardedAdButton", &ExampleGame::watchRewardedAdButton);
    f("watchInterstitialAdButton", &ExampleGame::watchInterstitialAdButton);
    f("toggleBanner", &ExampleGame::toggleBanner)("retryButton", &ExampleGame::retryButton);
    f("showRateUs", &ExampleGame::showRateUs)("spendGlimmet", &ExampleGame::spendGlimmet);
}

// The overload for plain objects; the template in the header takes components and switches the
// object they sit on. Both ignore an empty reference.
void ExampleGame::Show(const Ref<Object>& o, bool shown) {
    if (Object* object = o.Get()) object->SetActive(shown);
}

void ExampleGame::Start() {
    // Skips a button that is not set, so a scene may leave some out. It serves the member
    // functions; the buttons that only call the facade subscribe with a lambda that captures
    // nothing.
    auto wire = [this](const Ref<Button>& button, void (ExampleGame::*action)()) {
        if (Button* b = button.Get()) b->onClick.Subscribe(this, [this, action] { (this->*action)(); });
    };
    wire(incrementQuestButton, &ExampleGame::IncrementTestQuests);
    wire(incrementAchievementButton, &ExampleGame::IncrementTestAchievement);
    if (Button* b = showProgressButton.Get()) b->onClick.Subscribe(this, [] { Quillory::OpenInterface(); });
    wire(watchRewardedAdButton, &ExampleGame::ShowRewarded);
    wire(watchInterstitialAdButton, &ExampleGame::ShowInterstitial);
    wire(toggleBanner, &ExampleGame::ToggleBanner);
    if (Button* b = retryButton.Get()) b->onClick.Subscribe(this, [] { Quillory::Reconnect(); });
    wire(spendGlimmet, &ExampleGame::Spend);
    if (Button* b = showRateUs.Get()) b->onClick.Subscribe(this, [] { Quillory::ShowRateUsWindow(); });

    // Tied to this component, like every subscription here: the facade's
    // events outlive the scene.
    Quillory::Connected().OnValueChanged().Subscribe(this, [this](const bool& c) { Connected_OnValueChanged(c); });
    // Comes last, so the connection handler is already in place if starting the client changes
    // that value.
    Init();
}

void ExampleGame::Init() {
    Show(retryButton, false);
    Show(mainScreen, false);
    Show(errorText, false);
    Show(loadingObject, true);
    // The callbacks capture this reference and not the bare pointer, because they may run after
    // the component is gone; they then do nothing.
    Ref<ExampleGame> self(this);
    Quillory::Init(
        [self] {
            if (ExampleGame* me = self.Get()) me->OnQuilloryInitialized();
        },
        [self](const Exception& e) {
            if (ExampleGame* me = self.Get()) me->OnQuilloryFailed(e);
        });
    // The lotteries start on a promise of their own, apart from the client's callbacks above. The
    // change event is subscribed to only once that promise resolves.
    Lottery::Init()->Done([self] {
        if (ExampleGame* me = self.Get())
            InstantLotteryHandler::OnInstantLotteryChanged().Subscribe(me,
                                                                       &InstantLotteryHandler_OnInstantLotteryChanged);
    });
}

void ExampleGame::OnQuilloryInitialized() {
    Show(loadingObject, false);
    Show(mainScreen, true);
    IStatefulEvent<int32_t>& glimmets = Quillory::Glimmets();
    // Holds its own copy of the text reference, because the subscription keeps this lambda after
    // the method returns.
    auto write = [text = glimmetsAmountText](const int32_t& amount) {
        if (Text* t = text.Get()) t->SetText(std::to_string(amount));
    };
    // Shows the current amount at once; the subscription below takes care of later changes.
    write(glimmets.Value());
    glimmets.OnValueChanged().Subscribe(this, write);
    Log::Info("QUILLORY: Initialized successfully!");
}

void ExampleGame::OnQuilloryFailed(const Exception& e) {
    std::string message = ExceptionMessage(e);
    Show(mainScreen, false);
    Show(loadingObject, false);
    Show(errorText, true);
    if (Text* t = errorText.Get()) t->SetText(message);
    // This button calls Reconnect and not Init, so a later change of connection moves the views
    // through Connected_OnValueChanged.
    Show(retryButton, true);
    Log::Error("QUILLORY: Intialization failed: " + message);
}

void ExampleGame::Connected_OnValueChanged(bool connected) {
    // Sets all four objects whichever view was showing before. With false, the error text and the
    // retry button appear and the main screen goes; with true it is the reverse. Loading ends
    // either way.
    Show(loadingObject, false);
    Show(errorText, !connected);
    Show(retryButton, !connected);
    Show(mainScreen, connected);
    if (!connected)
        if (Text* t = errorText.Get()) t->SetText("Disconnected");
}

namespace {
/// One increment at a time: the button takes no click until it settles.
void CountOnce(const Ref<Button>& button, const IPromisePtr<>& done, const char* counted) {
    // The request is already under way, since the promise is an argument. Disabling comes before
    // the handlers are attached, so that it cannot undo the enabling in Always.
    if (Button* b = button.Get()) b->SetInteractable(false);
    // Captures only the pointer, so callers must pass text that outlives the promise, such as a
    // string literal.
    done->Done([counted] { Log::Info(counted); });
    done->Catch([](const Exception& e) { Log::Exception(ExceptionMessage(e)); });
    // Runs after success and failure alike, so a failed increment does not leave the button
    // disabled.
    done->Always([button] {
        if (Button* b = button.Get()) b->SetInteractable(true);
    });
}
} // namespace

void ExampleGame::IncrementTestQuests() {
    CountOnce(incrementQuestButton, Quillory::IncrementQuest("test_quest", 1), "Quest incremented!");
}

void ExampleGame::IncrementTestAchievement() {
    CountOnce(incrementAchievementButton, Quillory::IncrementAchievement("test_achievement", 1),
              "Achievement incremented!");
}

void ExampleGame::ShowRewarded() {
    // The promise resolves with a flag, so a result of false also shows a message, "rewarded:
    // False".
    Quillory::ShowRewardedAd(std::nullopt, true)->Done([](const bool& success) {
        Quillory::ShowMessage(fmt::format("rewarded: {0}", TrueFalse(success)));
    });
}

void ExampleGame::ShowInterstitial() {
    // A skipped interstitial is a rejection, and not reported.
    Quillory::ShowInterstitialAfterRewardedAdRefused()->Done([] {
        // Showing a message is a promise too, and its failure is shown as a second message. An
        // empty exception gives empty text and is not passed to ExceptionMessage.
        Quillory::ShowMessage("interstitial shown")->Catch([](const Exception& e) {
            Quillory::ShowMessage(e ? ExceptionMessage(e) : std::string());
        });
    });
}

// Reads the state from the facade at each click, so there is no copy here to fall out of step.
void ExampleGame::ToggleBanner() { Quillory::SetBannerShown(!Quillory::IsBannerShown().Value()); }

void ExampleGame::Spend() {
    // Only logs the outcome; the amount on screen is written by the subscription made in
    // OnQuilloryInitialized.
    Quillory::SpendGlimmets(1)->Done([](const bool& spent) { Log::Info(fmt::format("spent: {0}", TrueFalse(spent))); });
}

void ExampleGame::Update() {
    // Before the lotteries have started these throw; the frame goes on.
    if (Input::KeyDown(Key::Space)) Enroll("test3");
    // Not reached in a frame where the call above throws.
    if (Input::KeyDown(Key::A)) Enroll("test");
}

void ExampleGame::Enroll(const std::string& id) {
    Lottery::Instant().Enroll(id)->Done([](const LotteryResult& result) {
        Log::Info(fmt::format("{0} {1}", ResultName(result.type), result.rewardAmount));
        // Passed to IsLocked to be filled in, and read only when that returns true.
        std::pair<int32_t, int32_t> progress;
        if (!Lottery::Instant().IsLocked("test", progress))
            Log::Error("not locked");
        else
            Log::Error(fmt::format("locked: {0}, {1}", progress.first, progress.second));
    });
}

// Static, so it is subscribed as a plain function pointer; the component given to Subscribe there
// is not needed here.
void ExampleGame::InstantLotteryHandler_OnInstantLotteryChanged(const InstantLotteryState& state) {
    Log::Info("changed: " + ToJson(state));
}

} // namespace bm
