/*
 * Runs the coin counter, the experience bar, the currency fly-in and the safe area frame by frame
 * and checks what they show. The fixture opens the store, writes small templates and builds panels
 * by hand. A balance goes from UserData to the counter, which subtracts valueToBeAdded, the part
 * still in flight; SpawnCoins holds back the whole gain there and releases it as the icons arrive.
 * Panels, fly-in layer and padding are reached through shared state.
 */
#include "foundation/kit/Panels.h"

#include "FoundationFixture.h"
#include "engine/scene/Input.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/WidgetTypes.h"
#include "foundation/app/UserData.h"
#include "foundation/kit/CurrencyEffectController.h"
#include "foundation/kit/SafeArea.h"
#include "foundation/store/RemoteVars.h"
#include <cmath>

namespace bm::test {
namespace {

// A coin counter, an experience panel with a bar and the fly-in layer, on the
// old levelling scheme unless a test says otherwise.
class PanelsTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
        Tweens::Install();
        RegisterWidgetTypes();
        RemoteVars::Add("player_experience", "level_up_data", "200");
        // With this flag off, the level is the total experience divided by 200, rounded down, and
        // the remainder fills the bar.
        SecurePrefs::SetBool("is_using_new_level_up_data", false);
        UserData::Initialize();
        Input::SetScreenSize({1242, 2208});
        WriteAsset("Templates/Kit/FlyCoin.yaml",
                   "template:\n  name: FlyCoin\n  components:\n    - {type: RectTransform}\n");
        WriteAsset("Templates/Kit/FlyLabel.yaml",
                   "template:\n  name: FlyLabel\n  components:\n    - {type: RectTransform}\n"
                   "    - {type: CanvasGroup}\n  children:\n    - name: Text\n      components:\n"
                   "        - {type: RectTransform}\n        - {type: Text}\n");
    }
    PanelCoin& Coins(const char* name = "Coins") {
        Object& o = Object::Create(name);
        o.Add<RectTransform>();
        auto* text = Object::Create("Value", &o).Add<Text>();
        auto* p = o.Add<PanelCoin>();
        p->valueText = Ref<Text>(text);
        return *p;
    }
    PanelExperience& Level() {
        Object& o = Object::Create("Level");
        o.Add<RectTransform>();
        auto* p = o.Add<PanelExperience>();
        p->levelValue = Ref<Text>(Object::Create("Value", &o).Add<Text>());
        p->textExperience = Ref<Text>(Object::Create("Progress", &o).Add<Text>());
        p->sliderProgress = Ref<Slider>(Object::Create("Bar", &o).Add<Slider>());
        return *p;
    }
    CurrencyEffectController& FlyIn() {
        auto& c = CurrencyEffectController::Instance();
        c.currencyCoin = {"Templates/Kit/FlyCoin", "Templates/Kit/FlyLabel"};
        return c;
    }
    // Counts direct children of the layer by the name set in the FlyCoin template, so the two must
    // match. Without a controller the loop ends at once and the count is 0.
    int Icons() const {
        auto* c = CurrencyEffectController::Existing();
        int n = 0;
        for (size_t i = 0; c && i < c->GetObject().ChildCount(); i++)
            if (c->GetObject().Child(i).name == "FlyCoin") n++;
        return n;
    }
};

TEST_F(PanelsTest, TheCoinCounterHoldsBackWhatIsStillFlying) {
    UserData::AddCoins(1250);
    PanelCoin& p = Coins();
    p.valueToBeAdded = 50;
    Frames(1);
    EXPECT_EQ(p.valueText->text, "1200");
    p.valueToBeAdded = 0;
    Frames(1);
    EXPECT_EQ(p.valueText->text, "1250") << "plain digits, no group separator";
}

TEST_F(PanelsTest, TheLatestEnabledPanelIsWhereFlyInsLand) {
    PanelCoin& first = Coins("First");
    PanelCoin& second = Coins("Second");
    EXPECT_EQ(PanelCoin::Instance(), &second);
    second.GetObject().SetActive(false);
    EXPECT_EQ(PanelCoin::Instance(), &first);
    first.GetObject().SetActive(false);
    EXPECT_EQ(PanelCoin::Instance(), nullptr);
}

TEST_F(PanelsTest, AGainThatCrossesALevelFillsSwitchesTheNumberAndRefills) {
    SecurePrefs::SetLong("user_exp", 390);
    PanelExperience& p = Level();
    // Show takes the experience before the gain, then the gain. 390 is level 1 with 190 of 200 on
    // the bar, and the text counts from one, hence "2". 420 is level 2 with 20 left over: the text
    // ends at "3", the bar at 20 / 200 = 0.1.
    p.Show(390, 30);
    EXPECT_FLOAT_EQ(p.sliderProgress->Value(), 190.f / 200);
    EXPECT_EQ(p.levelValue->text, "2");
    // A crossing takes two fills of about half a second. 28 frames stop just short of the first
    // one's end, 3 more pass the switch, and another 30 finish the second.
    Frames(28);
    EXPECT_GT(p.sliderProgress->Value(), 0.99f) << "fills to the end first";
    EXPECT_EQ(p.levelValue->text, "2");
    Frames(3);
    EXPECT_EQ(p.levelValue->text, "3");
    Frames(30);
    EXPECT_NEAR(p.sliderProgress->Value(), 0.1f, 1e-4);

    p.Show(150, 30);
    Frames(61);
    EXPECT_NEAR(p.sliderProgress->Value(), 0.9f, 1e-4) << "same level: one fill over a second";
    EXPECT_EQ(p.levelValue->text, "1");
}

TEST_F(PanelsTest, FiftyCoinsFlyInAsFiveIconsAndTheCounterClimbsByTens) {
    UserData::AddCoins(50);
    PanelCoin& p = Coins();
    // The balance already holds the coins, yet the counter shows 50 - 50 = 0, because the gain is
    // held back until its icons land, ten coins apiece.
    FlyIn().SpawnCoins(50, {600, 1100}, &p, Color(1, 1, 1, 1));
    Frames(1);
    EXPECT_EQ(Icons(), 5);
    EXPECT_EQ(p.valueText->text, "0");
    std::vector<int64_t> seen;
    // Notes the held-back amount when it changes and stops at 0; the limit of 240 frames ends the
    // loop if the fly-in gets stuck.
    for (int i = 0; i < 240 && (seen.empty() || seen.back() != 0); i++) {
        Frames(1);
        if (seen.empty() || seen.back() != p.valueToBeAdded) seen.push_back(p.valueToBeAdded);
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{50, 40, 30, 20, 10, 0}));
    Frames(1);
    EXPECT_EQ(p.valueText->text, "50");
    EXPECT_EQ(Icons(), 0) << "every icon is gone once it arrived";
}

// Icon i lands 0.6 + 0.08 i seconds after the gain, and the counter shows its
// step in that very frame: 10, 20, 30, 40 and 50 at 0.60, 0.68, 0.76, 0.84
// and 0.92 s, each in the first frame at or after its time. The game's other
// tweens step by the smoothed frame time, which lags behind after frames in
// which time stood still (a web request pending); the fly-in keeps to the
// clock whatever came before it.
TEST_F(PanelsTest, TheCounterStepsInTheFrameEachIconLands) {
    Tweens::Setup({.smoothDelta = true, .tweenCapacity = 1000, .sequenceCapacity = 35});
    PanelCoin& p = Coins();
    Frames(60);
    Frames(10, 0); // time stands still
    Frames(1);
    UserData::AddCoins(50);
    FlyIn().SpawnCoins(50, {600, 1100}, &p, Color(1, 1, 1, 1));
    std::vector<std::string> wanted{"10", "20", "30", "40", "50"};
    std::vector<int> landed;
    for (int frame = 1; frame <= 90 && landed.size() < wanted.size(); frame++) {
        Frames(1);
        // Waits for one value at a time, so a skipped step leaves the list short and the size
        // check ends the test before landed is indexed.
        if (p.valueText->text == wanted[landed.size()]) landed.push_back(frame);
    }
    ASSERT_EQ(landed.size(), wanted.size());
    // At 60 frames a second the icons land in frames 36, 41, 46, 51 and 56; the second is due at
    // 0.68 * 60 = 40.8. Taking off 1e-6 keeps a rounding error in 0.6 * 60 from turning 36 into
    // 37.
    for (size_t i = 0; i < wanted.size(); i++)
        EXPECT_EQ(landed[i], static_cast<int>(std::ceil((0.6 + 0.08 * static_cast<double>(i)) * 60 - 1e-6)))
            << wanted[i] << " at frame " << landed[i];
}

TEST_F(PanelsTest, WithoutATargetOnlyTheLabelShows) {
    FlyIn().SpawnCoins(30, {600, 1100}, nullptr);
    Frames(1);
    EXPECT_EQ(Icons(), 0);
    auto& layer = CurrencyEffectController::Instance().GetObject();
    ASSERT_EQ(layer.ChildCount(), 1u);
    EXPECT_EQ(layer.Child(0).GetInChildren<Text>(true)->text, "+30");
    Frames(100);
    EXPECT_EQ(layer.ChildCount(), 0u) << "the label fades out and goes after a second and a half";
}

TEST_F(PanelsTest, IconsOfAClosedScreenStillArriveAndTouchNoCounter) {
    PanelCoin& p = Coins();
    FlyIn().SpawnCoins(7, {600, 1100}, &p);
    Frames(2);
    // The panel goes while icons are still on their way to it. From here on p refers to a
    // destroyed object and must not be used.
    Object::Destroy(p.GetObject());
    Frames(120);
    EXPECT_EQ(Icons(), 0);
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

class SafeAreaTest : public FoundationFixture {};

TEST_F(SafeAreaTest, ThePaddingMovesTheAnchorsInScreenFractions) {
    Input::SetScreenSize({1080, 1920});
    Object& o = Object::Create("Fitted");
    auto* rect = o.Add<RectTransform>();
    o.Add<SafeArea>();
    // Raising the lower edge by 50 and cutting the height by 50 leaves the top in place: 50 + 1870
    // = 1920. So the lower anchor moves to 50 / 1920 and the upper one stays at 1.
    SafeArea::globalSafeAreaPadding = {0, 50, 0, -50};
    Frames(1);
    EXPECT_EQ(rect->anchorMin, Vec2(0, 50.f / 1920));
    EXPECT_EQ(rect->anchorMax, Vec2(1, 1));
    SafeArea::globalSafeAreaPadding = {};
    Frames(1);
    EXPECT_EQ(rect->anchorMin, Vec2(0, 0)) << "a changed area is applied again";
}

} // namespace
} // namespace bm::test
