/*
 * Makes this folder's element and window types known to the type registry and connects the windows
 * to the code that opens and feeds them. The facade receives two functions that show the tracker
 * window and the wheel, and the wheel receives its access to the lotteries, so neither side has to
 * include the other.
 */
#include "rewards/windows/RewardsWindowTypes.h"

#include "rewards/Lottery.h"
#include "rewards/Quillory.h"

#include "rewards/windows/CompleteQuestForAdButton.h"
#include "rewards/windows/FortuneWheel.h"
#include "rewards/windows/OfferView.h"
#include "rewards/windows/ProgressTrackerWindow.h"
#include "rewards/windows/TrackerNotices.h"

namespace bm {

void RegisterRewardsWindowTypes() {
    TypeRegistry::Get()
        .Add<TabPanel>("Rewards.TabPanel")
        .Add<QuestView>("Rewards.QuestView")
        .Add<CompleteQuestForAdButton>("Rewards.CompleteQuestForAdButton")
        .Add<AchievementView>("Rewards.AchievementView")
        .Add<ProgressTrackerWindow>("Rewards.ProgressTrackerWindow")
        .Add<NotificationWindow>("Rewards.NotificationWindow")
        .Add<ProgressNotificator>("Rewards.ProgressNotificator")
        .Add<OpenProgressTrackerButton>("Rewards.OpenProgressTrackerButton")
        .Add<OfferView>("Rewards.OfferView")
        .Add<FortuneWheelReward>("Rewards.FortuneWheelReward")
        .Add<FortuneWheelWindow>("Rewards.FortuneWheelWindow")
        .Add<ShowFortuneWheelButton>("Rewards.ShowFortuneWheelButton");
    // The facade opens the windows through these; the wheel runs on the lotteries.
    Quillory::Windows().showTracker = [](IWindowsManager& windows, IProgressTracker& tracker) {
        // The window takes its tracker as a pointer; coming from a reference, it isn't null on
        // this path.
        windows.Show<ProgressTrackerWindow>(&tracker);
    };
    Quillory::Windows().showFortuneWheel = [](IWindowsManager& windows) { windows.Show<FortuneWheelWindow>(); };
    // Registering starts no lottery: these run when the wheel calls them. The last gives null
    // until the lotteries are initialized, so Lottery::Instant() isn't reached too early.
    FortuneWheelWindow::UseLottery(
        {[] { return Lottery::Init(); }, [] { return Lottery::Initialized(); },
         []() -> InstantLotteryHandler* { return Lottery::Initialized() ? &Lottery::Instant() : nullptr; }});
}

} // namespace bm
