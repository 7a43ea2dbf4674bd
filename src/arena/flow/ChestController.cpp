/*
 * Runs the gift box from loading its scene over the match to giving control back. LoadAndShow
 * starts a routine that waits for the screen and passes it the callback; a coin or an ad then
 * leads to OpenChest, whose timeline pays the prize and ends in Close. Close plays the way out,
 * hands back and unloads the scene. The busy flag keeps openings and closings from overlapping,
 * and HandBack, shared by Close and OnDestroy, gives the callback away once.
 */
#include "arena/flow/ChestController.h"

#include "arena/GameController.h"
#include "arena/props/Confetti.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/UserData.h"
#include "foundation/core/Spawner.h"
#include "foundation/media/AudioManager.h"
#include "foundation/shell/MobileController.h"
#include "foundation/util/Localization.h"
#include "platform/DialogQueue.h"
#include "rewards/NoticeLane.h"

namespace bm {

namespace {

void SetBlocker(bool on) {
    if (MobileController* shell = MobileController::Shell()) on ? shell->DisableInput() : shell->EnableInput();
}

// Runs on the game controller, because the chest's own object does not exist until its scene has
// come up.
Routine WaitForScreen(std::function<void()> done) {
    SceneManager::Load(ChestController::SceneName, LoadMode::Additive);
    // A screen that never comes up must not hold the match's end for good.
    for (int frames = 0; !ChestController::Instance(); frames++) {
        // About ten seconds at 60 frames a second; after that the match goes on without the box.
        if (frames > 600) {
            done();
            co_return;
        }
        co_await Wait::NextFrame();
    }
    ChestController::Instance()->InitializeAndShow(std::move(done));
}

} // namespace

void ChestController::LoadAndShow(std::function<void()> done) {
    GameController* game = GameController::Instance();
    // Without a game controller there is nothing to run the waiting routine on, so the caller
    // carries on at once, as it does when the scene cannot be loaded.
    if (!game || !SceneManager::CanLoad(SceneName)) {
        if (done) done();
        return;
    }
    game->StartRoutine(WaitForScreen(std::move(done)));
}

// An index outside the pool is clamped: with the default six prizes, -1 gives 30 and 9 gives the
// last 5. The empty pool leaves first, since clamp needs an upper bound that is not below the
// lower one.
int ChestController::PrizeAt(int index) const {
    if (prizepool.empty()) return 0;
    return prizepool[std::clamp(index, 0, static_cast<int>(prizepool.size()) - 1)];
}

void ChestController::ShowCoins() {
    if (Text* t = textCoins.Get()) t->text = FormatGrouped(static_cast<double>(UserData::Coins()));
}

// Puts the screen into its hidden state first, so that the tweens below have something to grow and
// fade in from. Each widget reference may be empty; its part of the show is then left out.
void ChestController::InitializeAndShow(std::function<void()> whenClosed) {
    busy = false;
    if (CanvasGroup* g = overlay.Get()) g->SetAlpha(0);
    for (RectTransform* r : {panelChest.Get(), panelCoin.Get()})
        if (r) r->GetObject().GetTransform().SetLocalScale(Vec3(0));
    if (CanvasGroup* g = canvasGroupChest.Get()) g->SetAlpha(0);
    if (Object* fx = particleChestExplode.Get()) fx->SetActive(false);
    if (Object* button = buttonWatchAd.Get()) {
        MobileController* shell = MobileController::Shell();
        // The ad button shows only if a rewarded ad is ready at this moment; it is not looked at
        // again while the box is up.
        button->SetActive(shell && shell->IsRewardedAdAvailable());
    }
    if (Text* t = textPrize.Get()) t->GetObject().SetActive(false);
    ShowCoins();
    // Banners and toasts wait while the box is up: they would cover its heading.
    NoticeLane::Get().Take(*this);

    // The overlay fades in over the first quarter second, then both panels pop up together from
    // 0.25 to 0.5.
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    if (CanvasGroup* g = overlay.Get()) s.Insert(0, WidgetTweens::Fade(*g, 1, 0.25f));
    if (RectTransform* r = panelCoin.Get())
        s.Insert(0.25f, Tweens::Scale(r->GetObject(), 1.f, 0.25f).SetEase(Ease::OutBack));
    if (RectTransform* r = panelChest.Get())
        s.Insert(0.25f, Tweens::Scale(r->GetObject(), 1.f, 0.25f).SetEase(Ease::OutBack));
    if (CanvasGroup* g = canvasGroupChest.Get()) s.Insert(0.25f, WidgetTweens::Fade(*g, 1, 0.25f));
    // Kept until HandBack runs it, whether the screen closes normally or is destroyed early.
    callback = std::move(whenClosed);
}

void ChestController::OpenByCoin() {
    if (busy) return;
    // A balance equal to the cost is enough: 20 coins at a cost of 20 open the box and leave 0.
    if (UserData::Coins() < coinCost) {
        DialogQueue::ShowAlert(vorn::Localization::Say("dialog_oops"), vorn::Localization::Say("dialog_no_coins"),
                               {vorn::Localization::Say("dialog_ok")}, {});
        return;
    }
    SetBlocker(blocking = true);
    // The price is taken before the opening starts; OpenChest then sets busy, so a second press
    // cannot pay again.
    UserData::AddCoins(-coinCost);
    ShowCoins();
    OpenChest();
}

void ChestController::OpenByAd() {
    if (busy) return;
    MobileController* shell = MobileController::Shell();
    if (!shell) {
        Close();
        return;
    }
    // The ad's answer can come after the screen has gone, so the callback holds a Ref and checks
    // it instead of using a bare this.
    Ref<ChestController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            if (!self) return;
            // An ad that earned no reward closes the box without a prize.
            if (earned)
                self->OpenChest();
            else
                self->Close();
        },
        "giftbox");
}

// Plays the opening: the lid rises at once, the burst comes at 0.35 seconds, the prize at 1 and
// the closing at 2.5.
void ChestController::OpenChest() {
    if (busy) return;
    busy = true;
    SetBlocker(blocking = true);
    Ref<ChestController> self(this);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    // The timeline runs its whole length whatever the screen animates, so
    // that the prize and the closing always come.
    s.AppendInterval(2.6f);
    // The target is relative to where the lid stands now, 100 units up.
    if (RectTransform* lid = chestTop.Get())
        s.Insert(0, WidgetTweens::AnchorPos(*lid, lid->anchoredPosition + Vec2(0, 100), 0.5f));
    s.InsertCallback(0.35f, [self] {
        if (!self) return;
        if (Object* fx = self->particleChestExplode.Get()) fx->SetActive(true);
        if (AudioClip* clip = self->sfxExplode.Get())
            if (AudioManager* audio = AudioManager::Existing()) audio->Play(*clip);
        self->ShowConfetti();
    });
    s.InsertCallback(1, [self] {
        if (self) self->Prize();
    });
    s.InsertCallback(2.5f, [self] {
        if (!self) return;
        // Must be cleared before Close, which returns at once while busy is set; otherwise the
        // screen would stay up with input blocked.
        self->busy = false;
        self->Close();
    });
}

void ChestController::ShowConfetti() {
    // The shower is a nicety: without its pool or its template the box still opens.
    Spawner* spawner = Spawner::Instance();
    Object* shower = nullptr;
    try {
        shower = spawner ? spawner->Spawn(ConfettiEffect) : nullptr;
    } catch (const std::exception& e) { Log::Warning(std::string("Gift box: no confetti: ") + e.what()); }
    auto* confetti = shower ? shower->Get<Confetti>() : nullptr;
    if (!confetti) return;
    RectTransform* from = coinSpawnPos.Get();
    // The confetti starts from the explosion effect if that has a rectangle on the canvas, and
    // otherwise from coinSpawnPos; with neither, no burst is played.
    if (Object* fx = particleChestExplode.Get())
        if (auto* r = fx->Get<RectTransform>()) from = r;
    if (from) confetti->BurstFrom(from->ScreenRect().Center());
}

void ChestController::Prize() {
    int coins = PrizeAt(Random::Shared().Range(0, static_cast<int>(prizepool.size())));
    // The coins are credited before any widget is touched, so a screen without a prize text still
    // pays.
    UserData::AddCoins(coins);
    ShowCoins();
    if (Text* t = textPrize.Get()) {
        t->text = "+" + FormatGrouped(coins);
        t->GetObject().SetActive(true);
        // Starts from nothing, so that the text pops up to full size.
        t->GetObject().GetTransform().SetLocalScale(Vec3(0));
        Tweens::Scale(t->GetObject(), 1.f, 0.3f).SetEase(Ease::OutBack).SetTarget(this);
    }
    if (RectTransform* r = panelCoin.Get()) Tweens::PunchScale(r->GetObject(), Vec3(0.15f), 0.4f, 2).SetTarget(this);
}

void ChestController::Close() {
    if (busy) return;
    // Never cleared on this path: the screen is on its way out, and further presses must not start
    // a second closing or an opening.
    busy = true;
    SetBlocker(blocking = true);
    Ref<ChestController> self(this);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    s.AppendInterval(0.5f); // half a second even with nothing authored to animate
    if (RectTransform* r = panelChest.Get())
        s.Insert(0, Tweens::Scale(r->GetObject(), 0.f, 0.25f).SetEase(Ease::InBack));
    if (CanvasGroup* g = canvasGroupChest.Get()) s.Insert(0, WidgetTweens::Fade(*g, 0, 0.25f));
    if (RectTransform* r = panelCoin.Get())
        s.Insert(0, Tweens::Scale(r->GetObject(), 0.f, 0.25f).SetEase(Ease::InBack));
    // The overlay waits for the panels to shrink and fades from 0.25 to 0.5, ending with the
    // interval above.
    if (CanvasGroup* g = overlay.Get()) s.Insert(0.25f, WidgetTweens::Fade(*g, 0, 0.25f));
    s.OnComplete([self] {
        if (!self) return;
        // The callback runs before the unload is asked for. When the screen is destroyed later,
        // OnDestroy calls HandBack again and finds no callback left.
        self->HandBack();
        SceneManager::Unload(SceneName);
    });
}

// The notices and the input are released before the callback runs, so whatever it starts is not
// held up by this screen.
void ChestController::HandBack() {
    NoticeLane::Get().Release(*this);
    // Input is let go only if this screen blocked it; one destroyed before any opening or closing
    // leaves the blocker alone.
    if (blocking) SetBlocker(blocking = false);
    // Moved out and emptied before the call, so that HandBack coming round again, even from inside
    // the callback, cannot run it twice.
    std::function<void()> done = std::move(callback);
    callback = {};
    if (done) done();
}

void ChestController::OnDestroy() {
    HandBack();
    SceneSingleton<ChestController>::OnDestroy();
}

} // namespace bm
