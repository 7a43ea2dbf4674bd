/*
 * Checks the fade cover, music and click sounds, the start of the root scene and the loading sign.
 * Most tests build their objects by hand, wire the references a scene would supply, and count
 * frames of a chosen length to tell when something happens. That shows which effects follow time
 * and which advance once per frame.
 */
#include "FoundationFixture.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/media/AudioManager.h"
#include "foundation/media/FadeController.h"
#include "foundation/media/LoadSign.h"
#include "foundation/media/MainController.h"
#include "foundation/shell/MobileController.h"

namespace bm::test {
namespace {

class MediaTest : public FoundationFixture {
protected:
    FadeController& Cover() {
        Object& o = Object::Create("Cover");
        o.Add<CanvasGroup>();
        auto* f = o.Add<FadeController>();
        f->canvasGroup = Ref<CanvasGroup>(o.Get<CanvasGroup>());
        return *f;
    }
    float Alpha(FadeController& f) { return f.canvasGroup->Alpha(); }
};

TEST_F(MediaTest, TheCoverFadesInASeventhOfASecondAndLosingCallsNeverRun) {
    FadeController& f = Cover();
    // An inactive cover has nothing to fade out, so HideFade drops the callback instead of running
    // it.
    f.GetObject().SetActive(false);
    int hidden = 0;
    f.HideFade([&] { hidden++; });
    Frames(20);
    EXPECT_EQ(hidden, 0) << "hiding an inactive cover does nothing";

    std::vector<std::string> ran;
    f.ShowFade([&] { ran.push_back("first"); });
    // The first fade is still running, so this call loses: its action is dropped, not queued.
    f.ShowFade([&] { ran.push_back("second"); });
    EXPECT_TRUE(f.GetObject().ActiveSelf());
    EXPECT_TRUE(f.canvasGroup->blocksRaycasts);
    // Eight frames are 0.133 s, just short of a seventh of a second (0.143 s); the ninth makes
    // 0.15 s and ends the fade.
    Frames(8, 1.0 / 60);
    EXPECT_TRUE(ran.empty());
    Frames(1, 1.0 / 60);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_FLOAT_EQ(Alpha(f), 1.0f);

    f.ShowFade([&] { ran.push_back("at once"); });
    EXPECT_EQ(ran.back(), "at once") << "a shown cover runs the action inside the call";
    EXPECT_FALSE(f.isFading());
}

TEST_F(MediaTest, HidingHalfWayJumpsToOpaqueAndStopsBlockingAtOnce) {
    FadeController& f = Cover();
    int shown = 0, clear = 0;
    f.ShowFade([&] { shown++; });
    // Four frames are 0.067 s, nearly half the fade. Hiding now starts from full opacity, and the
    // action of the broken-off ShowFade never runs.
    Frames(4, 1.0 / 60);
    f.HideFade([&] { clear++; });
    EXPECT_FLOAT_EQ(Alpha(f), 1.0f);
    EXPECT_FALSE(f.canvasGroup->blocksRaycasts);
    // Twelve frames are 0.2 s, enough for the whole fade out, after which the cover switches
    // itself off.
    Frames(12, 1.0 / 60);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(clear, 1);
    EXPECT_FALSE(f.GetObject().ActiveSelf());
}

TEST_F(MediaTest, MusicChangesStepPerFrameAndMutingLeavesVolumes) {
    // Frames until the second clip takes over, at a given frame length.
    auto framesToSwitch = [this](double step, bool mute) {
        Object& o = Object::Create("Audio");
        auto* music = o.Add<AudioSource>();
        auto* a = o.Add<AudioManager>();
        a->audioSource = Ref<AudioSource>(music);
        a->sfxAudioSource = Ref<AudioSource>(o.Add<AudioSource>());
        // The audio source refers to these clips, so they must outlive the object, which is
        // destroyed before the lambda returns.
        auto first = std::make_unique<AudioClip>(), second = std::make_unique<AudioClip>();
        a->PlayMusic(*first);
        // Asked for before any frame has run, yet it does not replace the first clip at once: it
        // takes over only after a fade counted in frames.
        a->PlayMusic(*second);
        Frames(1, step);
        EXPECT_EQ(music->clip.Get(), first.get()) << "the first clip sounds at once";
        if (mute) AudioControls::Get().muteMusic();
        // Starts at 1 for the frame already run. The limit of 100 ends the loop if the second clip
        // never takes over.
        int frames = 1;
        while (music->clip.Get() != second.get() && frames < 100) {
            Frames(1, step);
            frames++;
        }
        // The switch comes while the music is turned down; these frames let the volume climb back
        // to 1.
        Frames(12, step);
        EXPECT_EQ(a->CurrentMusic(), second.get());
        EXPECT_FLOAT_EQ(music->volume, 1.0f);
        EXPECT_EQ(a->IsMusicMuted(), mute) << "a muted change runs on silently";
        Object::DestroyImmediate(o);
        return frames;
    };
    int quick = framesToSwitch(1.0 / 60, false);
    // A frame of 0.25 s is fifteen times as long as the quick one, so a fade that followed time
    // would need far fewer frames.
    int slow = framesToSwitch(0.25, true);
    EXPECT_EQ(quick, slow) << "the steps do not depend on the frame's length";
    EXPECT_LE(quick, 11);
    EXPECT_GE(quick, 9);
    EXPECT_EQ(Logged("Awake AudioManager"), 2);
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(MediaTest, AClickSoundsOnceAndSpringsTheButtonBackAlsoWhilePaused) {
    Object& audio = Object::Create("Audio");
    auto* manager = audio.Add<AudioManager>();
    manager->audioSource = Ref<AudioSource>(audio.Add<AudioSource>());
    manager->sfxAudioSource = Ref<AudioSource>(audio.Add<AudioSource>());
    Object& root = Object::Create("Root");
    root.SetActive(false); // its start would load the menu
    auto* main = root.Add<MainController>();
    AudioClip click;
    click.path = "Sounds/click";
    main->audioClipButtonClicked = Ref<AudioClip>(&click);
    std::vector<std::string> played;
    // The handler writes into a local vector, so it is unsubscribed at the end of the test, before
    // that vector goes.
    EventToken listening = Audio::ClipStarted().Subscribe([&](const AudioClip& c) { played.push_back(c.path); });

    Object& button = Object::Create("Play");
    bool grown = false;
    // Still running when the click comes. The click must complete it, leaving the scale at 2, or
    // the punch would start from a half-grown button.
    Tweens::Scale(button, 2.f, 1).OnComplete([&] { grown = true; });
    Frames(6);
    Time::SetTimeScale(0);
    main->OnButtonExClicked(&button);
    EXPECT_EQ(played, std::vector<std::string>{"Sounds/click"});
    EXPECT_FALSE(grown) << "the running tween is completed without its callbacks";
    float least = 2;
    for (int i = 0; i < 12; i++) {
        Frames(1);
        // Keeps the smallest scale seen, since the punch dips and returns within the loop. It must
        // fall below 1.84 but not below 1.70.
        least = std::min(least, button.GetTransform().LocalScale().x);
    }
    EXPECT_LT(least, 2 * 0.92f) << "the punch runs on real time, while the game stands still";
    EXPECT_GE(least, 2 * 0.85f - 1e-4f) << "at most 15 % of the scale the completed tween left";
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 2) << "and back to it after a fifth of a second";
    Time::SetTimeScale(1);
    Audio::ClipStarted().Unsubscribe(listening);
}

TEST_F(MediaTest, TheRootSceneLoadsTheMenuUnderTheSplashUnlessAMatchIsLoaded) {
    WriteAsset("Scenes/Menu.yaml", "scene: Menu\nobjects: []\n");
    WriteAsset("Scenes/Game.yaml", "scene: Game\nobjects: []\n");
    WriteAsset("Scenes/Root.yaml", R"(scene: Root
objects:
  - name: MainController
    components: [{type: Follower.MainController}]
  - name: Splash
    components: [{type: SplashScreenController, splashScreen: Splash/Panel}]
    children:
      - name: Panel
)");
    SceneManager::LoadNow("Root", LoadMode::Additive);
    Frames(3);
    EXPECT_TRUE(SceneManager::IsLoaded("Menu"));
    EXPECT_TRUE(Object::Find("Panel")) << "the splash waits for the rewards client, which no test app starts";

    SceneManager::UnloadNow("Menu");
    SceneManager::UnloadNow("Root");
    // The match is loaded before the root scene, because the root's controller decides on the menu
    // as it starts.
    SceneManager::LoadNow("Game", LoadMode::Additive);
    SceneManager::LoadNow("Root", LoadMode::Additive);
    Frames(3);
    EXPECT_FALSE(SceneManager::IsLoaded("Menu"));
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(MediaTest, TheLoadingSignLightsEachSignThenNoneThenStartsAgain) {
    Object& o = Object::Create("Sign");
    auto* sign = o.Add<LoadSign>();
    auto lit = std::make_unique<Sprite>(), unlit = std::make_unique<Sprite>();
    // The sprites are told apart by address alone. In pattern below, an image with no sprite yet
    // also counts as unlit.
    sign->activeSignSprite = Ref<Sprite>(lit.get());
    sign->deactiveSingSprite = Ref<Sprite>(unlit.get());
    sign->cooldown = 0.5f;
    std::vector<Image*> images;
    for (int i = 0; i < 3; i++) {
        images.push_back(Object::Create("s" + std::to_string(i), &o).Add<Image>());
        sign->signes.emplace_back(images.back());
    }
    auto pattern = [&] {
        std::string s;
        for (Image* i : images) s += i->sprite.Get() == lit.get() ? '*' : '.';
        return s;
    };
    std::vector<std::string> seen;
    // A step every six frames of 0.1 s: the time that went below zero is not carried over.
    for (int i = 0; i < 36; i++) {
        Engine::Frame(0.1);
        // Records changes only, so seen holds the order of patterns and not how long each one
        // lasted.
        if (seen.empty() || seen.back() != pattern()) seen.push_back(pattern());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"...", "*..", "**.", "***", "...", "*.."}));
    sign->Deactive();
    std::string frozen = pattern();
    // Three seconds would be enough for several more steps, so an unchanged pattern shows that the
    // sign has stopped.
    Frames(30, 0.1);
    EXPECT_EQ(pattern(), frozen);
}

} // namespace
} // namespace bm::test
