/*
 * Runs the wheel window, its prize slots and the menu button with its countdown. A tap leads from
 * OnSpinClick through a rewarded ad and an interstitial to StartSpin, which starts the turning and
 * the back end's draw side by side. The two meet in the answered and reward fields: the wheel
 * coasts until the draw is in, then brakes for the slot with that amount, and EndSpin makes the
 * window usable again. Window and button read one shared lottery source, which UseLottery has to
 * fill before either can leave its loading state.
 */
#include "rewards/windows/FortuneWheel.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "framework/app/AppBoot.h"
#include "framework/util/ExtentionMethods.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/text/UIExtentions.h"
#include "ui/util/UnscaledWait.h"
#include "ui/windows/WindowsManager.h"

#include <fmt/format.h>

namespace bm {

namespace {
// Its functions are empty until UseLottery sets them, which is why users test them before a call.
WheelLottery& SharedLottery() {
    static WheelLottery lottery;
    return lottery;
}
/// A reminder is worth scheduling only for a longer wait than this.
constexpr TimeSpan reminderThreshold = 60 * WallClock::TicksPerSecond;
} // namespace

// The first amount is the first possible reward; the others count from the minimum consolatory
// prize to the maximum and start over. A first reward of 100, a range of 1 to 3 and 6 slots give
// 100, 1, 2, 3, 1, 2. On a failure the result is empty and the reason goes to error, if given; a
// count of 0 or less is empty with no reason.
std::vector<int> WheelAmounts(const InstantLotteryConfig* config, int count, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<int>{};
    };
    if (!config) return fail("Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!");
    if (config->possibleRewards.empty()) return fail("Lottery config '" + config->id + "' has no possible rewards!");
    // A single slot shows only the first reward, so the range matters from two slots on.
    if (count > 1 && config->minConsolatoryPrize > config->maxConsolatoryPrize)
        return fail("Lottery config '" + config->id + "' has a minimum consolatory prize above its maximum!");
    std::vector<int> amounts;
    if (count <= 0) return amounts;
    amounts.push_back(config->possibleRewards.front().amount);
    int next = config->minConsolatoryPrize;
    while (static_cast<int>(amounts.size()) < count) {
        amounts.push_back(next);
        next = next >= config->maxConsolatoryPrize ? config->minConsolatoryPrize : next + 1;
    }
    return amounts;
}

// The middle of a slot in whole degrees. With 8 slots the step is 45, so slot 0 stands at 22 and
// slot 1 at 67.
float WheelSlotAngle(int index, int count) {
    if (count <= 0) return 0;
    int step = 360 / count;
    return static_cast<float>(step / 2 + index * step);
}

// ---- slot ---------------------------------------------------------------------

void FortuneWheelReward::OnSetUp(const int& amount) {
    // Undoes a scale left by a victory animation that did not finish.
    if (Image* i = rewardIcon.Get()) i->GetTransform().SetLocalScale(Vec3(1));
    if (Text* t = rewardAmount.Get()) t->SetText(std::to_string(amount));
    Image* image = rewardIcon.Get();
    if (!image || iconsMap.empty()) return;
    // The first icon is the fallback for an amount that has no entry of its own.
    image->sprite = iconsMap.front().icon;
    for (const GlimmetIcon& entry : iconsMap)
        if (entry.amount == amount) {
            image->sprite = entry.icon;
            break;
        }
}

// Takes about half a second, since t runs at twice the frame time. The image is looked up again
// after each wait because it may be destroyed meanwhile.
Routine FortuneWheelReward::VictoryRoutine() {
    Image* image = rewardIcon.Get();
    if (!image) co_return;
    Ref<Image> icon = image;
    float t = 0;
    while (true) {
        t += 2 * Time::Delta();
        if (Image* i = icon.Get()) i->GetTransform().SetLocalScale(Vec3(victoryCurve.Evaluate(t)));
        // Tested after the scale is set, so the curve's end is applied before the icon returns to
        // its normal size.
        if (t >= 1) break;
        co_await Wait::NextFrame();
    }
    co_await Wait::NextFrame();
    if (Image* i = icon.Get()) i->GetTransform().SetLocalScale(Vec3(1));
}

// ---- window -------------------------------------------------------------------

void FortuneWheelWindow::UseLottery(WheelLottery lottery) { SharedLottery() = std::move(lottery); }
const WheelLottery& FortuneWheelWindow::Lottery() { return SharedLottery(); }
// The functions are tested before they are called, and a ready source must also give a handler
// that is not null.
bool FortuneWheelWindow::LotteryReady() {
    const WheelLottery& l = SharedLottery();
    return l.initialized && l.instant && l.initialized() && l.instant();
}

void FortuneWheelWindow::Open() {
    if (IApp* app = App<>::Core())
        if (IWindowsManager* windows = app->WindowsManager()) windows->Show<FortuneWheelWindow>();
}

InstantLotteryHandler* FortuneWheelWindow::Instant() const { return LotteryReady() ? Lottery().instant() : nullptr; }

void FortuneWheelWindow::OnAppInitialized() {
    Window::OnAppInitialized();
    if (Button* b = spinButton.Get()) b->onClick.Subscribe(this, [this] { OnSpinClick(); });
    IApp* app = App<>::Core();
    wallet = app ? app->GetModule<IWalletManager>() : nullptr;
    if (Lottery().init) Lottery().init();
    if (app && app->Boot()) app->Boot()->OnPaused().Subscribe(this, [this] { OnPause(); });
}

void FortuneWheelWindow::OnStartShowing() {
    Window::OnStartShowing();
    // A show may find the window of an earlier spin that its hiding cut short.
    if (!spinHandle.IsRunning()) spinning = false;
    if (!LotteryReady()) {
        if (Object* o = loadingState.Get()) o->SetActive(true);
        if (Object* o = readyState.Get()) o->SetActive(false);
        // The start may have failed (no network at boot): every show tries
        // again, and a show that stays on its loading state says why.
        if (Lottery().init)
            if (IPromisePtr<> started = Lottery().init())
                started->Catch([](const Exception& e) {
                    Log::Warning("The fortune wheel cannot load its lotteries: " + ExceptionMessage(e));
                });
    }
    IApp* app = App<>::Core();
    ITimer* timer = app ? app->Timer() : nullptr;
    // Without a timer nothing can wait for the lotteries, so the window draws now or stays on its
    // loading state for this show.
    if (!timer) {
        if (LotteryReady()) Draw();
        return;
    }
    Ref<FortuneWheelWindow> self = this;
    timer->WaitUntil([] { return LotteryReady(); })->Done([self] {
        // The wait can outlast the window or its showing, so both are checked before drawing.
        if (FortuneWheelWindow* w = self.Get(); w && w->IsShown()) w->Draw();
    });
}

void FortuneWheelWindow::Draw() {
    UpdateGlimmets();
    if (Object* o = loadingState.Get()) o->SetActive(false);
    if (Object* o = readyState.Get()) o->SetActive(true);
    std::vector<int> amounts = GetRewards();
    // Without amounts the slots are cleared and the spin button is disabled; OnSpinClick tests the
    // same flag.
    usable = !amounts.empty();
    if (ElementSet* set = rewardSet.Get()) {
        if (usable)
            set->SetUp<FortuneWheelReward>(amounts);
        else
            set->Clear();
        // The angle comes from a slot's place among the active elements. SpinRoutine counts the
        // same way to find the prize, so the two orders must stay alike.
        int k = 0;
        for (FortuneWheelReward* slot : set->GetActiveElements<FortuneWheelReward>())
            slot->GetTransform().SetLocalEulerAngles({0, 0, WheelSlotAngle(k++, rewardsAmount)});
    }
    // A draw during a spin must not free the buttons; EndSpin does that.
    if (!spinning) {
        if (Button* b = spinButton.Get()) b->interactable = usable;
        SetCloseButtonActive(true);
    }
    UpdateTexts();
}

std::vector<int> FortuneWheelWindow::GetRewards() {
    numbersBuffer.clear();
    InstantLotteryHandler* instant = Instant();
    std::string error;
    numbersBuffer = WheelAmounts(instant ? instant->GetConfig(LOTTERY_ID) : nullptr, rewardsAmount, &error);
    if (!error.empty()) Log::Error(error);
    // Each draw mixes the places anew, so the first reward has no fixed slot.
    ExtentionMethods::Shuffle(numbersBuffer);
    return numbersBuffer;
}

void FortuneWheelWindow::UpdateTexts() {
    InstantLotteryHandler* instant = Instant();
    if (!instant) return;
    bool onCooldown = instant->IsOnCooldown(LOTTERY_ID);
    TimeSpan cooldown = instant->GetLotteryCooldown(LOTTERY_ID);
    if (Text* t = cooldownText.Get()) {
        t->GetObject().SetActive(onCooldown);
        t->SetText(UIExtentions::ToTimerString(cooldown));
    }
    // Zero is a set value here, unlike the empty state before the first call, in which Update
    // leaves the texts alone.
    updatedCooldown = onCooldown ? cooldown : 0;
    if (Button* b = spinButton.Get()) b->GetObject().SetActive(!onCooldown && usable);
    if (Text* t = limitText.Get()) {
        // Without settings there is no allowed number to count against.
        const InstantLotteryConfig* config = instant->GetConfig(LOTTERY_ID);
        if (config) {
            int allowed = config->maximumAttempts;
            // Shows the attempts used: 5 allowed with 2 left reads "3/5".
            t->SetText(fmt::format("{0}/{1}", allowed - instant->GetLotteryAttemptsLeft(LOTTERY_ID), allowed));
        } else {
            t->SetText("");
        }
    }
}

void FortuneWheelWindow::UpdateGlimmets() {
    if (Text* t = glimmetsText.Get(); t && wallet) t->SetText(std::to_string(wallet->Credits().Value()));
}

void FortuneWheelWindow::Update() {
    // Only this line turns the wheel; the spin just changes the angle.
    if (ElementSet* set = rewardSet.Get()) set->GetTransform().SetLocalEulerAngles({0, 0, angle});
    if (!updatedCooldown) return;
    InstantLotteryHandler* instant = Instant();
    if (!instant) return;
    TimeSpan current = instant->GetLotteryCooldown(LOTTERY_ID);
    // Refreshes after a full second of change: a text made at 90 seconds is redone when 89 are
    // left, not in each frame.
    if (*updatedCooldown - current >= WallClock::TicksPerSecond) {
        UpdateTexts();
        updatedCooldown = current;
    }
}

void FortuneWheelWindow::OnSpinClick() {
    if (spinning || !usable) return;
    if (Button* b = spinButton.Get()) b->interactable = false;
    reward = 0;
    // Set before the ad is asked for, so a second tap during the ads is ignored. Any way out that
    // does not reach StartSpin has to go through giveUp, or the button stays locked.
    spinning = true;
    IApp* app = App<>::Core();
    IAdsManager* ads = app ? app->GetModule<IAdsManager>() : nullptr;
    Ref<FortuneWheelWindow> self = this;
    auto giveUp = [self] {
        if (FortuneWheelWindow* w = self.Get()) {
            w->spinning = false;
            if (Button* b = w->spinButton.Get()) b->interactable = true;
        }
    };
    auto rewarded = ads ? ads->ShowRewardedWithLoadingWindow(LOTTERY_ID) : nullptr;
    if (!rewarded) {
        giveUp();
        return;
    }
    auto afterAd = [self, ads, giveUp](bool success) {
        auto next = [self, success, giveUp] {
            if (!success) {
                giveUp();
                return;
            }
            if (FortuneWheelWindow* w = self.Get()) w->StartSpin();
        };
        // Asked for after the rewarded ad whether or not that was earned. Its own outcome does not
        // matter: a failed or absent interstitial still leads on to the spin, provided the
        // rewarded ad succeeded.
        auto interstitial = ads->ShowInterstitial(LOTTERY_ID);
        if (interstitial)
            interstitial->Always(next);
        else
            next();
    };
    rewarded->Done([afterAd](const bool& success) { afterAd(success); });
    rewarded->Catch([afterAd](const Exception&) { afterAd(false); });
}

void FortuneWheelWindow::StartSpin() {
    // Cleared before the routine starts, otherwise the answer of the last spin would end the
    // coasting early.
    answered = false;
    reward = 0;
    // The window may have been closed during the ads: the prize is still drawn.
    if (IsActiveAndEnabled()) spinHandle = StartRoutine(SpinRoutine());
    Ref<FortuneWheelWindow> self = this;
    auto enroll = [self] {
        InstantLotteryHandler* instant = Lottery().instant ? Lottery().instant() : nullptr;
        FortuneWheelWindow* w = self.Get();
        if (!w) return;
        if (!instant) {
            w->EndSpin(nullptr);
            return;
        }
        instant->Enroll(LOTTERY_ID)->Done([self](const LotteryResult& result) {
            FortuneWheelWindow* w = self.Get();
            if (!w) return;
            if (result.type != LotteryResultType::Success) {
                // The spin ends here, also in a window that stays alive when hidden.
                w->StopRoutine(w->spinHandle);
                w->spinHandle = {};
                w->EndSpin(nullptr);
                w->Hide();
                if (WindowsManager* m = w->Manager()) m->Show<PopUpWindow>(std::string("generic_error"));
                return;
            }
            w->reward = result.rewardAmount;
            w->answered = true;
            // With no routine running, because the window was inactive or its hiding cut the spin
            // short, nothing else would end the spin. It ends here without an animation.
            if (!w->spinHandle.IsRunning()) w->EndSpin(nullptr);
        });
    };
    IApp* app = App<>::Core();
    if (ITimer* timer = app ? app->Timer() : nullptr)
        timer->WaitUntil([] { return LotteryReady(); })->Done(enroll);
    else
        enroll();
}

// Speeds up, coasts, then brakes. The speed is applied with the fixed step once per frame, so the
// turning depends on the number of frames, while the coasting time is counted in real frame time.
Routine FortuneWheelWindow::SpinRoutine() {
    SetCloseButtonActive(false);
    float speed = 0, turned = 0;
    const float limit = 360;
    co_await Wait::NextFrame();
    const float step = Time::FixedDelta();
    // The run-up ends at the top speed or after one full turn, whichever comes first.
    while (speed < maxSpinSpeed && turned < limit) {
        speed += step * spinAcceleration;
        turned += speed * step;
        angle += speed * step;
        co_await Wait::NextFrame();
    }
    // Coast for a while, and at least until the back end has drawn the prize.
    float coast = Random::Shared().Range(1.0f, 3.0f);
    // Lasts 1 to 3 seconds at least, and has no limit of its own while the answer is out; a
    // refused draw stops the routine from StartSpin.
    while (!answered || coast > 0) {
        coast -= Time::Delta();
        angle += speed * step;
        co_await Wait::NextFrame();
    }
    // The lower bound of 1 keeps a slot count of 0 from dividing by zero.
    float slot = 360.0f / static_cast<float>(std::max(1, rewardsAmount));
    FortuneWheelReward* winner = nullptr;
    if (ElementSet* set = rewardSet.Get()) {
        int index = 0;
        for (FortuneWheelReward* e : set->GetActiveElements<FortuneWheelReward>()) {
            // Several slots may show the same amount; the first one found is taken.
            if (e->Value() == reward) {
                winner = e;
                break;
            }
            index++;
        }
        // A prize that no slot shows: the wheel slows down where it is.
        if (winner) angle = -(slot * 0.5f + static_cast<float>(index) * slot);
    }
    // The slot may be gone when the wheel stands still; the spin then ends without a victory
    // animation.
    Ref<FortuneWheelReward> win = winner;
    turned = 0;
    while (speed > 0) {
        // Clamped to exactly 0, which ends the loop and keeps the wheel from turning back.
        speed = std::max(speed - step * spinAcceleration, 0.0f);
        angle += speed * step;
        turned += speed * step;
        co_await Wait::NextFrame();
    }
    spinHandle = {};
    EndSpin(win.Get());
}

// The common end of a spin, drawn or failed; null means no slot to celebrate. The texts are
// renewed because the draw may have used an attempt or started the cooldown.
void FortuneWheelWindow::EndSpin(FortuneWheelReward* winner) {
    if (winner) winner->StartRoutine(winner->VictoryRoutine());
    spinning = false;
    UpdateTexts();
    if (Button* b = spinButton.Get()) b->interactable = usable;
    SetCloseButtonActive(true);
    UpdateGlimmets();
}

// Schedules a reminder for the end of the cooldown, with the delay in whole seconds. A wait of 90
// seconds is scheduled as 90, while one of exactly 60 is left out.
void FortuneWheelWindow::OnPause() {
    InstantLotteryHandler* instant = Instant();
    if (!instant || !instant->IsOnCooldown(LOTTERY_ID)) return;
    TimeSpan cooldown = instant->GetLotteryCooldown(LOTTERY_ID);
    if (cooldown <= reminderThreshold) return;
    IApp* app = App<>::Core();
    INotificationsManager* notifications = app ? app->GetModule<INotificationsManager>() : nullptr;
    if (!notifications) return;
    notifications->ScheduleDefault("fortune_wheel_notification", "fortune_wheel_notification_message",
                                   cooldown / WallClock::TicksPerSecond);
}

// ---- menu button -----------------------------------------------------------------

void ShowFortuneWheelButton::OnPointerClick(PointerEventData&) {
    IApp* app = App<>::Core();
    IWindowsManager* windows = app ? app->WindowsManager() : nullptr;
    if (!windows) return;
    windows->Show<FortuneWheelWindow>();
    if (auto* window = windows->GetWindow<FortuneWheelWindow>()) {
        Ref<ShowFortuneWheelButton> self = this;
        // The countdown starts when the window hides, since a spin made in it may have begun a
        // cooldown. The button itself may be gone or inactive by then.
        window->HidePromise()->Done([self] {
            if (ShowFortuneWheelButton* b = self.Get(); b && b->IsActiveAndEnabled()) b->StartCooldown();
        });
    }
}

void ShowFortuneWheelButton::StartCooldown() {
    if (!cooldownText) return;
    // Ends an earlier countdown, so that two routines do not write to the same text.
    StopAllRoutines();
    cooldownText->SetText("...");
    StartRoutine(CooldownRoutine());
}

Routine ShowFortuneWheelButton::CooldownRoutine() {
    while (!FortuneWheelWindow::LotteryReady()) co_await Wait::NextFrame();
    const char* id = FortuneWheelWindow::LOTTERY_ID;
    InstantLotteryHandler* instant = FortuneWheelWindow::Lottery().instant();
    if (!instant->IsOnCooldown(id)) {
        if (Text* t = cooldownText.Get()) t->SetText("");
        co_return;
    }
    TimeSpan left = instant->GetLotteryCooldown(id);
    while (left > 0) {
        if (Text* t = cooldownText.Get()) t->SetText(UIExtentions::ToTimerString(left));
        co_await WaitUnscaled(1);
        // The time left is asked for again after each second instead of being counted down, so
        // late frames add no error. A missing handler counts as 0 and ends the loop.
        instant = FortuneWheelWindow::Lottery().instant();
        left = instant ? instant->GetLotteryCooldown(id) : 0;
    }
    // The wheel is free again: no stale countdown on the button.
    if (Text* t = cooldownText.Get()) t->SetText("");
}

} // namespace bm
