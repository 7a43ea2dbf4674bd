#include "rewards/RewardsTypes.h"

#include "engine/core/Fields.h"
#include "framework/modules/Module.h"
#include "rewards/ProgressTracker.h"

namespace bm {

void RegisterRewardsTypes() {
    TypeRegistry::Get()
        .Add<ProgressTrackerConfig>("Rewards.ProgressTrackerConfig")
        .Add<ProgressData>("Rewards.ProgressData")
        .Add<ProgressChecksum>("Rewards.ProgressChecksum");
    ModuleRegistry::Get().AddModule<ProgressTracker, IProgressTracker>("Rewards.ProgressTracker");
}

} // namespace bm
