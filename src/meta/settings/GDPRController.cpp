/*
 * Shows one consent panel at a time and turns button presses into a stored choice. Start copies
 * the shell's current consent into the two switches, while ShowIntro turns both on.
 * AcceptNewSettings reads them and either accepts outright or moves on to the refusal panel;
 * Understand stores them as they stand. Both storing paths end in Back, which reports the closing
 * and unloads the scene.
 */
#include "meta/settings/GDPRController.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "foundation/app/Navigation.h"
#include "foundation/shell/MobileController.h"

namespace bm {

void GDPRController::Describe(Fields<GDPRController>& f) {
    using C = GDPRController;
    f.Inherit<Component>();
    f("panelIntro", &C::panelIntro)("panelSettingsIntro", &C::panelSettingsIntro);
    f("panelSettings", &C::panelSettings)("panelSad", &C::panelSad);
    f("toggleAnalytics", &C::toggleAnalytics)("toggleAds", &C::toggleAds);
    f.Op("ShowIntro", &C::ShowIntro).Op("ShowSettingsIntro", &C::ShowSettingsIntro);
    f.Op("ShowSettings", &C::ShowSettings).Op("ShowSad", &C::ShowSad).Op("AcceptAll", &C::AcceptAll);
    f.Op("AcceptNewSettings", &C::AcceptNewSettings).Op("Understand", &C::Understand).Op("Back", &C::Back);
}

void GDPRController::Start() {
    MobileController* shell = MobileController::Shell();
    // Raising is off, so filling in the switches does not reach their listeners as a change. With
    // no shell both show as off.
    if (ToggleSetting* t = toggleAnalytics.Get()) t->SetState(shell && shell->AnalyticsConsent(), false);
    if (ToggleSetting* t = toggleAds.Get()) t->SetState(shell && shell->AdsConsent(), false);
}

// Hides the four panels before showing one, so callers need not know which was open. An unset
// panel leaves the screen with none.
void GDPRController::ShowPanel(const Ref<RectTransform>& panel) {
    for (const Ref<RectTransform>* p : {&panelIntro, &panelSettingsIntro, &panelSettings, &panelSad})
        if (*p) (*p)->GetObject().SetActive(false);
    if (!panel) return;
    Object& o = panel->GetObject();
    o.SetActive(true);
    Tweens::PunchScale(o, Vec3(0.15f), 0.2f, 10, 1).SetEase(Ease::OutBack);
}

void GDPRController::ShowIntro() {
    ShowPanel(panelIntro);
    if (ToggleSetting* t = toggleAnalytics.Get()) t->SetState(true, false);
    if (ToggleSetting* t = toggleAds.Get()) t->SetState(true, false);
}

void GDPRController::AcceptAll() {
    if (MobileController* shell = MobileController::Shell()) shell->ConfirmGDPRConsent(true, true);
    Back();
}

void GDPRController::AcceptNewSettings() {
    // A missing switch reads as off, which leads to ShowSad.
    bool analytics = toggleAnalytics && toggleAnalytics->IsOn();
    bool ads = toggleAds && toggleAds->IsOn();
    if (analytics && ads)
        AcceptAll();
    else
        ShowSad();
}

void GDPRController::Understand() {
    bool analytics = toggleAnalytics && toggleAnalytics->IsOn();
    bool ads = toggleAds && toggleAds->IsOn();
    if (MobileController* shell = MobileController::Shell()) shell->ConfirmGDPRConsent(analytics, ads);
    Back();
}

void GDPRController::Back() {
    // The flag is not cleared again, so a second press neither reports the closing twice nor
    // unloads twice.
    if (leaving) return;
    leaving = true;
    Navigation::ConsentClosed();
    SceneManager::Unload("GDPR");
}

} // namespace bm
