#include "rewards/windows/RewardsWindowTypes.h"

#include "rewards/windows/FortuneWheel.h"
#include "rewards/windows/OfferView.h"
#include "rewards/windows/ProgressTrackerWindow.h"
#include "rewards/windows/TrackerNotices.h"

namespace bm {

void RegisterRewardsWindowTypes() {
    TypeRegistry::Get()
        .Add<TabPanel>("Rewards.TabPanel")
        .Add<QuestView>("Rewards.QuestView")
        .Add<AchievementView>("Rewards.AchievementView")
        .Add<ProgressTrackerWindow>("Rewards.ProgressTrackerWindow")
        .Add<NotificationWindow>("Rewards.NotificationWindow")
        .Add<ProgressNotificator>("Rewards.ProgressNotificator")
        .Add<OpenProgressTrackerButton>("Rewards.OpenProgressTrackerButton")
        .Add<OfferView>("Rewards.OfferView")
        .Add<FortuneWheelReward>("Rewards.FortuneWheelReward")
        .Add<FortuneWheelWindow>("Rewards.FortuneWheelWindow")
        .Add<ShowFortuneWheelButton>("Rewards.ShowFortuneWheelButton");
}

} // namespace bm
