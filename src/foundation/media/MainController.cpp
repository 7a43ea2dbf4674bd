/*
 * Sets up the root scene in order: click feedback, filter, music, then the cover, whose callback
 * loads the menu. Later filter changes share one helper that either sets the value or tweens it.
 * The splash controller asks the rewards client to start, asks again on an error, and clears the
 * splash on success.
 */
#include "foundation/media/MainController.h"

#include "engine/tween/Tween.h"
#include "foundation/app/Navigation.h"
#include "foundation/media/AudioManager.h"
#include "foundation/media/FadeController.h"
#include "foundation/shell/MobileController.h"
#include "rewards/Quillory.h"

namespace bm {

void MainController::Start() {
    // The root scene's wiring of every button click to the click feedback.
    if (MobileController* shell = MobileController::Shell())
        shell->onButtonExClicked.Subscribe(this, [this](Object* button) { OnButtonExClicked(button); });
    // Forced, so the filter is open from the start instead of sliding there from whatever value
    // the mixer holds.
    OriginalBackgroundMusic(true);
    PlayBackgroundMusic();
    // The menu loads only once the cover is opaque, so the change of scene is not seen.
    FadeController::Show([] {
        if (SceneManager::IsLoaded("Game")) return;
        if (!Navigation::ToMenu()) Log::Warning("There is no menu scene to load.");
    });
}

void MainController::StopBackgroundMusic() { AudioManager::Instance().StopMusic(); }

void MainController::PlayBackgroundMusic() {
    if (AudioClip* clip = bgm.Get()) AudioManager::Instance().PlayMusic(*clip);
}

void MainController::OriginalBackgroundMusic(bool force) { MoveLowPass(originalLowPassValue, force); }
void MainController::DimBackgroundMusic(bool force) { MoveLowPass(dimmedLowPassValue, force); }

void MainController::MoveLowPass(float to, bool force) {
    AudioMixer* m = mixer.Get();
    if (!m) return;
    if (force) {
        m->SetFloat(lowPassEffect, to);
        return;
    }
    // The tween runs on after this call returns, so its callbacks hold their own reference and
    // name rather than pointers into this controller.
    Ref<AudioMixer> target(m);
    std::string name = lowPassEffect;
    Tweens::To<float>(
        [target, name] {
            float v = 0;
            if (target) target->GetFloat(name, v);
            return v;
        },
        [target, name](const float& v) {
            if (target) target->SetFloat(name, v);
        },
        to, 0.25f)
        .SetTarget(m);
}

void MainController::OnButtonExClicked(Object* button) {
    if (AudioClip* clip = audioClipButtonClicked.Get()) AudioManager::Instance().Play(*clip);
    if (!button) return;
    // Ends a spring still running from an earlier tap before the scale is read; otherwise a fast
    // second tap would take a half-squeezed size as the resting one.
    Tweens::CompleteAll(*button, false);
    Vec3 scale = button->GetTransform().LocalScale();
    // The punch is proportional to the button's own scale: at scale 2 it is -0.3.
    Tweens::PunchScale(*button, -0.15f * scale, 0.2f, 1, 1).SetUnscaled();
}

void SplashScreenController::TryLaunchQuillory() {
    // The client may answer after the splash is destroyed; the callbacks then do nothing.
    Ref<SplashScreenController> self(this);
    Quillory::Init(
        [self] {
            if (self) self->OnQuilloryStarted();
        },
        [self](const Exception& e) {
            if (self) self->OnQuilloryError(e);
        });
}

void SplashScreenController::OnQuilloryStarted() {
    if (LoadSign* sign = loadSign.Get()) sign->Deactive();
    if (Object* s = splashScreen.Get()) s->SetActive(false);
    if (Object* c = splashCamera.Get()) c->SetActive(false);
}

void SplashScreenController::OnQuilloryError(const Exception& e) {
    TryLaunchQuillory();
    Log::Error(ExceptionMessage(e));
}

void ShowProgressButton::ShowProgress() { Quillory::OpenInterface(); }

} // namespace bm
