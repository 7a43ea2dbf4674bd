/*
 * Runs a popup that grants a timed buff in return for a rewarded ad. Show hides the widgets once
 * through Initialize and then animates them in. BuffPlayer waits for the ad's answer, stores the
 * start time if it was earned and closes either way. Close starts Closing, which plays Hide with
 * input blocked and then unloads the scene.
 */
#include "meta/wheel/BuffController.h"

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"

namespace bm {

void BuffController::UserInterface::Describe(Fields<UserInterface>& f) {
    f.Inherit<BaseUserInterface>();
    f("background", &UserInterface::background)("window", &UserInterface::window);
    f("particle", &UserInterface::particle);
}

void BuffController::Describe(Fields<BuffController>& f) {
    f.Inherit<Component>();
    f("userInterface", &BuffController::userInterface);
    f.Op("BuffPlayer", &BuffController::BuffPlayer).Op("Close", &BuffController::Close);
}

void BuffController::UserInterface::Initialize() {
    // A repeat would record zero scales and a transparent background as the originals.
    if (initialized) return;
    if (Image* b = background.Get()) originalColorBackground = Utility::SetToTransparent(*b);
    if (window) originalScaleWindow = Utility::SetToZeroScale(window->GetObject().GetTransform());
    if (particle) originalScaleParticle = Utility::SetToZeroScale(particle->GetObject().GetTransform());
    initialized = true;
}

// Background, window and particle follow one another, one duration apiece. With 0.3 s they start
// at 0, 0.3 and 0.6, and the result is 0.9.
float BuffController::UserInterface::Show() {
    Initialize();
    float d = animationDuration;
    Sequence& s = Tweens::NewSequence();
    if (Image* b = background.Get()) {
        s.SetTarget(b);
        screen::FadeIn(s, 0, *b, originalColorBackground.a, d);
    }
    if (window) screen::ScaleIn(s, d, window->GetObject(), originalScaleWindow, d);
    if (particle) screen::ScaleIn(s, 2 * d, particle->GetObject(), originalScaleParticle, d);
    return 3 * d;
}

// Window and particle shrink in the first half duration, then the background fades for a full one,
// hence 1.5.
float BuffController::UserInterface::Hide() {
    float d = animationDuration;
    for (const Ref<RectTransform>& r : {window, particle})
        if (r) Utility::Hide(r->GetObject(), Tweens::Scale(r->GetObject(), 0.f, d / 2));
    if (Image* b = background.Get()) Utility::Hide(b->GetObject(), WidgetTweens::Fade(*b, 0, d).SetDelay(d / 2));
    return 1.5f * d;
}

void BuffController::BuffPlayer() {
    MobileController* shell = MobileController::Shell();
    if (!shell || closing) return;
    // The ad can outlast the popup, so the callback holds a Ref it can test instead of a bare
    // pointer.
    Ref<BuffController> self(this);
    shell->ShowRewardedAd(
        [self](bool earned) {
            // An answer for a popup that has gone meanwhile changes nothing.
            if (!self) return;
            if (earned) {
                SecurePrefs::SetLong("user_buff_start", WallClock::UtcTicks());
                if (MobileController* s = MobileController::Shell()) s->SaveProgress();
            }
            self->Close();
        },
        "buff");
}

void BuffController::Close() {
    // The ad's answer and a tap can both ask to close; a second Closing would play Hide again.
    if (closing) return;
    closing = true;
    StartRoutine(Closing());
}

Routine BuffController::Closing() {
    screen::BlockInput();
    co_await Wait::For(userInterface.Hide());
    screen::UnblockInput();
    if (SceneManager::IsLoaded("Buff")) SceneManager::Unload("Buff");
}

} // namespace bm
