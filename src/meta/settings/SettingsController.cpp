/*
 * Opens the screen with animated panels, flips the sound switches and leaves for the menu. Start
 * copies the mute state from the shell into the buttons, draws their labels and then runs the
 * interface's Show. Initialize records where the widgets belong before hiding them, and Show moves
 * and scales them back to those records, so the recording has to come first. Back starts
 * BackRoutine, which lets Hide finish before the menu is shown and the scene destroyed. Cloud
 * saves, loads and the privacy screen are passed on to AppController when one exists.
 */
#include "meta/settings/SettingsController.h"

#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/shell/MobileController.h"
#include "foundation/util/Localization.h"
#include "platform/DialogQueue.h"

namespace bm {

namespace {
// Without a shell the answer is no, which keeps the privacy button and the data panel hidden.
bool GDPRApplicable() {
    MobileController* shell = MobileController::Shell();
    return shell && shell->IsGDPRApplicable;
}

void SetActive(const Ref<RectTransform>& r, bool on) {
    if (r) r->GetObject().SetActive(on);
}

// Collapses a panel and returns the scale it had, for GrowAt to restore later. An unset panel
// yields 1, which does no harm because GrowAt skips unset panels as well.
Vec3 ZeroScale(const Ref<RectTransform>& r) {
    return r ? Utility::SetToZeroScale(r->GetObject().GetTransform()) : Vec3(1);
}

/// Scales a panel back to its shown size at `at`, switching it on now.
void GrowAt(Sequence& s, float at, const Ref<RectTransform>& r, Vec3 scale, float d) {
    if (!r) return;
    Object& o = r->GetObject();
    s.Insert(at, Utility::Show(o, Tweens::Scale(o, scale, d)));
}
} // namespace

void SettingsController::SoundButton::Describe(Fields<SoundButton>& f) {
    f("self", &SoundButton::self)("enabled", &SoundButton::enabled)("colorEnabled", &SoundButton::colorEnabled);
    f("colorDisabled", &SoundButton::colorDisabled)("text", &SoundButton::text)("value", &SoundButton::value);
}

void SettingsController::Sound::Describe(Fields<Sound>& f) {
    f("self", &Sound::self)("text", &Sound::text)("buttonSFX", &Sound::buttonSFX)("buttonBGM", &Sound::buttonBGM);
}

void SettingsController::Social::Describe(Fields<Social>& f) {
    f("self", &Social::self)("text", &Social::text)("buttonLikeFacebook", &Social::buttonLikeFacebook);
    f("buttonRatePlaystore", &Social::buttonRatePlaystore)("buttonFeedback", &Social::buttonFeedback);
    f("buttonFollowInstagram", &Social::buttonFollowInstagram);
}

void SettingsController::Data::Describe(Fields<Data>& f) {
    f("self", &Data::self)("text", &Data::text)("top", &Data::top)("buttonSave", &Data::buttonSave);
    f("buttonLoad", &Data::buttonLoad)("buttonPrivacy", &Data::buttonPrivacy);
}

void SettingsController::UserInterface::Describe(Fields<UserInterface>& f) {
    f.Inherit<BaseUserInterfacePanel>();
    f("backButton", &UserInterface::backButton)("panelSound", &UserInterface::panelSound);
    f("panelSocial", &UserInterface::panelSocial)("panelData", &UserInterface::panelData);
}

void SettingsController::Describe(Fields<SettingsController>& f) {
    using C = SettingsController;
    f.Inherit<Component>();
    f("userInterface", &C::userInterface);
    f.Op("ToggleSFX", &C::ToggleSFX).Op("ToggleBGM", &C::ToggleBGM).Op("Back", &C::Back);
    f.Op("SaveProgress", &C::SaveProgress).Op("LoadProgress", &C::LoadProgress).Op("ShowGDPR", &C::ShowGDPR);
}

// Redraws the label from the flag, so a change to `enabled` stays invisible until this runs. The
// word is looked up again on each call.
void SettingsController::SoundButton::Refresh() {
    if (Text* v = value.Get()) {
        v->text = vorn::Localization::Say(enabled ? "switch_on" : "switch_off");
        v->color = enabled ? colorEnabled : colorDisabled;
    }
}

void SettingsController::UserInterface::Initialize() {
    BaseUserInterfacePanel::Initialize();
    // A second pass would record the transparent, shifted and collapsed values as the originals,
    // and Show would have nothing to grow back to.
    if (initialized) return;
    if (Image* b = background.Get()) originalColorBackground = Utility::SetToTransparent(*b);
    if (RectTransform* back = backButton.Get()) {
        // Read before the shift, since Show and Hide both tween relative to this resting place.
        // The shift is two screen widths to the left: -2160 for a screen 1080 pixels wide.
        originalPositionBackButton = back->GetTransform().Position();
        Transform& t = back->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3(-2 * screen::ScreenPixels().x, 0, 0));
    }
    originalScalePanelSound = ZeroScale(panelSound.self);
    originalScalePanelSocial = ZeroScale(panelSocial.self);
    originalScalePanelData = ZeroScale(panelData.self);
    // These three are switched off whether or not consent applies; the privacy button alone
    // depends on it.
    SetActive(panelData.top, false);
    SetActive(panelData.buttonSave, false);
    SetActive(panelData.buttonLoad, false);
    SetActive(panelData.buttonPrivacy, GDPRApplicable());
    initialized = true;
}

// The steps overlap and are timed in units of animationDuration. With 0.4 s the background fades
// from 0, the back button moves from 0.4, the sound panel grows from 0.5 and the data panel, where
// consent applies, from 0.7. The result is then 0.7 s without the data panel and 0.9 s with it,
// half a duration before the last growth ends.
float SettingsController::UserInterface::Show() {
    float end = BaseUserInterfacePanel::Show();
    float d = animationDuration;
    Sequence& s = Tweens::NewSequence();
    // The fade stops at 200/255, about 78 percent opacity, so what lies behind still shows
    // through.
    if (Image* b = background.Get()) s.Insert(0, Utility::Show(b->GetObject(), WidgetTweens::Fade(*b, 200.f / 255, d)));
    if (RectTransform* back = backButton.Get()) {
        Object& o = back->GetObject();
        s.Insert(d, Utility::Show(o, Tweens::Move(o, originalPositionBackButton, d)));
    }
    GrowAt(s, 1.25f * d, panelSound.self, originalScalePanelSound, d);
    end = 1.75f * d;
    if (GDPRApplicable()) {
        GrowAt(s, 1.75f * d, panelData.self, originalScalePanelData, d);
        end = 2.25f * d;
    } else {
        // Switched off outright, because it would otherwise stay an active object at zero scale.
        SetActive(panelData.self, false);
    }
    return end;
}

// The sound panel and the back button leave during the first half duration, then the background
// fades for a full one, which makes 1.5 in total: 0.6 s when the duration is 0.4. BackRoutine
// waits for the returned time, so a longer step here needs a larger result too.
float SettingsController::UserInterface::Hide() {
    BaseUserInterfacePanel::Hide();
    float d = animationDuration;
    Sequence& s = Tweens::NewSequence();
    if (RectTransform* sound = panelSound.self.Get()) {
        Object& o = sound->GetObject();
        s.Insert(0, Utility::Hide(o, Tweens::Scale(o, Vec3(0), 0.5f * d)));
    }
    if (RectTransform* back = backButton.Get()) {
        Object& o = back->GetObject();
        Vec3 away = originalPositionBackButton + Vec3(-2 * screen::ScreenPixels().x, 0, 0);
        s.Insert(0, Utility::Hide(o, Tweens::Move(o, away, 0.5f * d)));
    }
    if (Image* b = background.Get()) s.Insert(0.5f * d, Utility::Hide(b->GetObject(), WidgetTweens::Fade(*b, 0, d)));
    return 1.5f * d;
}

void SettingsController::Start() {
    if (MobileController* shell = MobileController::Shell()) {
        // The shell knows muted and the button knows enabled, hence the inversion. With no shell
        // the buttons keep the values they already hold.
        userInterface.panelSound.buttonSFX.enabled = !shell->IsSFXMuted();
        userInterface.panelSound.buttonBGM.enabled = !shell->IsMuted();
    }
    userInterface.panelSound.buttonSFX.Refresh();
    userInterface.panelSound.buttonBGM.Refresh();
    userInterface.Show();
    screen::PressOnBackKey(*this, userInterface.backButton);
}

// The shell and the button are flipped separately, not one read from the other, so they stay in
// step only because Start made them agree. With no shell just the label changes.
void SettingsController::ToggleSFX() {
    if (MobileController* shell = MobileController::Shell()) shell->ToggleMuteSFX();
    SoundButton& b = userInterface.panelSound.buttonSFX;
    b.enabled = !b.enabled;
    b.Refresh();
}

// Works like ToggleSFX, but on the music mute that Start reads through IsMuted.
void SettingsController::ToggleBGM() {
    if (MobileController* shell = MobileController::Shell()) shell->ToggleMuteMusic();
    SoundButton& b = userInterface.panelSound.buttonBGM;
    b.enabled = !b.enabled;
    b.Refresh();
}

void SettingsController::Back() {
    // A second tap while the screen is already leaving would close the screen
    // underneath as well.
    if (leaving) return;
    // Stays set, since BackRoutine ends with this scene destroyed.
    leaving = true;
    StartRoutine(BackRoutine());
}

Routine SettingsController::BackRoutine() {
    // The scene has to outlive its closing tweens, so nothing is torn down until they have run.
    // The menu is brought up before this scene goes.
    co_await Wait::For(userInterface.Hide());
    Navigation::ShowMenu();
    // By name, not the top of the stack: a screen opened over this one while
    // it closed (the shop from the coin counter) must not be closed instead.
    AdditiveSceneManager::Instance().DestroyScene("Settings");
}

void SettingsController::SaveProgress() {
    if (AppController* app = AppController::Existing()) app->SaveToCloud();
}

void SettingsController::LoadProgress() {
    // Labels and handlers pair up by position: the first loads, the second is empty and just
    // cancels. The app is looked up when the button is pressed, not when the dialog opens, so no
    // pointer to it has to be kept meanwhile.
    DialogQueue::ShowAlert(vorn::Localization::Say("dialog_load"), vorn::Localization::Say("dialog_load_sure"),
                           {vorn::Localization::Say("dialog_load"), vorn::Localization::Say("dialog_cancel")},
                           {[] {
                                if (AppController* app = AppController::Existing()) app->LoadFromCloud();
                            },
                            {}});
}

void SettingsController::ShowGDPR() {
    if (AppController* app = AppController::Existing()) app->ShowGDPR();
}

} // namespace bm
