#include "rewards/RewardsTypes.h"

#include "engine/core/Fields.h"
#include "framework/modules/Module.h"
#include "rewards/Lottery.h"
#include "rewards/NoticeLane.h"
#include "rewards/ProgressTracker.h"
#include "rewards/Quillory.h"
#include "rewards/QuilloryApp.h"
#include "rewards/QuilloryBootstrap.h"
#include "rewards/QuilloryOfferWall.h"
#include "rewards/windows/RewardsWindowTypes.h"

namespace bm {

void RegisterRewardsTypes() {
    TypeRegistry::Get()
        .Add<QuilloryConfig>("Rewards.QuilloryConfig")
        .Add<NoticeSpot>("Rewards.NoticeSpot")
        .Add<ModuleManifest>("Rewards.ModuleManifest")
        .Add<QuilloryAppBoot>("Rewards.QuilloryAppBoot")
        .Add<QuilloryBootstrap>("Rewards.QuilloryBootstrap")
        .Add<ProgressTrackerConfig>("Rewards.ProgressTrackerConfig")
        .Add<ProgressData>("Rewards.ProgressData")
        .Add<ProgressChecksum>("Rewards.ProgressChecksum")
        .Add<LotteryConfig>("Rewards.LotteryConfig");
    ModuleRegistry::Get()
        .AddModule<ProgressTracker, IProgressTracker>("Rewards.ProgressTracker")
        .AddModule<QuilloryOfferWall, ICustomOfferWall>("Rewards.QuilloryOfferWall");
    RegisterRewardsWindowTypes();
}

} // namespace bm
