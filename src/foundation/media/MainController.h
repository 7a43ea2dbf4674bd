#pragma once
// The root scene's music and first menu: it starts the background music,
// covers the screen and loads "Menu" beside the root scene (unless a match is
// already loaded), and gives every button click its sound and spring. The
// splash beside it boots the rewards client and leaves once that is up.
#include "engine/audio/Audio.h"
#include "foundation/core/Singleton.h"
#include "foundation/media/LoadSign.h"
#include "framework/async/Promise.h"

namespace bm {

class MainController : public SceneSingleton<MainController> {
public:
    Ref<AudioClip> bgm;
    Ref<AudioMixer> mixer;
    Ref<AudioClip> audioClipButtonClicked;
    std::string lowPassEffect = "Lowpass";
    float originalLowPassValue = 22000;
    float dimmedLowPassValue = 1000;

    void Start() override;
    void StopBackgroundMusic();
    void PlayBackgroundMusic();
    void OriginalBackgroundMusic(bool force);
    void DimBackgroundMusic(bool force);
    void OnButtonExClicked(Object* button);

    static void Describe(Fields<MainController>& f) {
        f("bgm", &MainController::bgm)("mixer", &MainController::mixer);
        f("audioClipButtonClicked", &MainController::audioClipButtonClicked);
        f("lowPassEffect", &MainController::lowPassEffect)("originalLowPassValue",
                                                           &MainController::originalLowPassValue);
        f("dimmedLowPassValue", &MainController::dimmedLowPassValue);
    }

private:
    void MoveLowPass(float to, bool force);
};

class SplashScreenController : public Component {
public:
    Ref<LoadSign> loadSign;
    Ref<Object> splashScreen;
    Ref<Object> splashCamera;

    void Start() override { TryLaunchQuillory(); }
    void TryLaunchQuillory();
    void OnQuilloryStarted();
    void OnQuilloryError(const Exception& e);

    static void Describe(Fields<SplashScreenController>& f) {
        f("loadSign", &SplashScreenController::loadSign)("splashScreen", &SplashScreenController::splashScreen);
        f("splashCamera", &SplashScreenController::splashCamera);
    }
};

/// A button's way into the rewards client's own interface.
class ShowProgressButton : public Component {
public:
    void ShowProgress();
    static void Describe(Fields<ShowProgressButton>& f) { f.Op("ShowProgress", &ShowProgressButton::ShowProgress); }
};

} // namespace bm
