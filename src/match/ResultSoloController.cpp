/*
 * Stages the Solo result screen hidden, takes in the match's figures and plays a timed reveal
 * whose own callbacks pay the reward. Initialize has to run before anything is shown, because it
 * records the scales and positions that Show animates back to; InitializeUserInterface runs it if
 * nobody has. Show builds one sequence that leads on to CountUp, SpawnCoins and SpawnExperience.
 * The ways out end in LoadMenu or Reload, which share the leaving flag so that the scene is left
 * once.
 */
#include "match/ResultSoloController.h"

#include "arena/GameController.h"
#include "arena/catalogues/Map.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/ads/AdController.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/app/UserData.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "match/FlowHud.h"
#include "match/screens/LeaveMatch.h"
#include "match/screens/ScreenRules.h"
#include "rewards/Quillory.h"

namespace bm {

namespace {
// Returns the scale that Show later animates back to. An unset reference yields 1, so the scale
// fields hold a usable value even for widgets the scene does not have.
Vec3 Stage(const Ref<RectTransform>& r) { return r ? screen::SetToZeroScale(r->GetObject()) : Vec3(1); }
} // namespace

void ResultSoloController::Describe(Fields<ResultSoloController>& f) {
    using C = ResultSoloController;
    f.Inherit<Component>();
    f("animationDuration", &C::animationDuration)("background", &C::background)("topBar", &C::topBar);
    f("textTimesUp", &C::textTimesUp)("progress", &C::progress)("progressValue", &C::progressValue);
    f("bar", &C::bar)("slider", &C::slider)("points", &C::points);
    f("rewardCoins", &C::rewardCoins)("rewardCoinsAmount", &C::rewardCoinsAmount);
    f("rewardExperience", &C::rewardExperience)("rewardExperienceAmount", &C::rewardExperienceAmount);
    f("levelValue", &C::levelValue)("levelProgress", &C::levelProgress)("levelBar", &C::levelBar);
    f("buttonDoubleReward", &C::buttonDoubleReward)("buttonContinue", &C::buttonContinue);
    f("buttonPlayAgain", &C::buttonPlayAgain);
    f.Op("DoubleReward", &C::DoubleReward).Op("Continue", &C::Continue);
    f.Op("PlayAgain", &C::PlayAgain).Op("FreeSpin", &C::FreeSpin);
}

void ResultSoloController::Initialize() {
    // A second pass would record the collapsed widgets as their resting state, and Show would then
    // animate them to nothing.
    if (isInitialized) return;
    isInitialized = true;
    if (Image* b = background.Get()) originalColorBackground = screen::SetToTransparent(*b);
    if (RectTransform* r = topBar.Get()) originalPositionTopBar = screen::SetOffAnchored(*r, {-1, 0});
    scaleTimesUp = Stage(textTimesUp);
    scaleProgress = Stage(progress);
    scaleCoins = Stage(rewardCoins);
    scaleExperience = Stage(rewardExperience);
    scaleContinue = Stage(buttonContinue);
    scalePlayAgain = Stage(buttonPlayAgain);
    scaleDoubleReward = Stage(buttonDoubleReward);
    for (Text* t : {rewardCoinsAmount.Get(), rewardExperienceAmount.Get()})
        if (t) t->text = "+" + Grouped(0);
    // With a gain of 0 this only writes the current balance and starts no tween.
    ShowLevel(UserData::Experience(), 0);
}

void ResultSoloController::InitializeUserInterface(int followers, float fill, int experience, int coins,
                                                   const std::vector<int>& thresholds) {
    if (!isInitialized) Initialize();
    // The figures are stored before the test for empty thresholds, so Show can still count and
    // pay; without thresholds only the bar and its markers are left alone.
    followerCount = followers;
    progressFill = fill;
    experienceGain = experience;
    coinGain = coins;
    if (thresholds.empty()) return;
    if (progressValue) progressValue->text = Grouped(0);
    if (slider) slider->SetValue(0, false);
    float width = bar ? bar->Size().x : 0;
    std::vector<float> xs = screen::MarkerPositions(thresholds, width);
    for (size_t k = 0; k < points.size(); k++) {
        RectTransform* p = points[k].Get();
        if (!p) continue;
        // Points and thresholds need not match in number: with 5 points and 3 positions, points 3
        // and 4 are switched off, and positions beyond the last point are ignored.
        bool used = k < xs.size();
        p->GetObject().SetActive(used);
        if (used) p->SetAnchoredPosition({xs[k], 0});
    }
}

Routine ResultSoloController::ShowUserInterfaceCoroutine(std::vector<Ref<Object>> list, float delay) {
    co_await Wait::For(delay);
    Show();
    // The list is held here until LoadMenu or Reload moves it on to LeaveMatch.
    instantiated = std::move(list);
}

// Start times are multiples of animationDuration. At 0.25 seconds the top bar starts at 0.25, the
// time-up text at 0.375 and the progress panel at 0.5; that panel overshoots to 1.5 times its size
// by 0.625 and settles at 0.875, when CountUp begins.
void ResultSoloController::Show() {
    float d = animationDuration;
    // The balance before this screen pays: the level display plays the gain from here.
    experienceBefore = UserData::Experience();
    for (auto [t, v] :
         {std::pair{rewardCoinsAmount.Get(), coinGain}, std::pair{rewardExperienceAmount.Get(), experienceGain}})
        if (t) t->text = "+" + Grouped(v);
    MobileController* shell = MobileController::Shell();
    // The same flag shapes the timeline and shows the button, so the two agree. Without a shell,
    // an ad or a button the screen goes on without the offer.
    bool adAvailable = shell && shell->IsRewardedAdAvailable() && buttonDoubleReward;
    screen::SoloTimes times = screen::SoloTimeline(d, adAvailable);
    // The callbacks below can run after the screen has gone, so they hold a Ref and test it before
    // use.
    Ref<ResultSoloController> self(this);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    if (Image* b = background.Get()) screen::FadeIn(s, 0, *b, 200.f / 255.f, d);
    if (RectTransform* r = topBar.Get()) screen::MoveAnchored(s, d, *r, originalPositionTopBar, d);
    if (textTimesUp) screen::ScaleIn(s, 1.5f * d, textTimesUp->GetObject(), scaleTimesUp, d);
    if (progress) {
        Object& o = progress->GetObject();
        screen::ScaleIn(s, 2 * d, o, scaleProgress * 1.5f, 0.5f * d);
        s.Insert(2.5f * d, Tweens::Scale(o, scaleProgress, d).OnComplete([self] {
            if (self) self->CountUp();
        }));
    }
    if (adAvailable) screen::ScaleIn(s, times.doubleButton, buttonDoubleReward->GetObject(), scaleDoubleReward, d);
    // The icon grows to twice its size in half the duration and settles in the other half. Payment
    // hangs on the end of the settling tween, so an icon that is not set returns early and its
    // callback never runs.
    auto bounce = [&](const Ref<RectTransform>& r, Vec3 scale, Action paid) {
        if (!r) return;
        Object& o = r->GetObject();
        screen::ScaleIn(s, times.rewards, o, scale * 2.f, 0.5f * d);
        s.Insert(times.rewards + 0.5f * d, Tweens::Scale(o, scale, 0.5f * d).OnComplete(std::move(paid)));
    };
    bounce(rewardCoins, scaleCoins, [self] {
        if (self) self->SpawnCoins();
    });
    bounce(rewardExperience, scaleExperience, [self] {
        if (self) self->SpawnExperience();
    });
    screen::ExitButtons exit = screen::ExitChoice(RemoteVars::GetInt("result_change_scene_type", "scene_type"),
                                                  Quillory::Connected().Value(), false);
    // A button that is not chosen stays at zero scale; OfferContinue can still bring Continue in
    // later.
    if (exit.playAgain && buttonPlayAgain)
        screen::ScaleIn(s, times.exit, buttonPlayAgain->GetObject(), scalePlayAgain, d);
    if (exit.proceed && buttonContinue) screen::ScaleIn(s, times.exit, buttonContinue->GetObject(), scaleContinue, d);
}

// Number and slider both run for 4 times animationDuration, 1 second at the default, which matches
// the fixed 1 second of the level display.
void ResultSoloController::CountUp() {
    float d = animationDuration;
    Ref<Text> text = progressValue;
    auto& count = Tweens::To<int>([] { return 0; },
                                  [text](const int& v) {
                                      if (text) text->text = Grouped(v);
                                  },
                                  followerCount, 4 * d);
    count.From(0).SetTarget(this);
    if (slider) WidgetTweens::Value(*slider, progressFill, 4 * d).From(0);
    // The balance saved by Show is used because the pay-out may already have raised the live one,
    // and reading that would count the gain twice.
    ShowLevel(experienceBefore, experienceGain);
}

// The level display, at 200 experience a level: it starts from the given
// balance and fills by the gain, rolling over into the next level.
void ResultSoloController::ShowLevel(int64_t experience, int gain) {
    shownExperience = experience;
    // Levels start at 1: a balance of 450 shows level 3, 50/200 and a bar at 0.25.
    auto show = [this](int64_t e) {
        if (levelValue) levelValue->text = Grouped(e / 200 + 1);
        if (levelProgress) levelProgress->text = Grouped(e % 200) + "/200";
    };
    show(experience);
    // Without a bar the texts stay at the starting balance, as the tween below is not created.
    if (!levelBar) return;
    levelBar->SetValue(static_cast<float>(experience % 200) / 200.f, false);
    if (gain <= 0) return;
    Ref<ResultSoloController> self(this);
    int64_t end = experience + gain;
    auto& t = Tweens::To<float>([] { return 0.f; },
                                [self, experience, gain](const float& p) {
                                    if (!self) return;
                                    // The balance is rebuilt from the start on each step, so the
                                    // rollover needs no state: from 190 with a gain of 20, halfway
                                    // gives 200, which is level 2 at 0/200, and the end gives
                                    // level 2 at 10/200.
                                    int64_t e = experience + static_cast<int64_t>(p * gain);
                                    if (self->levelValue) self->levelValue->text = Grouped(e / 200 + 1);
                                    if (self->levelProgress) self->levelProgress->text = Grouped(e % 200) + "/200";
                                    if (self->levelBar)
                                        self->levelBar->SetValue(static_cast<float>(e % 200) / 200.f, false);
                                },
                                1.f, 1.f);
    t.From(0).SetTarget(this);
    (void)end;
}

// Each call hands over the full coinGain: once when the icon has settled, and again for an earned
// ad.
void ResultSoloController::SpawnCoins() { screen::PayCoins(coinGain, screen::AbovePanel(rewardCoins.Get())); }

void ResultSoloController::SpawnExperience() {
    screen::PayExperience(experienceGain, screen::AbovePanel(rewardExperience.Get()));
}

void ResultSoloController::DoubleReward() {
    MobileController* shell = MobileController::Shell();
    if (!shell) return;
    Ref<ResultSoloController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            // An ad closed early pays nothing and does not count towards the mission.
            if (!self || !earned) return;
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
            self->SpawnCoins();
            self->SpawnExperience();
        },
        "Game");
}

void ResultSoloController::Continue() {
    if (leaving) return;
    Ref<ResultSoloController> self(this);
    // The leaving flag is not set until LoadMenu runs, and LoadMenu tests it again, so two taps
    // that both reach the callback still leave once.
    AdController::ShowInterstitialAd([self] {
        if (self) self->LoadMenu();
    });
}

void ResultSoloController::PlayAgain() {
    if (leaving) return;
    // Reload does not wait for the ad. The callback captures nothing from this screen, so it may
    // run after the screen is gone.
    if (MobileController* shell = MobileController::Shell())
        shell->ShowInterstitialAd([](bool shown) {
            if (!shown) return;
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
        });
    Reload();
}

void ResultSoloController::FreeSpin() {
    MobileController* shell = MobileController::Shell();
    if (!shell || leaving) return;
    Ref<ResultSoloController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            if (!self) return;
            if (!earned) {
                // Play Again only starts another match: with the free spin's ad
                // gone too, Continue is the way back to the menu.
                self->OfferContinue();
                return;
            }
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
            // The gacha request, the cleared flag and the save all come before LoadMenu, so they
            // are in place when the menu returns.
            Navigation::OpenGachaOnReturn();
            SecurePrefs::SetBool("user_first_gacha", false);
            if (MobileController* s = MobileController::Shell()) s->SaveProgress();
            self->LoadMenu();
        },
        "Game");
}

void ResultSoloController::OfferContinue() {
    if (leaving || !buttonContinue) return;
    Object& o = buttonContinue->GetObject();
    o.SetActive(true);
    // The target is the recorded scale, so a Continue button already at full size simply stays
    // there.
    Tweens::Scale(o, scaleContinue, animationDuration);
}

void ResultSoloController::LoadMenu() {
    if (leaving) return;
    // Set before the list is moved out: a second exit, by this method or by Reload, would have no
    // objects left to hand on.
    leaving = true;
    screen::LeaveMatch(std::move(instantiated), "ResultSolo", false);
}

void ResultSoloController::Reload() {
    if (leaving) return;
    leaving = true;
    // Differs from LoadMenu in the last argument, true for another match instead of the menu.
    screen::LeaveMatch(std::move(instantiated), "ResultSolo", true);
}

} // namespace bm
