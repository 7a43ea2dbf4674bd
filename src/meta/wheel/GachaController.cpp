/*
 * Spins a six-sector wheel once, pays the coins it lands on and then offers another wheel or the
 * way out. Start turns the wheel to a random angle, and Spinning draws the turn, works out the
 * payout with Sector and animates to it while Tick plays the clicks. SpinAgain reloads the scene
 * after an earned ad, and Skip unloads it. Both share the `leaving` flag, so the wheel is left one
 * way only.
 */
#include "meta/wheel/GachaController.h"

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "foundation/app/AppController.h"
#include "foundation/app/UserData.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/media/AudioManager.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"

#include <cmath>

namespace bm {

namespace {
// Brings an angle into the range from 0 up to 360. The correction is needed because fmod keeps the
// sign: -30 becomes 330, while 725 becomes 5.
float Degrees360(float z) {
    float a = std::fmod(z, 360.f);
    return a < 0 ? a + 360.f : a;
}

void Pop(const Ref<Button>& b, bool on) {
    if (!b) return;
    Object& o = b->GetObject();
    // A tween still running would go on writing the scale set below. Hidden buttons are left at
    // zero, so the next Pop grows them from nothing.
    Tweens::KillAll(o);
    if (!on) {
        o.SetActive(false);
        o.GetTransform().SetLocalScale(Vec3(0));
        return;
    }
    o.SetActive(true);
    Tweens::Scale(o, 1.f, 0.2f).SetEase(Ease::OutBack);
}
} // namespace

void GachaController::Describe(Fields<GachaController>& f) {
    using C = GachaController;
    f.Inherit<Component>();
    f("wheel", &C::wheel)("buttonSpin", &C::buttonSpin)("buttonSpinAgain", &C::buttonSpinAgain);
    f("buttonSkip", &C::buttonSkip)("soundSpin", &C::soundSpin)("coinsValue", &C::coinsValue);
    f.Op("Spin", &C::Spin).Op("SpinAgain", &C::SpinAgain).Op("Skip", &C::Skip);
}

void GachaController::Awake() {
    SceneSingleton<GachaController>::Awake();
    done = false;
}

void GachaController::Start() {
    startRotation = Random::Shared().Range(0, 360);
    // The same angle goes into Sector later, so the picture and the payout agree.
    if (wheel) wheel->GetObject().GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(-startRotation)});
    Pop(buttonSpinAgain, false);
    Pop(buttonSkip, false);
}

void GachaController::Update() {
    if (coinsValue) coinsValue->text = Grouped(UserData::Coins());
}

int GachaController::Sector(float draw, int start) {
    // With a start of 200 and a draw of 100 the sum is 300, giving sector 5 and 30 coins; 100 and
    // 290 wrap to 30, giving sector 0 and 5 coins. The clamp keeps the index inside Payout even
    // for a negative sum.
    int sector = static_cast<int>(std::floor(std::fmod(draw + static_cast<float>(start), 360.f) / 60.f));
    return std::clamp(sector, 0, 5);
}

void GachaController::Spin() {
    if (spun) return;
    spun = true;
    // Input stays blocked until Spinning has paid out.
    screen::BlockInput();
    StartRoutine(Spinning());
}

Routine GachaController::Spinning() {
    co_await Wait::For(0.3f);
    if (buttonSpin) {
        Object& o = buttonSpin->GetObject();
        Tweens::CompleteAll(o, true);
        Tweens::Scale(o, 0.f, 0.2f);
    }
    Random& random = Random::Shared();
    float r = random.Range(0.f, 360.f);
    int turns = random.Range(8, 10);
    float seconds = random.Range(5.f, 7.f);
    // Settled before the wheel moves. The whole turns added below do not alter the sector, so the
    // animation ends on it.
    coins = Payout[Sector(r, startRotation)];
    if (wheel) {
        Object& w = wheel->GetObject();
        tickTime = 0;
        lastRotation = Degrees360(w.GetTransform().LocalEulerAngles().z);
        Tween& spin = Tweens::RotateBy(w, {0, 0, -(r + 360.f * static_cast<float>(turns))}, seconds)
                          .SetEase(Ease::InOutQuint)
                          .OnUpdate([this] { Tick(); });
        Ref<Tween> running(&spin);
        while (running && running->IsPlaying()) co_await Wait::NextFrame();
    }
    if (coins > 0) {
        SecurePrefs::AddLong("tk_spin", coins);
        screen::PayCoins(coins, wheel ? wheel->ScreenPosition() : Vec2(0));
    }
    // A save made before the payout would leave it out.
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
    screen::UnblockInput();
    co_await Wait::For(1.5f);
    Pop(buttonSpinAgain, true);
    co_await Wait::For(2.f);
    Pop(buttonSkip, true);
}

// A click of the wheel's rim every 50 degrees it turns.
void GachaController::Tick() {
    if (!wheel) return;
    float z = Degrees360(wheel->GetObject().GetTransform().LocalEulerAngles().z);
    tickTime += std::fabs(z - lastRotation);
    lastRotation = z;
    // The count restarts at zero without carrying the rest over: steps of 30 and 30 reach 60,
    // click once and drop the extra 10.
    if (tickTime < 50) return;
    tickTime = 0;
    if (AudioClip* clip = soundSpin.Get())
        if (AudioManager* audio = AudioManager::Existing()) audio->Play(*clip, Random::Shared().Range(0.5f, 1.f));
}

void GachaController::SpinAgain() {
    MobileController* shell = MobileController::Shell();
    if (!shell || leaving) return;
    Ref<GachaController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            // Skip may have run while the ad was showing; without this check the wheel would come
            // back after it was left.
            if (!self || self->leaving) return;
            if (!earned) {
                self->Skip();
                return;
            }
            self->leaving = true;
            if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
            // The reloaded scene brings a new controller that can spin again from a new angle.
            // `done` is not set here, because the wheel has not been left for good.
            SceneManager::Unload("Gacha");
            SceneManager::Load("Gacha", LoadMode::Additive);
        },
        "spin_again");
}

void GachaController::Skip() {
    if (leaving) return;
    leaving = true;
    if (SceneManager::IsLoaded("Gacha")) SceneManager::Unload("Gacha");
    done = true;
}

} // namespace bm
