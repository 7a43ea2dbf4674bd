/*
 * Builds the settings and consent screens in code and drives them with the calls a tap would make.
 * The first test follows a stored mute to the label's text and colour, then flips it; the second
 * follows a refused consent from the intro through the sad panel to the stored answer. Both wire a
 * screen while its root is inactive, activate it and run a frame before reading, then check the
 * widgets and the shell.
 */
#include "../foundation/FoundationFixture.h"
#include "engine/tween/Tween.h"
#include "foundation/shell/MobileController.h"
#include "meta/settings/GDPRController.h"
#include "meta/settings/SettingsController.h"

namespace bm::test {
namespace {

// The settings screen's sound switches and the consent screen's panels and
// switches, built in code on a fresh shell.
class SettingsTest : public FoundationFixture {
protected:
    // Shell() dereferences what it gets without a check, so the tests count on the Instance() call
    // made here before they start.
    void SetUp() override {
        FoundationFixture::SetUp();
        Tweens::Install();
        MobileController::Instance();
        Frames(1);
    }
    static Ref<RectTransform> Rect(const char* name, Object* parent) {
        return Ref<RectTransform>(Object::Create(name, parent).Add<RectTransform>());
    }
    static ToggleSetting& Toggle(const char* name, Object& parent) {
        Object& o = Object::Create(name, &parent);
        auto* t = o.Add<ToggleSetting>();
        t->knobOn = Ref<Image>(Object::Create("On", &o).Add<Image>());
        t->knobOff = Ref<Image>(Object::Create("Off", &o).Add<Image>());
        return *t;
    }
    MobileController& Shell() { return *MobileController::Shell(); }
};

TEST_F(SettingsTest, AMutedSwitchOpensOffAndOneTapFlipsStoreAndText) {
    // Stored after SetUp has already made the shell, so the screen has to pick the value up when
    // it opens.
    SecurePrefs::SetBool("mute_sfx", true);
    Object& screen = Object::Create("Settings");
    // Inactive while its fields are filled, so that activation finds every reference in place.
    screen.SetActive(false);
    auto* s = screen.Add<SettingsController>();
    auto& sfx = s->userInterface.panelSound.buttonSFX;
    sfx.colorEnabled = Color(0, 1, 0, 1);
    sfx.colorDisabled = Color(1, 0, 0, 1);
    sfx.value = Ref<Text>(Object::Create("Value", &screen).Add<Text>());
    s->userInterface.panelSound.buttonBGM.value = Ref<Text>(Object::Create("Music", &screen).Add<Text>());
    s->userInterface.panelSound.self = Rect("Sound", &screen);
    s->userInterface.panelData.self = Rect("Data", &screen);
    screen.SetActive(true);
    Frames(1);
    // The stored flag is a mute, so true reads as OFF in the disabled colour. The test stores
    // nothing for the music, which opens as ON.
    EXPECT_EQ(sfx.value->text, "OFF");
    EXPECT_EQ(sfx.value->color, Color(1, 0, 0, 1));
    EXPECT_EQ(s->userInterface.panelSound.buttonBGM.value->text, "ON");

    s->ToggleSFX();
    EXPECT_FALSE(Shell().IsSFXMuted());
    EXPECT_EQ(sfx.value->text, "ON");
    EXPECT_EQ(sfx.value->color, Color(0, 1, 0, 1));
    EXPECT_FALSE(s->userInterface.panelData.self->GetObject().ActiveSelf())
        << "the data panel is for players to whom consent applies";
    EXPECT_FLOAT_EQ(s->userInterface.Hide(), 0.375f);
}

TEST_F(SettingsTest, RefusingAConsentLeadsToTheSadPanelAndUnderstandStoresTheSwitches) {
    Object& screen = Object::Create("GDPR");
    screen.SetActive(false);
    auto* g = screen.Add<GDPRController>();
    g->panelIntro = Rect("Intro", &screen);
    g->panelSettings = Rect("Settings", &screen);
    g->panelSad = Rect("Sad", &screen);
    ToggleSetting& analytics = Toggle("Analytics", screen);
    ToggleSetting& ads = Toggle("Ads", screen);
    g->toggleAnalytics = Ref<ToggleSetting>(&analytics);
    g->toggleAds = Ref<ToggleSetting>(&ads);
    screen.SetActive(true);
    Frames(1);
    g->ShowIntro();
    EXPECT_TRUE(analytics.IsOn() && ads.IsOn()) << "the intro starts from both granted";

    // Subscribed after ShowIntro, so the switches set there leave no entry: one tap must report
    // exactly one change, to off.
    std::vector<bool> changes;
    ads.onToggleChanged.Subscribe([&](bool on) { changes.push_back(on); });
    ads.OnClick();
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(ads.knobOn->GetObject().ActiveSelf());
    EXPECT_TRUE(ads.knobOff->GetObject().ActiveSelf());

    g->AcceptNewSettings();
    EXPECT_TRUE(g->panelSad->GetObject().ActiveSelf());
    EXPECT_FALSE(g->panelIntro->GetObject().ActiveSelf());
    EXPECT_FALSE(Shell().IsGDPRConsentConfirmed()) << "nothing stored on the way to the sad panel";

    // Analytics was never tapped and is stored as granted, while ads was switched off and is
    // stored as refused. Storing both also marks the consent as confirmed, which the sad panel
    // alone did not.
    g->Understand();
    EXPECT_TRUE(Shell().IsGDPRConsentConfirmed());
    EXPECT_TRUE(Shell().AnalyticsConsent());
    EXPECT_FALSE(Shell().AdsConsent());
}

} // namespace
} // namespace bm::test
