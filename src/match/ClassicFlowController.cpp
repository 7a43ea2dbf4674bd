/*
 * Drives a Classic match from set-up to the result screen. InitializeGame reads the remote
 * settings and stages the HUD; after that Update runs the clock, LateUpdate watches who is left,
 * and both report an end through EndGame. EndGame either halts the match for a single revive offer
 * or settles it with ranking, reward and saved records, then lets HandOver fill the result scene
 * that StageResult loaded early. The flags gameStarted, gameStopped and gameEnded steer all of
 * this: gameStopped is on while a revive offer is pending, and the offer's buttons do nothing
 * without it.
 */
#include "match/ClassicFlowController.h"

#include "arena/GameController.h"
#include "arena/map/LevelController.h"
#include "engine/core/Clock.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/app/UserData.h"
#include "foundation/kit/PopIn.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/util/Localization.h"
#include "match/MatchEvents.h"
#include "match/MatchRules.h"
#include "match/MatchStats.h"
#include "match/ResultClassicController.h"
#include "platform/DialogQueue.h"

namespace bm {

// A null clip is ignored, so callers can pass an unset clip. The source is made on first use under
// SceneManager::Kept() and shared by later calls; the Ref is tested each time, so a new one is
// made if it is empty.
void PlayEffect(AudioClip* clip) {
    if (!clip) return;
    static Ref<AudioSource> source;
    if (!source) {
        Object& o = Object::Create("MatchSounds", nullptr, &SceneManager::Kept());
        source = Ref<AudioSource>(o.Add<AudioSource>());
    }
    source->PlayOneShot(*clip);
}

void ClassicFlowController::Describe(Fields<ClassicFlowController>& f) {
    f.Inherit<RankedFlow>();
    f("sfxWin", &ClassicFlowController::sfxWin)("sfxLose", &ClassicFlowController::sfxLose);
    f("panelRevive", &ClassicFlowController::panelRevive)("canvasGroupPanelRevive",
                                                          &ClassicFlowController::canvasGroupPanelRevive);
    f("iconReviveCircle", &ClassicFlowController::iconReviveCircle);
    f("panelReviveWatchAds", &ClassicFlowController::panelReviveWatchAds)("panelReviveCoins",
                                                                          &ClassicFlowController::panelReviveCoins);
    f("textReviveCoinsAmount", &ClassicFlowController::textReviveCoinsAmount);
    f("reviveTimer", &ClassicFlowController::reviveTimer)("reviveByCoinsAmount",
                                                          &ClassicFlowController::reviveByCoinsAmount);
    f.Op("HideKillAnnouncement", &ClassicFlowController::HideKillAnnouncement);
    f.Op("OnReviveByAdsClicked", &ClassicFlowController::OnReviveByAdsClicked);
    f.Op("OnReviveByCoinClicked", &ClassicFlowController::OnReviveByCoinClicked);
    f.Op("OnReviveNoThanksClicked", &ClassicFlowController::OnReviveNoThanksClicked);
}

// Both hooks read the same remote value, so at most one is true: 1 spawns separately, 0 in a
// circle, and for other values both return false.
bool ClassicFlowController::SpawnSeparately() const { return RemoteVars::GetInt("player_spawn", "classic") == 1; }
bool ClassicFlowController::SpawnInCircle() const { return RemoteVars::GetInt("player_spawn", "classic") == 0; }

void ClassicFlowController::InitializeGame() {
    // Started at the outset so that the result scene loads beside the match and need not be waited
    // for at its end.
    StartRoutine(StageResult());
    // Only the value 1 turns the offer on; with any other, EndGame settles the match at the
    // human's first death.
    reviveEnabled = RemoteVars::GetInt("game_revive", "can_revive") == 1;
    totalPlayers = RemoteVars::GetInt("total_player_classic", "total_player");
    gameTimer = RemoteVars::GetFloat("game_time_classic", "time");
    StageHud();
    hud::Stage(panelRevive ? &panelRevive->GetObject() : nullptr, canvasGroupPanelRevive.Get());
    if (textReviveCoinsAmount) textReviveCoinsAmount->text = Grouped(reviveByCoinsAmount);
    StageRanking();
}

Routine ClassicFlowController::StageResult() {
    SceneManager::Load("ResultClassic", LoadMode::Additive);
    while (!ResultClassicController::Instance()) co_await Wait::NextFrame();
    // The scene's controller does not exist until the additive load is through, hence the wait
    // above. This call has no results yet; HandOver passes them to the longer overload.
    ResultClassicController::Instance()->InitializeUserInterface();
}

void ClassicFlowController::Update() {
    float dt = Time::Delta();
    hint.Update(gameStarted);
    if (!gameStarted) return;
    // TickClock comes before the gameStopped test, so the clock goes on during a revive offer
    // while no end can be triggered from here.
    if (!gameEnded && TickClock(dt) && !gameStopped) {
        // A human still standing at time-up has nothing to be revived from.
        Player* human = player.Get();
        EndGame(human && human->GetObject().ActiveSelf());
        return;
    }
    endWarning.Update(gameTimer, dt);
    // The offer depends on how long the match has run: with the default reviveTimer of 20, a death
    // after 12 seconds can still bring it, one after 25 cannot. Nothing sets isRevivable back to
    // true.
    if (!gameEnded && isRevivable) {
        reviveTimerCounter += dt;
        if (reviveTimerCounter >= reviveTimer) isRevivable = false;
    }
}

void ClassicFlowController::LateUpdate() {
    if (!allPlayers) return;
    std::vector<Ref<Player>>& all = *allPlayers;
    Player* human = player.Get();
    UpdateRivals();
    if (!gameEnded && !gameStopped && !all.empty()) {
        bool alive = human && human->GetObject().ActiveSelf();
        // One avatar left, or the human is out: with totalPlayers at 8, seven eliminated give 8 ==
        // 7 + 1. The value of alive goes on as bypassRevive, so a surviving winner is not offered
        // a revive.
        if (totalPlayers == EliminatedCount() + 1 || !alive) {
            EndGame(alive);
            return;
        }
    }
    if (gameStarted && human)
        for (auto& ref : all)
            if (Player* p = ref.Get(); p && p != human) p->SizeNameLike(*human);
}

// Resets the announcement's parts to invisible, fills in the texts and then builds one timed
// sequence that shows and hides them. Any part may be missing from the scene; it is then left out.
void ClassicFlowController::AnnounceKill(int count, const std::string& killedPlayerName) {
    PlayEffect(audioClipKill.Get());
    Image* back = killAnnouncementBackground.Get();
    if (back) {
        back->SetAlpha(0);
        back->GetObject().SetActive(false);
    }
    // count starts at 1, so a first kill reads killAnnouncements[0]. Zero, a negative count or one
    // past the list leaves the title empty, and an empty title is not sent to Localization.
    std::string title =
        count >= 1 && static_cast<size_t>(count) <= killAnnouncements.size() ? killAnnouncements[count - 1] : "";
    for (auto& t : killAnnouncementTextTitles)
        if (t) {
            t->GetTransform().SetLocalScale(Vec3(0));
            t->text = title.empty() ? title : vorn::Localization::Say(title);
        }
    Text* value = killAnnouncementTextValue.Get();
    if (value) {
        value->SetAlpha(0);
        value->GetObject().SetActive(false);
        // Player names are shown as typed, so markup inside one must not be interpreted.
        value->richText = false;
        value->text = vorn::Localization::Say("hud_you_eliminated", {{"name", killedPlayerName}});
    }
    // Has to happen before the next sequence is built: left running, the old one would shrink and
    // hide the same objects in the middle of the new announcement.
    if (Tween* running = sequence.Get(); running && running->IsPlaying()) running->Complete();

    // The tween holds a Ref and not the raw pointer, so if the graphic goes away during a fade the
    // getter yields 0 and the setter does nothing.
    auto fade = [](Graphic* g, float to, float seconds) -> Tween& {
        Ref<Graphic> r(g);
        return Tweens::To<float>([r] { return r ? r->Alpha() : 0.f; },
                                 [r](const float& a) {
                                     if (r) r->SetAlpha(a);
                                 },
                                 to, seconds);
    };
    auto activate = [](Component* c, bool on) {
        Ref<Object> o = c ? c->ObjectRef() : Ref<Object>();
        return [o, on] {
            if (o) o->SetActive(on);
        };
    };
    // Timeline in seconds: the background fades in from 0 to 0.25, titles swell to 1.2 by 0.375
    // and settle at 1 by 0.5, and the value fades in from 0.375 to 0.625. Everything holds until
    // 2.5; titles and value are gone by 2.625, the background by 2.875.
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    if (back) {
        s.InsertCallback(0, activate(back, true));
        s.Insert(0, fade(back, 1, 0.25f));
    }
    for (auto& t : killAnnouncementTextTitles) {
        if (!t) continue;
        s.InsertCallback(0.25f, activate(t.Get(), true));
        s.Insert(0.25f, Tweens::Scale(t->GetObject(), 1.2f, 0.125f));
        s.Insert(0.375f, Tweens::Scale(t->GetObject(), 1.f, 0.125f));
        s.Insert(2.5f, Tweens::Scale(t->GetObject(), 0.f, 0.125f).OnComplete(activate(t.Get(), false)));
    }
    if (value) {
        s.InsertCallback(0.375f, activate(value, true));
        s.Insert(0.375f, fade(value, 1, 0.25f));
        s.Insert(2.5f, fade(value, 0, 0.125f).OnComplete(activate(value, false)));
    }
    if (back) s.Insert(2.625f, fade(back, 0, 0.25f).OnComplete(activate(back, false)));
    // Kept so that the next kill can complete this announcement if it is still playing.
    sequence = Ref<Tween>(&s);
}

void ClassicFlowController::HideKillAnnouncement() {
    Ref<ClassicFlowController> self(this);
    // The controller is a parameter and not a capture because parameters are copied into the
    // coroutine's frame, while captures would die with the lambda object at the end of this
    // statement.
    StartRoutine([](Ref<ClassicFlowController> flow) -> Routine {
        co_await Wait::For(2);
        // The controller may have been destroyed during the two seconds.
        if (!flow) co_return;
        auto off = [](Component* c) {
            Ref<Object> o = c ? c->ObjectRef() : Ref<Object>();
            return [o] {
                if (o) o->SetActive(false);
            };
        };
        for (auto& t : flow->killAnnouncementTextTitles)
            if (t) Tweens::Scale(t->GetObject(), 0.f, 0.125f).OnComplete(off(t.Get()));
        auto fadeOut = [](Graphic* g, float seconds, float delay) {
            Ref<Graphic> r(g);
            Tweens::To<float>([r] { return r ? r->Alpha() : 0.f; },
                              [r](const float& a) {
                                  if (r) r->SetAlpha(a);
                              },
                              0, seconds)
                .SetDelay(delay)
                .OnComplete([r] {
                    if (r) r->GetObject().SetActive(false);
                });
        };
        if (flow->killAnnouncementTextValue) fadeOut(flow->killAnnouncementTextValue.Get(), 0.125f, 0);
        // The delay of 0.125 equals the length of the value's fade, so the background starts to go
        // when the text has gone.
        if (flow->killAnnouncementBackground) fadeOut(flow->killAnnouncementBackground.Get(), 0.25f, 0.125f);
    }(self));
}

// ---- the end -----------------------------------------------------------------

void ClassicFlowController::EndGame(bool bypassRevive) {
    // gameEnded makes the settlement below run once. gameStopped is not tested here: Update and
    // LateUpdate check it before they call, and the revive paths clear it first.
    if (!gameStarted || gameEnded || !allPlayers || allPlayers->empty() || !player) return;
    if (isRevivable && !bypassRevive && reviveEnabled) {
        PlayEffect(sfxLose.Get());
        // Cleared now, so a second death settles the match. gameStopped then keeps LateUpdate from
        // ending it on the next frame, since the human is still down.
        isRevivable = false;
        gameStopped = true;
        if (panelReviveWatchAds) {
            MobileController* shell = MobileController::Shell();
            // The advertisement choice appears only if a rewarded ad is ready at this moment;
            // without a shell it stays hidden.
            panelReviveWatchAds->GetObject().SetActive(shell && shell->IsRewardedAdAvailable());
        }
        StartRoutine(ReviveOffer());
        return;
    }

    Player& human = *player;
    KeepNoticesForTheGiftBox();
    ReportPlay(human);

    std::vector<Ref<Player>> finalRanking = FinalRanking();
    std::optional<size_t> p = HumanPlace(finalRanking);
    // The place counts from 1 and is 0 when the human is not in the ranking: index 0 becomes place
    // 1.
    int place = p ? static_cast<int>(*p) + 1 : 0;
    MatchEvents::Finished().Raise({GameMode::Classic, p, gameTimer, human});

    match::Reward reward = match::PlaceReward(p);
    // Applied before the reward is used, because the coin balance, HandOver and LogEnd all read
    // this same object below.
    MatchStats::ApplyBuff(reward);

    bool alive = human.GetObject().ActiveSelf();
    bool win = Won(alive, p);
    MatchStats::RecordClassicResult(win, human.FollowersCount(), true);

    for (auto& ref : *allPlayers)
        if (Player* a = ref.Get()) a->DisableAllFunctionality();
    // Set before the event is raised, so listeners find the match ended and an EndGame call from
    // one of them returns at the guard.
    gameEnded = true;
    OnGameEndedEvent.Raise(place);

    // The coins go in before SaveProgress, so that the save comes after the reward.
    SecurePrefs::AddLong("tk_coin", reward.coins);
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();

    float wait = endDelay;
    // Set when a revive offer was declined or found no free circle. The lose sound was played when
    // the offer began and ReviveOffer waited out endDelay, so neither is repeated.
    if (bypassEndSoundAndDelay) {
        wait = 0;
    } else {
        PlayEffect(win ? sfxWin.Get() : sfxLose.Get());
    }
    StartRoutine(HandOver(wait, reward.experience, reward.coins));
    LogEnd(reward.coins, place, human, win);
}

Routine ClassicFlowController::HandOver(float wait, int experience, int coins) {
    co_await AfterEnd(wait);
    MatchStats::DimMusic();
    // The screen gets its figures before the HUD goes and it is shown. If the result scene has no
    // controller, the HUD stays up.
    if (ResultClassicController* result = ResultClassicController::Instance()) {
        result->InitializeUserInterface(experience, coins, ranking.sorted, allInstantiatedObject,
                                        shouldShowRewardedAds);
        HideHud();
        result->ShowUserInterface();
    }
}

// Waits endDelay, opens the panel, then counts down five seconds. A click in that time ends the
// loop through isWindowReviveClicked; running out counts as a refusal.
Routine ClassicFlowController::ReviveOffer() {
    co_await Wait::For(endDelay);
    if (panelRevive) {
        Object& panel = panelRevive->GetObject();
        panel.SetActive(true);
        Tweens::Scale(panel, 1.f, 0.25f).SetEase(Ease::OutBack);
    }
    if (CanvasGroup* g = canvasGroupPanelRevive.Get()) {
        Ref<CanvasGroup> r(g);
        bool faded = false;
        Tweens::To<float>([r] { return r ? r->alpha : 0.f; },
                          [r](const float& a) {
                              if (r) r->alpha = a;
                          },
                          1, 0.25f)
            .SetTarget(g)
            .OnComplete([&faded] { faded = true; });
        while (!faded) co_await Wait::NextFrame();
    }
    // Counted from the end of the fade, so the opening takes nothing off the five seconds. The
    // circle shows the share left: 2.5 seconds give a fill of 0.5.
    float left = 5;
    while (left > 0 && !isWindowReviveClicked) {
        left = std::max(0.f, left - Time::Delta());
        if (iconReviveCircle) iconReviveCircle->fillAmount = left / 5;
        co_await Wait::NextFrame();
    }
    if (!isWindowReviveClicked) OnReviveNoThanksClicked();
}

// Shrinks and fades the panel, then calls the continuation after the fade. Without a canvas group
// there is no fade to wait for, so it runs at once, before this method returns.
void ClassicFlowController::CloseRevive(std::function<void()> then) {
    Object* panel = panelRevive ? &panelRevive->GetObject() : nullptr;
    CanvasGroup* g = canvasGroupPanelRevive.Get();
    if (panel) {
        // Stops the opening animation first; otherwise two tweens would drive the same scale in
        // opposite directions.
        Tweens::KillAll(*panel);
        Tweens::Scale(*panel, 0.f, 0.25f).SetEase(Ease::InBack);
    }
    if (!g) {
        then();
        return;
    }
    Tweens::KillAll(*g);
    Ref<CanvasGroup> r(g);
    Tweens::To<float>([r] { return r ? r->alpha : 0.f; },
                      [r](const float& a) {
                          if (r) r->alpha = a;
                      },
                      0, 0.25f)
        .SetTarget(this)
        .OnComplete(std::move(then));
}

// Grants the revive as soon as the panel has closed. No ad is started here: shouldShowRewardedAds
// is handed to the result screen by HandOver. Input stays off until the close is done.
void ClassicFlowController::OnReviveByAdsClicked() {
    if (isWindowReviveClicked || !gameStopped) return;
    isWindowReviveClicked = true;
    MobileController* shell = MobileController::Shell();
    if (shell) shell->DisableInput();
    shouldShowRewardedAds = true;
    CloseRevive([this] {
        if (MobileController* s = MobileController::Shell()) s->EnableInput();
        Revive();
    });
}

void ClassicFlowController::OnReviveByCoinClicked() {
    if (isWindowReviveClicked || !gameStopped) return;
    // Checked before the clicked flag is set, so a player short of coins gets the alert and can
    // still choose another button while the countdown runs on.
    if (UserData::Coins() < reviveByCoinsAmount) {
        DialogQueue::ShowAlert(vorn::Localization::Say("dialog_oops"), vorn::Localization::Say("dialog_no_coins"),
                               {vorn::Localization::Say("dialog_ok")}, {});
        return;
    }
    isWindowReviveClicked = true;
    MobileController* shell = MobileController::Shell();
    if (shell) shell->DisableInput();
    UserData::AddCoins(-reviveByCoinsAmount);
    CloseRevive([this] {
        if (MobileController* s = MobileController::Shell()) s->EnableInput();
        Revive();
    });
}

// Also called by ReviveOffer when the countdown runs out. gameStopped is cleared before EndGame,
// and the argument true keeps a further offer out.
void ClassicFlowController::OnReviveNoThanksClicked() {
    if (isWindowReviveClicked || !gameStopped) return;
    isWindowReviveClicked = true;
    MobileController* shell = MobileController::Shell();
    if (shell) shell->DisableInput();
    CloseRevive([this] {
        if (MobileController* s = MobileController::Shell()) s->EnableInput();
        bypassEndSoundAndDelay = true;
        gameStopped = false;
        EndGame(true);
    });
}

// Puts the human into the first spawn circle, in list order, that holds no collider on the Player
// layer. If there is none, or no level or human, the match is settled.
void ClassicFlowController::Revive() {
    LevelController* level = LevelController::Instance();
    Player* human = player.Get();
    if (level && human) {
        uint32_t mask = Layers::Mask({"Player"});
        // The loop asks only whether the hit count is above zero; max keeps the buffer from being
        // empty when totalPlayers is 0.
        std::vector<Ref<Collider>> buffer(static_cast<size_t>(std::max(1, totalPlayers)));
        for (auto& spawn : level->playersSpawnerPosition) {
            if (Physics::OverlapSphere(spawn.center, spawn.radius, std::span<Ref<Collider>>(buffer), mask) > 0)
                continue;
            human->Revive(spawn.center);
            // Cleared after the human has been revived, because LateUpdate ends the match for a
            // human who is down once this flag is off.
            gameStopped = false;
            return;
        }
    }
    // No free circle: the match ends here, without a further offer.
    gameStopped = false;
    bypassEndSoundAndDelay = true;
    EndGame(true);
}

} // namespace bm
