#pragma once
// The consent screen, scene "GDPR": an intro, a settings intro, the settings
// with a switch each for analytics and ads consent, and a panel for a refusal.
// Accepting stores the choice as confirmed and leaves; Back stores nothing.
#include "engine/widgets/RectTransform.h"
#include "foundation/core/Singleton.h"
#include "meta/settings/ToggleSetting.h"

namespace bm {

class GDPRController : public SceneSingleton<GDPRController> {
public:
    Ref<RectTransform> panelIntro, panelSettingsIntro, panelSettings, panelSad;
    Ref<ToggleSetting> toggleAnalytics, toggleAds;

    void Start() override;
    void ShowIntro();
    void ShowSettingsIntro() { ShowPanel(panelSettingsIntro); }
    void ShowSettings() { ShowPanel(panelSettings); }
    void ShowSad() { ShowPanel(panelSad); }
    void AcceptAll();
    void AcceptNewSettings();
    void Understand();
    void Back();

    static void Describe(Fields<GDPRController>& f);

private:
    void ShowPanel(const Ref<RectTransform>& panel);
    bool leaving = false;
};

} // namespace bm
