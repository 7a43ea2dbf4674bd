#pragma once
// The fortune wheel: eight prize slots for the instant lottery
// "fortune_wheel". A spin costs a rewarded ad and an interstitial; the back
// end draws the prize while the wheel turns, and the wheel then comes to rest
// on a slot that shows the amount won. The window also shows the balance, the
// attempts used and the cooldown; the menu's button shows the cooldown too.
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "rewards/Lottery.h"
#include "ui/elements/ElementSet.h"
#include "ui/util/AnimationCurve.h"
#include "ui/windows/Window.h"

#include <optional>

namespace bm {

/// What the wheel needs of the lotteries. The rewards client hands it over
/// when it starts; until then the wheel waits in its loading state.
struct WheelLottery {
    /// Starts the lotteries, or retries a start that failed.
    std::function<IPromisePtr<>()> init;
    std::function<bool()> initialized;
    /// The instant lotteries; only asked for once initialized.
    std::function<InstantLotteryHandler*()> instant;
};

/// The slot amounts: the first prize, then the consolation amounts counted
/// from min to max and round again, `count` in all (before shuffling).
/// Empty, with the reason in `error`, for settings the wheel cannot use.
std::vector<int> WheelAmounts(const InstantLotteryConfig* config, int count, std::string* error = nullptr);
/// The rotation of the k-th slot: the half step, then a whole step per slot,
/// in whole degrees (22, 67, 112, ... for eight).
float WheelSlotAngle(int index, int count);

class FortuneWheelReward : public ElementFor<int> {
public:
    struct GlimmetIcon {
        int amount = 0;
        Ref<Sprite> icon;
        static void Describe(Fields<GlimmetIcon>& f) { f("amount", &GlimmetIcon::amount)("icon", &GlimmetIcon::icon); }
    };
    Ref<Image> rewardIcon;
    Ref<Text> rewardAmount;
    AnimationCurve victoryCurve = AnimationCurve::Linear(0, 1, 1, 1);
    std::vector<GlimmetIcon> iconsMap;

    static void Describe(Fields<FortuneWheelReward>& f) {
        f.Inherit<Element>();
        f("rewardIcon", &FortuneWheelReward::rewardIcon)("rewardAmount", &FortuneWheelReward::rewardAmount);
        f("victoryCurve", &FortuneWheelReward::victoryCurve)("iconsMap", &FortuneWheelReward::iconsMap);
    }
    void SetVictorious() { StartRoutine(VictoryRoutine()); }
    Routine VictoryRoutine();

protected:
    void OnClicked() override {}
    void OnSetUp(const int& amount) override;
};

class FortuneWheelWindow : public Window {
public:
    static constexpr const char* LOTTERY_ID = "fortune_wheel";

    Ref<Object> loadingState, readyState;
    Ref<ElementSet> rewardSet;
    int32_t rewardsAmount = 8;
    float maxSpinSpeed = 720;
    float spinAcceleration = 25;
    Ref<Text> glimmetsText, limitText, cooldownText;
    Ref<Button> spinButton;

    static void Describe(Fields<FortuneWheelWindow>& f) {
        f.Inherit<Window>();
        f("loadingState", &FortuneWheelWindow::loadingState)("readyState", &FortuneWheelWindow::readyState);
        f("rewardSet", &FortuneWheelWindow::rewardSet)("rewardsAmount", &FortuneWheelWindow::rewardsAmount);
        f("maxSpinSpeed", &FortuneWheelWindow::maxSpinSpeed)("spinAcceleration", &FortuneWheelWindow::spinAcceleration);
        f("glimmetsText", &FortuneWheelWindow::glimmetsText)("limitText", &FortuneWheelWindow::limitText);
        f("cooldownText", &FortuneWheelWindow::cooldownText)("spinButton", &FortuneWheelWindow::spinButton);
    }

    static void UseLottery(WheelLottery lottery);
    static const WheelLottery& Lottery();
    static bool LotteryReady();
    /// Shows the window through the application's window manager.
    static void Open();

    void OnAppInitialized() override;
    void OnStartShowing() override;
    void Update() override;

    void Draw();
    std::vector<int> GetRewards();
    void UpdateTexts();
    void UpdateGlimmets();
    void OnSpinClick();
    void OnPause();

    float Angle() const { return angle; }
    bool Spinning() const { return spinning; }
    /// The slot amounts of the current drawing, in slot order.
    const std::vector<int>& Amounts() const { return numbersBuffer; }

private:
    Routine SpinRoutine();
    void StartSpin();
    void EndSpin(FortuneWheelReward* winner);
    InstantLotteryHandler* Instant() const;

    float angle = 0;
    int32_t reward = 0;
    bool answered = false;
    bool spinning = false;
    bool usable = false;
    RoutineHandle spinHandle;
    std::optional<TimeSpan> updatedCooldown;
    IWalletManager* wallet = nullptr;
    std::vector<int> numbersBuffer;
};

/// Opens the wheel; shows the cooldown left on its own text, if it has one.
class ShowFortuneWheelButton : public Component, public PointerClickHandler {
public:
    Ref<Text> cooldownText;
    static void Describe(Fields<ShowFortuneWheelButton>& f) {
        f.Inherit<Component>();
        f("cooldownText", &ShowFortuneWheelButton::cooldownText);
    }
    void OnEnable() override { StartCooldown(); }
    void OnPointerClick(PointerEventData&) override;
    void StartCooldown();

private:
    Routine CooldownRoutine();
};

} // namespace bm
