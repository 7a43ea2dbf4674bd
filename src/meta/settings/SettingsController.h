#pragma once
// The settings screen, scene "Settings": switches for sound effects and music
// and the way back to the menu (its Back button or the back key). It also
// carries a social and a data panel (cloud save and load, privacy) that only
// show where privacy consent applies.
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"
#include "foundation/kit/Utility.h"

namespace bm {

class SettingsController : public SceneSingleton<SettingsController> {
public:
    /// One sound switch: "ON" or "OFF" in its colour.
    struct SoundButton {
        Ref<RectTransform> self, text;
        bool enabled = true;
        Color colorEnabled{0.3f, 0.8f, 0.35f, 1}, colorDisabled{1, 0.36f, 0.36f, 1};
        Ref<Text> value;
        void Refresh();
        static void Describe(Fields<SoundButton>& f);
    };
    struct Sound {
        Ref<RectTransform> self, text;
        SoundButton buttonSFX, buttonBGM;
        static void Describe(Fields<Sound>& f);
    };
    struct Social {
        Ref<RectTransform> self, text;
        Ref<RectTransform> buttonLikeFacebook, buttonRatePlaystore, buttonFeedback, buttonFollowInstagram;
        static void Describe(Fields<Social>& f);
    };
    struct Data {
        Ref<RectTransform> self, text, top;
        Ref<RectTransform> buttonSave, buttonLoad, buttonPrivacy;
        static void Describe(Fields<Data>& f);
    };

    class UserInterface : public BaseUserInterfacePanel {
    public:
        Ref<RectTransform> backButton;
        Sound panelSound;
        Social panelSocial;
        Data panelData;
        Vec3 originalPositionBackButton{0};
        Vec3 originalScalePanelSound{1}, originalScalePanelSocial{1}, originalScalePanelData{1};

        float Show() override;
        float Hide() override;
        static void Describe(Fields<UserInterface>& f);

    protected:
        void Initialize() override;
    };

    UserInterface userInterface;

    void Start() override;
    void ToggleSFX();
    void ToggleBGM();
    void Back();
    void SaveProgress();
    void LoadProgress();
    void ShowGDPR();

    static void Describe(Fields<SettingsController>& f);

private:
    Routine BackRoutine();
    bool leaving = false;
};

} // namespace bm
