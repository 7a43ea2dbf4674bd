/*
 * Runs the daily challenge screen from its opening animation to the payout of the gift. Start
 * launches Opening, which notes the authored positions and scales, hides the panels and hands over
 * to UpdateUI, which rebuilds the screen from the day's status. From there the buttons lead to a
 * rewarded ad, to OpenNow with its stored prize and reward animation, or through Back to the menu
 * or the loading screen. The flag isOpeningGiftbox holds off redraws while a gift is shown, and
 * leaving turns most actions away once the screen is closing.
 */
#include "meta/daily/DailyChallengeController.h"

#include "arena/catalogues/Cosmetics.h"
#include "arena/missions/MissionSet.h"
#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/app/UserData.h"
#include "foundation/core/Extensions.h"
#include "foundation/kit/CurrencyEffectController.h"
#include "foundation/kit/Panels.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/media/AudioManager.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/util/Localization.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/preview/AvatarView.h"

namespace bm {

namespace {
using H = HolidayEventController;

void Save() {
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

// Stays silent when the clip is unset or no audio manager exists.
void Sound(const Ref<AudioClip>& clip) {
    if (AudioClip* c = clip.Get())
        if (AudioManager* audio = AudioManager::Existing()) audio->Play(*c);
}

void SetOn(const Ref<RectTransform>& r, bool on) {
    if (r) r->GetObject().SetActive(on);
}
} // namespace

void DailyChallengeController::Describe(Fields<DailyChallengeController>& f) {
    using C = DailyChallengeController;
    f.Inherit<Component>();
    f("sfxGiftbox", &C::sfxGiftbox)("sfxConfetti", &C::sfxConfetti)("overlay", &C::overlay);
    f("particleGiftbox", &C::particleGiftbox)("particleConfetti", &C::particleConfetti);
    f("buttonBack", &C::buttonBack)("canvasGroupButtonBack", &C::canvasGroupButtonBack);
    f("panelCoins", &C::panelCoins)("canvasGroupPanelCoins", &C::canvasGroupPanelCoins);
    f("panelBubble", &C::panelBubble)("canvasGroupBubble", &C::canvasGroupBubble);
    f("panelGiftbox", &C::panelGiftbox)("canvasGroupPanelGiftbox", &C::canvasGroupPanelGiftbox);
    f("panelCoinReward", &C::panelCoinReward)("canvasGroupCoinReward", &C::canvasGroupCoinReward);
    f("panelCoinRewardAmount", &C::panelCoinRewardAmount)("canvasGroupCoinRewardAmount",
                                                          &C::canvasGroupCoinRewardAmount);
    f("panelTimer", &C::panelTimer)("canvasGroupTimer", &C::canvasGroupTimer);
    f("panelButtonSkipAndPlay", &C::panelButtonSkipAndPlay)("canvasGroupSkilAndPlay", &C::canvasGroupSkilAndPlay);
    f("panelButtonOpenNow", &C::panelButtonOpenNow)("canvasGroupOpenNow", &C::canvasGroupOpenNow);
    f("panelButtonRefreshMission", &C::panelButtonRefreshMission);
    f("canvasGroupRefreshMission", &C::canvasGroupRefreshMission);
    f("panelButtonOkay", &C::panelButtonOkay)("canvasGroupOkay", &C::canvasGroupOkay);
    f("textYouGotCoin", &C::textYouGotCoin)("textYouGotSkin", &C::textYouGotSkin);
    f("textNextChallengeIn", &C::textNextChallengeIn)("textExpiredIn", &C::textExpiredIn);
    f("iconGiftboxTop", &C::iconGiftboxTop)("particleGiftboxSpawnpos", &C::particleGiftboxSpawnpos);
    f("coinSpawnPos", &C::coinSpawnPos)("textCoinRewardAmount", &C::textCoinRewardAmount);
    f("textTimer", &C::textTimer)("textMission", &C::textMission)("textStatus", &C::textStatus);
    f("coinsValue", &C::coinsValue)("imageLightSpot", &C::imageLightSpot);
    f("canvasGroupLightCircle", &C::canvasGroupLightCircle)("sliderPercentage", &C::sliderPercentage);
    f("preview", &C::preview);
    f("giftboxYPosOffset", &C::giftboxYPosOffset);
    f("prizepool", &C::prizepool)("chanceToGetSkins", &C::chanceToGetSkins);
    f.Op("Back", &C::Back).Op("SkipMission", &C::SkipMission).Op("PlayNow", &C::PlayNow);
    f.Op("OpenNow", &C::OpenNow).Op("RefreshMission", &C::RefreshMission).Op("Okay", &C::Okay);
}

// The text's own RectTransform becomes the piece's rect, and the canvas group stays empty. An
// unset text gives an empty rect, which HideUIAndAnimateGiftbox tests before use.
reward::Piece DailyChallengeController::T(const Ref<Text>& t) const {
    return {t ? Ref<RectTransform>(t->GetObject().Get<RectTransform>()) : Ref<RectTransform>(), {}, t};
}

// Everything that UpdateUI resets, in its order.
std::vector<reward::Piece> DailyChallengeController::Panels() const {
    // Opening and UpdateUI reset this list and Back shrinks it, so a new status panel belongs here
    // too. The back button and the coin panel are left out because they stay up while UpdateUI
    // redraws the rest.
    return {P(panelBubble, canvasGroupBubble),
            T(textYouGotCoin),
            T(textYouGotSkin),
            P(panelGiftbox, canvasGroupPanelGiftbox),
            P(panelCoinReward, canvasGroupCoinReward),
            P(panelCoinRewardAmount, canvasGroupCoinRewardAmount),
            T(textNextChallengeIn),
            T(textExpiredIn),
            P(panelTimer, canvasGroupTimer),
            P(panelButtonSkipAndPlay, canvasGroupSkilAndPlay),
            P(panelButtonOpenNow, canvasGroupOpenNow),
            P(panelButtonRefreshMission, canvasGroupRefreshMission),
            P(panelButtonOkay, canvasGroupOkay)};
}

void DailyChallengeController::Start() {
    screen::PressOnBackKey(*this, buttonBack);
    StartRoutine(Opening());
}

Routine DailyChallengeController::Opening() {
    // The token is kept so that OnDestroy can end the subscription.
    resetToken = H::Instance().onResetMissionSet.Subscribe(this, [this] { OnDaysReset(); });
    // Input stays blocked until the end of this routine, so no button acts on panels that UpdateUI
    // has not set up yet.
    screen::BlockInput();
    if (panelGiftbox) originalGiftboxScale = panelGiftbox->GetObject().GetTransform().LocalScale();
    // The lid position and the particle scales must be read before any animation changes them:
    // UpdateUI and the gift animations restore from these values.
    if (iconGiftboxTop) originalGiftboxPos = iconGiftboxTop->anchoredPosition;
    if (particleGiftbox) originalParticleGiftboxScale = particleGiftbox->GetObject().GetTransform().LocalScale();
    if (particleConfetti) originalParticleConfettiScale = particleConfetti->GetObject().GetTransform().LocalScale();
    if (CanvasGroup* o = overlay.Get()) o->alpha = 0;
    P(buttonBack, canvasGroupButtonBack).Reset();
    P(panelCoins, canvasGroupPanelCoins).Reset();
    for (const reward::Piece& p : Panels()) p.Reset();
    if (Image* spot = imageLightSpot.Get()) spot->SetFillAmount(0);
    if (CanvasGroup* c = canvasGroupLightCircle.Get()) c->alpha = 0;
    if (AvatarView* p = preview.Get()) p->Stage();
    ShowPreview(false);
    SetOn(particleGiftbox, false);
    SetOn(particleConfetti, false);

    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    // The finished sequence has to stay alive, because Back reads its duration and plays it
    // backwards.
    s.SetAutoKill(false);
    if (CanvasGroup* o = overlay.Get()) s.Insert(0, WidgetTweens::Fade(*o, 1, 0.25f));
    s.Insert(0.25f, P(buttonBack, canvasGroupButtonBack).Show());
    s.Insert(0.3f, P(panelCoins, canvasGroupPanelCoins).Show());
    if (Image* spot = imageLightSpot.Get()) s.Insert(0.35f, WidgetTweens::Fill(*spot, 1, 0.25f));
    if (CanvasGroup* c = canvasGroupLightCircle.Get()) s.Insert(0.35f, WidgetTweens::Fade(*c, 1, 0.25f));
    animationSequence = Ref<Tween>(&s);
    // The light tweens start at 0.35 s and last 0.25 s, so they end at 0.6 s; only then do the
    // day's panels appear.
    co_await Wait::For(0.6f);
    UpdateUI();
    screen::UnblockInput();
}

// Redraws from a blank state, so it can follow any earlier one: effects and preview go off, every
// panel is reset, and then just the panels for the current status are shown.
void DailyChallengeController::UpdateUI() {
    SetOn(particleConfetti, false);
    SetOn(particleGiftbox, false);
    ShowPreview(false);
    if (iconGiftboxTop) {
        // A tween still moving the lid would overwrite the restored position, so it is killed
        // first. After an opened gift the lid stands giftboxYPosOffset away from its place.
        Tweens::KillAll(iconGiftboxTop->GetObject());
        iconGiftboxTop->SetAnchoredPosition(originalGiftboxPos);
    }
    std::vector<reward::Piece> panels = Panels();
    for (const reward::Piece& p : panels) p.Reset();
    if (panelBubble) panelBubble->GetObject().GetTransform().SetLocalScale(Vec3(0.5f));
    P(panelBubble, canvasGroupBubble).Show();

    H& daily = H::Instance();
    Mission::Data* today = daily.GetCurrentMission();
    MissionSet* set = MissionSet::Current();
    if (textMission)
        textMission->text = set ? set->ToString(daily.CurrentObjective()).value_or(std::string()) : std::string();
    if (Slider* bar = sliderPercentage.Get()) {
        // The bar starts again from zero and grows to value over target; the test of target rules
        // out a division by zero.
        bar->SetValue(0, false);
        if (today && today->target > 0) WidgetTweens::Value(*bar, today->value / today->target, 0.25f);
    }
    P(panelGiftbox, canvasGroupPanelGiftbox).Show();
    P(panelTimer, canvasGroupTimer).Show();
    // Running offers skip or play, Completed offers the gift, and Redeemed offers a new objective.
    // Any other status leaves the bubble, gift box and timer up without an action button, and
    // textStatus unchanged.
    switch (H::MissionStatus()) {
    case H::Running:
        if (textStatus)
            textStatus->text = today ? Extensions::Format(today->value) + "/" + Extensions::Format(today->target) : "";
        T(textExpiredIn).Show();
        P(panelButtonSkipAndPlay, canvasGroupSkilAndPlay).Show();
        break;
    case H::Completed:
        if (textStatus) textStatus->text = vorn::Localization::Say("daily_completed");
        T(textNextChallengeIn).Show();
        P(panelButtonOpenNow, canvasGroupOpenNow).Show();
        break;
    case H::Redeemed:
        if (textStatus) textStatus->text = vorn::Localization::Say("daily_completed");
        T(textNextChallengeIn).Show();
        P(panelButtonRefreshMission, canvasGroupRefreshMission).Show();
        break;
    default:
        break;
    }
}

void DailyChallengeController::Update() {
    if (HolidayEventController* daily = H::Existing(); daily && textTimer)
        textTimer->text = daily->NextResetDurationString();
    if (coinsValue) coinsValue->text = Grouped(UserData::Coins());
}

void DailyChallengeController::OnDaysReset() {
    // A gift that is ready but unopened, or a reward on display, is not wiped when the day turns.
    // Okay calls UpdateUI itself, so a new day that came during the opening shows up then.
    if (H::MissionStatus() == H::Completed || isOpeningGiftbox) return;
    UpdateUI();
}

void DailyChallengeController::SkipMission() {
    AfterWatchedAd("SkipDaily", [](DailyChallengeController& screen) {
        // The mission must be completed first, since OpenNow returns at once unless the status is
        // Completed.
        H::Instance().CompleteCurrentMission();
        screen.OpenNow();
    });
}

void DailyChallengeController::RefreshMission() {
    AfterWatchedAd("RefreshDaily", [](DailyChallengeController& screen) {
        // The mission changes before the redraw, so text, bar and buttons are read from the new
        // state.
        H::Instance().SkipCurrentMission();
        screen.UpdateUI();
    });
}

void DailyChallengeController::AfterWatchedAd(const std::string& source,
                                              std::function<void(DailyChallengeController&)> then) {
    MobileController* shell = MobileController::Shell();
    if (!shell || leaving) return;
    // The ad's callback can run after this method has returned, so it holds a Ref that it can test
    // instead of a bare this, and it takes ownership of the action.
    Ref<DailyChallengeController> self(this);
    shell->ShowRewardedAd(
        [self, then = std::move(then)](bool earned) {
            // The screen may have closed while the ad ran: then the day stays as it was.
            if (!self || self->leaving || !earned) return;
            then(*self.Get());
        },
        source);
}

void DailyChallengeController::PlayNow() {
    if (leaving) return;
    MissionSet* set = MissionSet::Current();
    // A mission whose mode is NULL_ asks for no particular mode, so the stored game mode is left
    // alone.
    if (Mission* m = set ? set->GetMission(H::Instance().CurrentObjective()) : nullptr;
        m && m->targetGameMode != GameMode::NULL_) {
        SecurePrefs::SetInt("user_game_mode", static_cast<int>(m->targetGameMode));
        Save();
    }
    // Must be set before Back, which copies the flag for its closing callback.
    buttonPlayClicked = true;
    Back();
}

std::string DailyChallengeController::PickCostume(float roll, float chance, const std::vector<std::string>& unowned,
                                                  int pick) {
    // A roll equal to the chance still wins, and the empty test also keeps the modulo below from
    // dividing by zero. With roll 0.004, chance 0.01, three unowned ids and pick 4, the index is 4
    // % 3 = 1, the second id.
    if (roll > chance || unowned.empty()) return {};
    return unowned[static_cast<size_t>(pick) % unowned.size()];
}

void DailyChallengeController::OpenNow() {
    if (H::MissionStatus() != H::Completed || leaving) return;
    // Stays set until Okay, so OnDaysReset cannot redraw over the reward. The input block below
    // ends earlier, when the reward sequence completes.
    isOpeningGiftbox = true;
    screen::BlockInput();
    // The prize is drawn first and stored in the same save as the opened
    // status, so a game closed while the box opens keeps what it gave; the
    // animation only shows it.
    Random& random = Random::Shared();
    float roll = random.Range(0.f, 1.f);
    std::string costume;
    // The costumes are searched only on a winning roll. If every coin costume is owned, the list
    // is empty, PickCostume returns an empty id and the prize pool pays instead.
    if (roll <= chanceToGetSkins) {
        std::vector<std::string> unowned;
        for (const auto& c : Cosmetics::GetAllCosmetics())
            if (c->unlockType == CosmeticsBase::UnlockedType::Coin && !c->isUnlocked()) unowned.push_back(c->id);
        costume = PickCostume(roll, chanceToGetSkins, unowned, random.Range(0, static_cast<int>(unowned.size())));
    }
    int amount = 0;
    if (costume.empty())
        amount = prizepool.empty() ? 0 : prizepool[random.Range(0, static_cast<int>(prizepool.size()))];
    // The counter keeps the coins back until their icons fly in.
    PanelCoin* counter = costume.empty() ? PanelCoin::Instance() : nullptr;
    // Raised before CoinsChanged fires below, so the counter already has the amount to hold back
    // when the new balance is announced.
    if (counter && amount > 0) counter->valueToBeAdded += amount;
    // Stores either the costume or the coins, never both. The lambda refers to locals of this
    // method, so it must run before OpenNow returns.
    H::Instance().RedeemPrize([&] {
        if (!costume.empty())
            SecurePrefs::SetBool("user_cosmetic_" + costume, true);
        else if (amount > 0)
            SecurePrefs::AddLong("coins", amount);
    });
    if (costume.empty() && amount > 0) UserData::CoinsChanged().Raise(UserData::Coins());

    // The reward sequence starts together with the gift box sequence; this delay places its first
    // step after the box has gone.
    float delay = HideUIAndAnimateGiftbox();
    if (!costume.empty()) {
        ShowSkinReward(costume, delay);
        if (Tracker* tracker = Tracker::Existing())
            tracker->Log("player.getCosmetic",
                         {Tracker::PayloadBasic(), AppController::PayloadCosmetic(costume, "daily_challenge")});
        return;
    }
    ShowCoinReward(amount, delay);
}

void DailyChallengeController::Okay() {
    // From here on a new day may redraw the screen again.
    isOpeningGiftbox = false;
    UpdateUI();
}

// Timeline in seconds: the visible panels shrink from 0 to 0.25, the lid moves from 0.25 to 0.75,
// sound and particles start at 0.75, and box and particles shrink from 1.25 to 1.5. The result is
// that end time, so a change to the last step must change it too.
float DailyChallengeController::HideUIAndAnimateGiftbox() {
    if (particleGiftbox && particleGiftboxSpawnpos) {
        particleGiftbox->SetAnchoredPosition(particleGiftboxSpawnpos->anchoredPosition);
        // An earlier opening on this screen shrank the particles to zero, so without this they
        // would stay invisible the next time.
        particleGiftbox->GetObject().GetTransform().SetLocalScale(originalParticleGiftboxScale);
        SetOn(particleGiftbox, false);
    }
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    // Panels of the other statuses are inactive and get no tween.
    for (const Ref<RectTransform>& r : {panelBubble, T(textExpiredIn).rect, T(textNextChallengeIn).rect, panelTimer,
                                        panelButtonSkipAndPlay, panelButtonOpenNow, panelButtonRefreshMission})
        if (r && r->GetObject().ActiveSelf())
            s.Insert(0, Tweens::Scale(r->GetObject(), 0.f, 0.25f).SetEase(Ease::InBack));
    if (RectTransform* lid = iconGiftboxTop.Get())
        s.Insert(0.25f, WidgetTweens::AnchorPos(*lid, originalGiftboxPos + Vec2(0, giftboxYPosOffset), 0.5f));
    Ref<DailyChallengeController> self(this);
    s.InsertCallback(0.75f, [self] {
        if (!self) return;
        Sound(self->sfxGiftbox);
        SetOn(self->particleGiftbox, true);
    });
    if (panelGiftbox) s.Insert(1.25f, Tweens::Scale(panelGiftbox->GetObject(), 0.f, 0.25f).SetEase(Ease::InBack));
    if (particleGiftbox) s.Insert(1.25f, Tweens::Scale(particleGiftbox->GetObject(), 0.f, 0.25f).SetEase(Ease::InBack));
    return 1.5f;
}

// Both kinds of prize put the confetti where the coin reward panel sits, even when that panel is
// not shown.
void DailyChallengeController::PlaceConfetti() {
    if (!particleConfetti || !panelCoinReward) return;
    particleConfetti->SetAnchoredPosition(panelCoinReward->anchoredPosition);
    particleConfetti->GetObject().GetTransform().SetLocalScale(originalParticleConfettiScale);
}

void DailyChallengeController::ShowSkinReward(const std::string& id, float delay) {
    PlaceConfetti();
    ShowPreview(false);
    Ref<DailyChallengeController> self(this);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    // With the usual delay of 1.5 s the text comes at 1.5, the avatars, sound and confetti at 1.6,
    // and the Okay button at 1.65.
    s.Insert(delay, T(textYouGotSkin).Show());
    s.InsertCallback(delay + 0.1f, [self, id] {
        if (!self) return;
        self->ShowPreview(true);
        self->UpdatePlayerMesh(id);
        self->AnimatePlayers();
        Sound(self->sfxConfetti);
        SetOn(self->particleConfetti, true);
    });
    s.Insert(delay + 0.15f, P(panelButtonOkay, canvasGroupOkay).Show());
    // Lifts the block set in OpenNow; without it the Okay button could not be pressed.
    s.OnComplete([] { screen::UnblockInput(); });
}

void DailyChallengeController::ShowPreview(bool on) const {
    if (AvatarView* p = preview.Get()) p->GetObject().SetActive(on);
}

void DailyChallengeController::UpdatePlayerMesh(const std::string& id) {
    AvatarView* p = preview.Get();
    // An id of another cosmetic type leaves the avatars dressed as they are.
    if (!p || Cosmetics::GetType(id) != Cosmetics::CosmeticType::Cosmetics) return;
    p->Dress(id, Cosmetics::FaceOrDefault(SecurePrefs::ReadString("user_equipped_face")),
             Cosmetics::CircleOrDefault(SecurePrefs::ReadString("user_equipped_circle")));
}

void DailyChallengeController::AnimatePlayers() {
    AvatarView* p = preview.Get();
    if (!p) return;
    p->Hop();
    // Starting at zero makes the ring grow visibly even if it already had its full radius.
    p->SetRingRadius(0);
    p->TweenRing(p->AuthoredRingRadius(), 0.25f);
}

void DailyChallengeController::ShowCoinReward(int amount, float delay) {
    PlaceConfetti();
    if (textCoinRewardAmount) textCoinRewardAmount->text = Grouped(amount);
    Ref<DailyChallengeController> self(this);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    s.Insert(delay, T(textYouGotCoin).Show());
    s.Insert(delay + 0.1f, P(panelCoinReward, canvasGroupCoinReward).Show());
    s.InsertCallback(delay + 0.1f, [self, amount] {
        if (!self) return;
        // The coins were stored when the box opened; here they only fly in.
        PanelCoin* counter = PanelCoin::Instance();
        CurrencyEffectController* flyIn = CurrencyEffectController::Existing();
        // Without the fly-in effect, or with nothing won, no icons will bring the held-back coins
        // to the counter, so the amount is cleared there instead. An unset coinSpawnPos lets the
        // icons start at the zero point.
        if (flyIn && counter && amount > 0)
            flyIn->SpawnCoins(amount, self->coinSpawnPos ? self->coinSpawnPos->ScreenPosition() : Vec2(0), counter,
                              Color(1, 1, 1, 1));
        else if (counter)
            counter->valueToBeAdded = 0;
        Sound(self->sfxConfetti);
        SetOn(self->particleConfetti, true);
    });
    s.Insert(delay + 0.2f, P(panelCoinRewardAmount, canvasGroupCoinRewardAmount).Show());
    s.Insert(delay + 0.25f, P(panelButtonOkay, canvasGroupOkay).Show());
    s.OnComplete([] { screen::UnblockInput(); });
}

void DailyChallengeController::Back() {
    // A second press during the closing animation would otherwise start another unload and another
    // navigation.
    if (leaving) return;
    leaving = true;
    screen::BlockInput();
    float d = 0.6f;
    if (Tween* s = animationSequence.Get()) {
        // The wait before unloading takes the length of the opening sequence, which gives its
        // rewind time to play; 0.6 s serves when there is no sequence.
        d = s->Duration();
        s->SmoothRewind();
    }
    if (AvatarView* p = preview.Get()) {
        p->ShrinkAvatars();
        if (p->RingRadius() > 0) p->TweenRing(0, 0.25f);
    }
    for (const reward::Piece& p : Panels()) p.Shrink();
    bool play = buttonPlayClicked;
    // A tween that changes nothing serves as a timer. Its callback captures only the copied flag,
    // not the screen, because it unloads the scene the screen lives in and must still choose where
    // to go afterwards.
    Tweens::To<float>([] { return 0.f; }, [](const float&) {}, 1.f, d).OnComplete([play] {
        screen::UnblockInput();
        if (SceneManager::IsLoaded("DailyChallenge")) SceneManager::Unload("DailyChallenge");
        if (play)
            Navigation::ToLoading();
        else
            Navigation::ShowMenu();
    });
}

void DailyChallengeController::OnDestroy() {
    // Auto-kill is off for this sequence, so it has to be ended by hand. The unsubscribe below
    // keeps a later day change from calling into a destroyed screen.
    if (Tween* s = animationSequence.Get()) s->Kill();
    if (HolidayEventController* daily = H::Existing()) daily->onResetMissionSet.Unsubscribe(resetToken);
}

} // namespace bm
