/*
 * Stages the result screen hidden, fills in one of two layouts, and plays a single timeline that
 * reveals it, pays the rewards and offers the exits. Staging records each element's natural scale
 * before shrinking it to nothing, and the timeline later grows elements back to those recorded
 * values, so staging must come first and happen once. The filling step finds the human in the
 * final ranking and derives place, win and kills from that. Pay-outs hang on the timeline's
 * completion callbacks and on rewarded-ad callbacks, and both stop once the flow has marked the
 * reward as paid. Both ways out hand the match's objects over under one shared flag, so the first
 * exit wins.
 */
#include "match/ResultClassicController.h"

#include "foundation/util/Localization.h"
#include <algorithm>

#include "arena/GameController.h"
#include "arena/catalogues/Map.h"
#include "engine/scene/Resources.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/ads/AdController.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "match/FlowHud.h"
#include "match/screens/LeaveMatch.h"
#include "match/screens/ScreenRules.h"
#include "rewards/Quillory.h"

namespace bm {

namespace {
// While this stored flag reads true and the flow has not already paid, Show runs the tutorial. The
// regular ad buttons clear it once the ad is earned, the tutorial ones as soon as they are
// pressed.
constexpr const char* FirstGacha = "user_first_gacha";

// Asks the shell to write progress out. Without a shell the call does nothing.
void Save() {
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

// Returns the scale the element had before it was shrunk, for ScaleIn to grow back to. An
// unassigned reference yields 1, which goes unused because Show tests the same reference again.
Vec3 Stage(const Ref<RectTransform>& r) {
    if (!r) return Vec3(1);
    return screen::SetToZeroScale(r->GetObject());
}

void Activate(const Ref<Object>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

// ---- ranking rows -----------------------------------------------------------

void RankResultUI::Initialize(int place, int score, const std::string& name, bool dead, Color back, Color text) {
    // The template's scale can be read only the first time: afterwards it is already zero, and a
    // second reading would make Show grow the row to nothing.
    if (!initialized) {
        originalScale = screen::SetToZeroScale(GetObject());
        initialized = true;
    }
    if (numberValue) numberValue->text = Grouped(place);
    if (scoreValue) scoreValue->text = Grouped(score);
    if (nameValue) {
        // With rich text off, markup typed into a player's name appears as plain characters and
        // cannot restyle the row.
        nameValue->richText = false;
        nameValue->text = ShownName(name);
    }
    // First place gets the win mark even if that avatar's object is inactive, so a row never
    // carries both marks.
    Activate(statusWin, place == 1);
    Activate(statusDead, place != 1 && dead);
    if (background) background->color = back;
    for (Text* t : {numberValue.Get(), nameValue.Get(), scoreValue.Get()})
        if (t) t->color = text;
}

// A child that the template lacks leaves its reference null. Initialize tests each one, so a
// partial template still gives a usable row.
RankResultUI& RankResultUI::BindByNames(Object& row) {
    RankResultUI& r = *row.Add<RankResultUI>();
    r.background = Ref<Image>(row.Get<Image>());
    auto text = [&row](const char* name) {
        Object* o = row.FindChild(name);
        return Ref<Text>(o ? o->Get<Text>() : nullptr);
    };
    r.numberValue = text("Number");
    r.nameValue = text("Name");
    r.scoreValue = text("Score");
    r.statusWin = Ref<Object>(row.FindChild("Win"));
    r.statusDead = Ref<Object>(row.FindChild("Dead"));
    return r;
}

// Rows stand a small gap apart, closer when that would run past the bottom of the area they are laid out in,
// so that the last one never slips under what stands below the ranking.
static float RowStep(float rowHeight, size_t rows, RectTransform* area) {
    // With rows 60 high the wanted step is 72. Eight rows in an area 480 high fit only at (480 -
    // 60) / 7 = 60, so they touch; in an area 600 high the fit is about 77 and the step stays 72.
    // An area lower than one row gives a negative fit, which the clamp turns into 0. A single row
    // returns early, which also avoids dividing by zero.
    float step = rowHeight + 12;
    if (!area || rows < 2) return step;
    float fit = (area->Size().y - rowHeight) / static_cast<float>(rows - 1);
    return std::max(0.0f, std::min(step, fit));
}

void RankResultUIController::Initialize(const std::vector<Ref<Player>>& ranking) {
    // Rows of an earlier call are destroyed first, so filling the ranking again does not stack a
    // second set on top.
    for (auto& r : rankResultUIs)
        if (r) Object::Destroy(r->GetObject());
    // Sized up front so that the index stays equal to place minus one. An avatar that is gone, or
    // a row that could not be made, leaves a null slot, and the rows after it keep their number
    // and position.
    rankResultUIs.assign(ranking.size(), {});
    Object* parent = container ? &container->GetObject() : &GetObject();
    RectTransform* area = container ? container.Get() : GetObject().Get<RectTransform>();
    for (size_t i = 0; i < ranking.size(); i++) {
        Player* p = ranking[i].Get();
        if (!p || rankResultUIPrefab.empty()) continue;
        // Elimination is read from the avatar's object being inactive, so the ranking must be
        // filled before anything reactivates or destroys the avatars.
        bool dead = !p->GetObject().ActiveSelf();
        Color back = p->IsBot() ? colorBackgroundOther : colorBackgroundPlayer;
        Color text = p->IsBot() ? (dead ? colorTextOtherDead : p->RadiusColor()) : colorTextPlayer;
        // Only a living bot's ring colour is adjusted for contrast. The grey of eliminated bots
        // and the human's colours are used exactly as configured.
        if (p->IsBot() && !dead) text = screen::Readable(text, back, MinimumContrast);
        Object* made = Resources::Instantiate(rankResultUIPrefab, parent);
        if (!made) continue;
        RankResultUI* row = made->Get<RankResultUI>();
        if (!row) row = &RankResultUI::BindByNames(*made);
        if (RectTransform* rt = made->Get<RectTransform>())
            rt->SetAnchoredPosition({0, -static_cast<float>(i) * RowStep(rt->sizeDelta.y, ranking.size(), area)});
        row->Initialize(static_cast<int>(i) + 1, p->FollowersCount(), p->PlayerName(), dead, back, text);
        rankResultUIs[i] = Ref<RankResultUI>(row);
    }
}

// ---- the screen ----------------------------------------------------------------

void ResultClassicController::Describe(Fields<ResultClassicController>& f) {
    using C = ResultClassicController;
    f.Inherit<Component>();
    f("animationDuration", &C::animationDuration)("background", &C::background)("topBar", &C::topBar);
    f("typeOne", &C::typeOne)("status", &C::status)("statusWin", &C::statusWin)("particleWin", &C::particleWin);
    f("statusLose", &C::statusLose)("statusLoseBy", &C::statusLoseBy)("itemRank", &C::itemRank);
    f("itemRankValue", &C::itemRankValue)("itemKill", &C::itemKill)("itemKillValue", &C::itemKillValue);
    f("rewardCoins", &C::rewardCoins)("rewardCoinsAmount", &C::rewardCoinsAmount);
    f("rewardExperience", &C::rewardExperience)("rewardExperienceAmount", &C::rewardExperienceAmount);
    f("typeTwo", &C::typeTwo)("textRankRect", &C::textRankRect)("textRank", &C::textRank);
    f("particleWinTwo", &C::particleWinTwo)("rankResultUIController", &C::rankResultUIController);
    f("killCountTwo", &C::killCountTwo);
    f("killCountTwoValue", &C::killCountTwoValue)("rewardExperienceTwo", &C::rewardExperienceTwo);
    f("rewardExperienceTwoAmount", &C::rewardExperienceTwoAmount)("rewardCoinsTwo", &C::rewardCoinsTwo);
    f("rewardCoinsTwoAmount", &C::rewardCoinsTwoAmount);
    f("buttonDoubleReward", &C::buttonDoubleReward)("buttonContinue", &C::buttonContinue);
    f("buttonPlayAgain", &C::buttonPlayAgain)("tutorial", &C::tutorial)("overlayTutorial", &C::overlayTutorial);
    f("buttonDoubleRewardTutorial", &C::buttonDoubleRewardTutorial)("iconHand", &C::iconHand);
    // Handlers registered by name. LoadMenu and ReloadGame are left out because they are reached
    // through these, after the ad or the saving that belongs to each exit.
    f.Op("DoubleReward", &C::DoubleReward).Op("TutorialDoubleReward", &C::TutorialDoubleReward);
    f.Op("Continue", &C::Continue).Op("PlayAgain", &C::PlayAgain);
    f.Op("FreeSpin", &C::FreeSpin).Op("TutorialFreeSpin", &C::TutorialFreeSpin);
}

void ResultClassicController::Awake() {
    SceneSingleton<ResultClassicController>::Awake();
    // Any value but 0 selects layout two. The choice is made here and turned into the layout
    // number when the screen is filled.
    isUsingNewResult = RemoteVars::GetInt("result_classic", "type") != 0;
}

void ResultClassicController::InitializeUserInterface() {
    // A second staging would record scales that are already zero and a top bar that is already
    // moved away, and the screen would then animate to nothing.
    if (staged) {
        Log::Warning("This panel has been initialized");
        return;
    }
    staged = true;
    if (Image* b = background.Get()) originalColorBackground = screen::SetToTransparent(*b);
    if (RectTransform* bar = topBar.Get()) originalPositionTopBar = screen::SetOffAnchored(*bar, {0, 1});
    Activate(particleWin, false);
    Activate(particleWinTwo, false);
    scaleStatus = Stage(status);
    scaleItemRank = Stage(itemRank);
    scaleItemKill = Stage(itemKill);
    scaleRewardCoins = Stage(rewardCoins);
    scaleRewardExperience = Stage(rewardExperience);
    scaleTextRank = Stage(textRankRect);
    scaleKillTwo = Stage(killCountTwo);
    scaleExperienceTwo = Stage(rewardExperienceTwo);
    scaleCoinsTwo = Stage(rewardCoinsTwo);
    // Both layouts stay off until Show switches on the one in use, after their pieces have been
    // shrunk.
    if (typeOne) typeOne->GetObject().SetActive(false);
    if (typeTwo) typeTwo->GetObject().SetActive(false);
    // The buttons are hidden by scale, not switched off, so the timeline, HideDoubleReward and
    // ShowRewardButton need only change the scale.
    scaleContinue = Stage(buttonContinue);
    scalePlayAgain = Stage(buttonPlayAgain);
    scaleDoubleReward = Stage(buttonDoubleReward);
    Activate(tutorial, false);
    if (overlayTutorial) overlayTutorial->GetObject().SetActive(false);
    if (buttonDoubleRewardTutorial) buttonDoubleRewardTutorial->GetObject().SetActive(false);
    if (iconHand) iconHand->GetObject().SetActive(false);
}

// Takes the match's outcome and writes the texts of the chosen layout; nothing becomes visible
// until ShowUserInterface. The last argument is ignored: whether an ad is offered is decided in
// Show.
void ResultClassicController::InitializeUserInterface(int experience, int coins,
                                                      const std::vector<Ref<Player>>& finalRanking,
                                                      const std::vector<Ref<Object>>& list, bool) {
    if (!staged) InitializeUserInterface();
    // Held until the screen is left, when LeaveMatch receives the list.
    instantiated = list;
    experienceGain = experience;
    coinGain = coins;
    type = isUsingNewResult ? 2 : 1;
    allPlayers = finalRanking;
    Player* human = nullptr;
    rank = 0;
    // The human is the first avatar that is not a bot. In the ranking bot, bot, human the index is
    // 2 and the rank 3. With no human in the list the rank stays 0, which counts as a loss with no
    // kills and no killer.
    for (size_t i = 0; i < finalRanking.size(); i++)
        if (Player* p = finalRanking[i].Get(); p && !p->IsBot()) {
            human = p;
            rank = static_cast<int>(i) + 1;
            break;
        }
    isWinning = rank == 1;
    killCount = human ? human->KillCount() : 0;
    killedBy = human ? human->KilledBy() : std::string();
    std::string coinText = "+" + Grouped(coinGain), experienceText = "+" + Grouped(experienceGain);
    if (type == 1) {
        Activate(statusWin, isWinning);
        Activate(statusLose, !isWinning);
        // The killer's line appears only after a loss with a recorded killer; a loss without one
        // shows no empty name.
        if (Text* by = statusLoseBy.Get()) {
            by->GetObject().SetActive(!isWinning && !killedBy.empty());
            by->text = vorn::Localization::Say("result_killed_by", {{"name", killedBy}});
        }
        if (itemRankValue) itemRankValue->text = Grouped(rank);
        if (itemKillValue) itemKillValue->text = Grouped(killCount);
        if (rewardCoinsAmount) rewardCoinsAmount->text = coinText;
        if (rewardExperienceAmount) rewardExperienceAmount->text = experienceText;
        // Layout one is complete here, so no ranking rows are created for it.
        return;
    }
    if (RankResultUIController* rows = rankResultUIController.Get()) rows->Initialize(finalRanking);
    if (textRank)
        textRank->text = vorn::Localization::SayCount("result_rank", rank, {{"suffix", screen::PlaceSuffix(rank)}});
    if (killCountTwoValue) killCountTwoValue->text = Grouped(killCount);
    if (rewardCoinsTwoAmount) rewardCoinsTwoAmount->text = coinText;
    if (rewardExperienceTwoAmount) rewardExperienceTwoAmount->text = experienceText;
}

void ResultClassicController::ShowUserInterface() { StartRoutine(ShowNextFrame()); }

Routine ResultClassicController::ShowNextFrame() {
    co_await Wait::For(0);
    Show();
}

// Builds the whole reveal as one sequence, with start times in multiples of the animation duration
// d. At d = 0.25 layout one starts its status at 0.375 s, place at 0.5, kills at 0.625 and both
// rewards at 0.75. The screen must be staged and filled by then, since layout, scales and win are
// read here.
void ResultClassicController::Show() {
    float d = animationDuration;
    bool two = type == 2;
    if (typeOne) typeOne->GetObject().SetActive(!two);
    if (typeTwo) typeTwo->GetObject().SetActive(two);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    // The callbacks run later and hold this reference instead of a bare pointer, so each can test
    // whether the screen still exists.
    Ref<ResultClassicController> self(this);
    if (Image* b = background.Get()) screen::FadeIn(s, 0, *b, 200.f / 255.f, d);
    if (RectTransform* bar = topBar.Get()) screen::MoveAnchored(s, d, *bar, originalPositionTopBar, d);
    auto winParticles = [self](const Ref<Object>& particles) {
        return [self, particles] {
            if (self && self->isWinning && particles) particles->SetActive(true);
        };
    };
    // Payment is tied to the reward icon finishing its growth, so a layout in which that icon is
    // not assigned does not trigger the pay-out.
    auto payCoins = [self] {
        if (self) self->SpawnCoins();
    };
    auto payExperience = [self] {
        if (self) self->SpawnExperience();
    };
    Object* coinsObject = nullptr;
    Object* experienceObject = nullptr;
    int n = 0;
    if (!two) {
        if (status)
            screen::ScaleIn(s, 1.5f * d, status->GetObject(), scaleStatus, d).OnComplete(winParticles(particleWin));
        if (itemRank) screen::ScaleIn(s, 2 * d, itemRank->GetObject(), scaleItemRank, d);
        if (itemKill) screen::ScaleIn(s, 2.5f * d, itemKill->GetObject(), scaleItemKill, d);
        if (rewardCoins) coinsObject = &rewardCoins->GetObject();
        if (rewardExperience) experienceObject = &rewardExperience->GetObject();
        if (coinsObject) screen::ScaleIn(s, 3 * d, *coinsObject, scaleRewardCoins, d).OnComplete(payCoins);
        if (experienceObject)
            screen::ScaleIn(s, 3 * d, *experienceObject, scaleRewardExperience, d).OnComplete(payExperience);
    } else {
        if (textRankRect)
            screen::ScaleIn(s, 1.5f * d, textRankRect->GetObject(), scaleTextRank, d)
                .OnComplete(winParticles(particleWinTwo));
        static const std::vector<Ref<RankResultUI>> none;
        const auto& rows = rankResultUIController ? rankResultUIController->rankResultUIs : none;
        n = static_cast<int>(rows.size());
        // Each row starts a quarter of d after the one before. A null slot is skipped but keeps
        // its share of the time.
        for (int k = 0; k < n; k++)
            if (RankResultUI* row = rows[k].Get())
                screen::ScaleIn(s, 2 * d + 0.25f * d * k, row->GetObject(), row->originalScale, d);
        // Kills and rewards follow the rows. With d = 0.25 and eight rows the last row starts at
        // 0.9375 s and these at 0.5 + 0.0625 * 8 = 1.0 s; an empty ranking brings them forward to
        // 0.5 s.
        float t = 2 * d + 0.25f * d * n;
        if (killCountTwo) screen::ScaleIn(s, t, killCountTwo->GetObject(), scaleKillTwo, d);
        if (rewardExperienceTwo)
            screen::ScaleIn(s, t, rewardExperienceTwo->GetObject(), scaleExperienceTwo, d).OnComplete(payExperience);
        if (rewardCoinsTwo) screen::ScaleIn(s, t, rewardCoinsTwo->GetObject(), scaleCoinsTwo, d).OnComplete(payCoins);
    }
    // A reward the flow has already paid offers no second pay-out by ad.
    bool tutorialPending = SecurePrefs::ReadBool(FirstGacha) && !rewardAlreadyPaid;
    MobileController* shell = MobileController::Shell();
    bool adAvailable = !rewardAlreadyPaid && shell && shell->IsRewardedAdAvailable();
    // The remaining times depend on the layout, the row count (0 in layout one), the tutorial and
    // the ad. A negative time for the double-reward button means that it is not offered, and it
    // then keeps its staged zero scale.
    screen::ClassicTimes times = screen::ClassicTimeline(d, two, n, tutorialPending, adAvailable);
    if (times.doubleButton >= 0 && buttonDoubleReward)
        screen::ScaleIn(s, times.doubleButton, buttonDoubleReward->GetObject(), scaleDoubleReward, d);
    if (tutorialPending) {
        Activate(tutorial, true);
        if (CanvasGroup* overlay = overlayTutorial.Get()) {
            overlay->GetObject().SetActive(true);
            overlay->SetAlpha(0);
            s.Insert(times.overlay, WidgetTweens::Fade(*overlay, 1, 0.25f));
        }
        if (RectTransform* b = buttonDoubleRewardTutorial.Get()) {
            b->GetObject().SetActive(false);
            Ref<RectTransform> rb(b);
            Vec3 scale = scaleDoubleReward;
            s.InsertCallback(times.tutorialButton, [self, rb, scale] {
                // Tested when the callback fires, not when it is inserted: the player may have
                // answered the hint in between, and the button must not reappear.
                if (!rb || !self || self->tutorialDismissed) return;
                rb->GetObject().SetActive(true);
                rb->GetObject().GetTransform().SetLocalScale(Vec3(0));
                // The tutorial button was switched off in staging without its scale being
                // recorded, so it grows to the regular button's scale.
                Tweens::Scale(rb->GetObject(), scale, 0.25f);
            });
        }
        if (RectTransform* h = iconHand.Get()) {
            h->GetObject().SetActive(false);
            Ref<RectTransform> rh(h);
            s.InsertCallback(times.hand, [self, rh] {
                if (!rh || !self || self->tutorialDismissed) return;
                Object& o = rh->GetObject();
                o.SetActive(true);
                o.GetTransform().SetLocalScale(Vec3(0));
                Ref<RectTransform> r2 = rh;
                // The hand grows to full size, then swings between 1 and 0.75 without end. The
                // swing is a separate tween outside the sequence, so HideTutorial has to kill it.
                Tweens::Scale(o, 1.f, 0.25f).SetEase(Ease::Linear).OnComplete([r2] {
                    if (r2)
                        Tweens::Scale(r2->GetObject(), 0.75f, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
                });
            });
        }
    } else if (overlayTutorial) {
        overlayTutorial->GetObject().SetActive(false);
    }
    ShowExit(s, times.exit);
    // A callback does not lengthen a timeline, and the hand comes after the
    // last tween has ended: without this the sequence would finish first.
    float last = std::max(times.tutorialButton, times.hand);
    // If the hand is due at 3.0 s and the tweens end at 2.6 s, an interval of 0.4 s is appended
    // and the hand's callback still fires.
    if (tutorialPending && s.Duration() < last) s.AppendInterval(last - s.Duration());
}

// Reveals the exits that ExitChoice allows, from a remote setting and the connection state. An
// exit that is not chosen stays at zero scale; PlayAgain can still bring up the continue button
// later.
void ResultClassicController::ShowExit(Sequence& s, float t) {
    float d = animationDuration;
    screen::ExitButtons exit = screen::ExitChoice(RemoteVars::GetInt("result_change_scene_type", "scene_type"),
                                                  Quillory::Connected().Value(), false);
    if (exit.playAgain && buttonPlayAgain) screen::ScaleIn(s, t, buttonPlayAgain->GetObject(), scalePlayAgain, d);
    if (exit.proceed && buttonContinue) screen::ScaleIn(s, t, buttonContinue->GetObject(), scaleContinue, d);
}

// Each call pays the full gain, once from the timeline and again from an earned ad: a gain of 50
// gives 100 in total. The paid flag is tested at the moment of payment, so MarkRewardPaid also
// stops callbacks that are already scheduled.
void ResultClassicController::SpawnCoins() {
    if (rewardAlreadyPaid) return;
    screen::PayCoins(coinGain, screen::AbovePanel(rewardCoins.Get()));
}

void ResultClassicController::SpawnExperience() {
    if (rewardAlreadyPaid) return;
    screen::PayExperience(experienceGain, screen::AbovePanel(rewardExperience.Get()));
}

// Shrinks both versions of the button, since the reward may have been doubled through either one.
void ResultClassicController::HideDoubleReward() {
    if (buttonDoubleReward) buttonDoubleReward->GetObject().GetTransform().SetLocalScale(Vec3(0));
    if (buttonDoubleRewardTutorial) buttonDoubleRewardTutorial->GetObject().GetTransform().SetLocalScale(Vec3(0));
}

// Raising the flag covers the button and hand callbacks that have not fired yet; the rest removes
// what is already on screen. The hand's endless tween is killed because it would never finish by
// itself.
void ResultClassicController::HideTutorial() {
    tutorialDismissed = true;
    if (iconHand) Tweens::KillAll(iconHand->GetObject());
    if (overlayTutorial) overlayTutorial->GetObject().SetActive(false);
    if (buttonDoubleRewardTutorial) buttonDoubleRewardTutorial->GetObject().SetActive(false);
    if (iconHand) iconHand->GetObject().SetActive(false);
}

// Brings back the regular button after a tutorial ad that was not earned, so the player can try
// again through DoubleReward.
void ResultClassicController::ShowRewardButton() {
    if (buttonDoubleReward) buttonDoubleReward->GetObject().GetTransform().SetLocalScale(scaleDoubleReward);
}

// Doubles the reward through an ad. If the ad is not earned nothing changes: the button stays and
// the tutorial flag keeps its value.
void ResultClassicController::DoubleReward() {
    MobileController* shell = MobileController::Shell();
    if (!shell || rewardAlreadyPaid) return;
    Ref<ResultClassicController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            // The result arrives after the ad, when the screen may already be gone, so the
            // reference is tested before any member is used.
            if (!self || !earned) return;
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
            SecurePrefs::SetBool(FirstGacha, false);
            Save();
            self->SpawnCoins();
            self->SpawnExperience();
            self->HideDoubleReward();
        },
        "Game");
}

// The flag is cleared and saved before the ad starts, so the hint does not return on a later
// result screen whatever the ad's outcome. The hint is also taken down when there is no shell to
// show an ad.
void ResultClassicController::TutorialDoubleReward() {
    SecurePrefs::SetBool(FirstGacha, false);
    Save();
    MobileController* shell = MobileController::Shell();
    HideTutorial();
    if (!shell) return;
    Ref<ResultClassicController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            if (!self) return;
            if (!earned) {
                self->ShowRewardButton();
                return;
            }
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
            self->SpawnCoins();
            self->SpawnExperience();
            self->HideDoubleReward();
        },
        "Game");
}

// The leaving flag is tested here so that no ad starts once an exit is under way. LoadMenu tests
// it again, because another button may have left the match while the ad was up.
void ResultClassicController::Continue() {
    if (leaving) return;
    Ref<ResultClassicController> self(this);
    AdController::ShowInterstitialAd([self] {
        if (self) self->LoadMenu();
    });
}

void ResultClassicController::PlayAgain() {
    if (leaving) return;
    Ref<ResultClassicController> self(this);
    AdController::ShowRewardAd(std::function<void(bool)>([self](bool earned) {
        if (!self) return;
        if (earned) {
            self->ReloadGame();
            return;
        }
        // no ad: the way back to the menu must still be there
        if (self->buttonContinue) {
            // ShowExit may have left this button at zero scale, so it is both activated and grown.
            // If it is already at full size the tween changes nothing visible.
            Object& o = self->buttonContinue->GetObject();
            o.SetActive(true);
            Tweens::Scale(o, self->scaleContinue, self->animationDuration);
        }
    }));
}

// Trades an ad for a visit to the gacha. The request to open it and the saved flag are set before
// LoadMenu, since the match is left there. It goes to the menu directly, without the interstitial
// that Continue shows.
void ResultClassicController::FreeSpin() {
    MobileController* shell = MobileController::Shell();
    if (!shell || leaving) return;
    Ref<ResultClassicController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            if (!self || !earned) return;
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
            Navigation::OpenGachaOnReturn();
            SecurePrefs::SetBool(FirstGacha, false);
            Save();
            self->LoadMenu();
        },
        "Game");
}

// The tutorial's variant of FreeSpin: the same steps, but no ad is asked for, so it works without
// a shell.
void ResultClassicController::TutorialFreeSpin() {
    if (leaving) return;
    Navigation::OpenGachaOnReturn();
    SecurePrefs::SetBool(FirstGacha, false);
    Save();
    LoadMenu();
}

// The flag is raised before the hand-over, so a second press or a late ad callback returns early
// and does not pass on a list that has been given away.
void ResultClassicController::LoadMenu() {
    if (leaving) return;
    leaving = true;
    screen::LeaveMatch(std::move(instantiated), "ResultClassic", false);
}

// Leaves like LoadMenu, but the last argument asks for a new match instead of the menu. Both share
// the flag, so whichever runs first decides where the player goes.
void ResultClassicController::ReloadGame() {
    if (leaving) return;
    leaving = true;
    screen::LeaveMatch(std::move(instantiated), "ResultClassic", true);
}

} // namespace bm
