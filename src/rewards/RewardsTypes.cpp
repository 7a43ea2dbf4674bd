/*
 * Binds C++ types and modules to the text names by which data refers to them.
 * RegisterAllFrameworkTypes runs the registration of each layer in turn and ends with the rewards
 * client's own, which in turn ends with its windows.
 */
#include "rewards/RewardsTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/Fields.h"
#include "engine/device/DeviceTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Module.h"
#include "platform/BackendSettings.h"
#include "platform/PlatformTypes.h"
#include "rewards/Lottery.h"
#include "rewards/NoticeLane.h"
#include "rewards/ProgressTracker.h"
#include "rewards/Quillory.h"
#include "rewards/QuilloryApp.h"
#include "rewards/QuilloryBootstrap.h"
#include "rewards/QuilloryOfferWall.h"
#include "rewards/windows/RewardsWindowTypes.h"
#include "services/ServicesTypes.h"
#include "ui/UiTypes.h"

namespace bm {

void RegisterRewardsTypes() {
    // The strings are independent of the class names: a class can be renamed freely, but a changed
    // string no longer matches the data that uses it.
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
    // Modules are registered as a pair, the implementation and the interface it is found by.
    ModuleRegistry::Get()
        .AddModule<ProgressTracker, IProgressTracker>("Rewards.ProgressTracker")
        .AddModule<QuilloryOfferWall, ICustomOfferWall>("Rewards.QuilloryOfferWall");
    RegisterRewardsWindowTypes();
}

void RegisterAllFrameworkTypes() {
    // The flag is set before the work starts, so a nested call returns at once. It is a plain
    // bool, which expects calls from one thread.
    static bool done = false;
    if (done) return;
    done = true;
    // The order follows the layers: each one's types may name the ones before.
    RegisterTweenTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterRenderTypes();
    RegisterWidgetTypes();
    RegisterAudioTypes();
    RegisterDeviceTypes();
    RegisterPlatformTypes();
    RegisterBackendTypes();
    RegisterFrameworkTypes();
    RegisterUiTypes();
    RegisterServicesTypes();
    RegisterRewardsTypes();
}

} // namespace bm
