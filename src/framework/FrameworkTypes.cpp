/*
 * Binds fixed text names to the framework's C++ types and starts its shared services. Plain
 * objects, settings and exchanged records go to TypeRegistry, while module interfaces go to
 * ModuleRegistry, where the module container in App.cpp also gets short names for its messages.
 * Registration has to come before anything is looked up by name.
 */
#include "framework/FrameworkTypes.h"

#include "framework/app/AppBoot.h"
#include "framework/async/Dispatcher.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/util/SecurityUtil.h"

namespace bm {

void RegisterFrameworkTypes() {
    // The string, not the C++ name, is the key here. Renaming a class is therefore harmless as
    // long as its string stays, while changing a string cuts off whatever was stored under it.
    // These names start with "Framework.", unlike the longer prefix of the interfaces below.
    TypeRegistry::Get()
        .Add<Dispatcher>("Framework.Dispatcher")
        .Add<ModuleConfig>("Framework.ModuleConfig")
        .Add<BootConfig>("Framework.BootConfig")
        .Add<WebTokenConfig>("Framework.WebTokenConfig")
        .Add<OfferWallConfig>("Framework.OfferWallConfig")
        .Add<QuestConfig>("Framework.QuestConfig")
        .Add<QuestData>("Framework.QuestData")
        .Add<AchievementConfig>("Framework.AchievementConfig")
        .Add<AchievementData>("Framework.AchievementData")
        .Add<Offer>("Framework.Offer")
        .Add<OfferData>("Framework.OfferData")
        .Add<Wallet>("Framework.Wallet")
        .Add<CloudScriptResponse>("Framework.CloudScriptResponse");

    // AppCore asks for ITimer, ISerializator, IServerTime and ILocalizationManager by C++ type and
    // creates them ahead of the other modules. AddInterface names a contract without giving an
    // implementation; DummyModule, at the end, is the one concrete module added here.
    ModuleRegistry::Get()
        // core services and the window manager
        .AddInterface<ITimer>("Brindle.Framework.ITimer")
        .AddInterface<ISerializator>("Brindle.Framework.ISerializator")
        .AddInterface<IServerTime>("Brindle.Framework.IServerTime")
        .AddInterface<ILocalizationManager>("Brindle.Framework.ILocalizationManager")
        .AddInterface<INetworkManager>("Brindle.Framework.INetworkManager")
        .AddInterface<IResourcesManager>("Brindle.Framework.IResourcesManager")
        .AddInterface<ICoroutineManager>("Brindle.Framework.ICoroutineManager")
        .AddInterface<IWindowsManager>("Brindle.Framework.IWindowsManager")
        .AddInterface<IEventManager>("Brindle.Framework.IEventManager")
        // service modules
        .AddInterface<ICloudAuthentication>("Brindle.Framework.ICloudAuthentication")
        .AddInterface<ICloudScriptManager>("Brindle.Framework.ICloudScriptManager")
        .AddInterface<ICloudConfigManager>("Brindle.Framework.ICloudConfigManager")
        .AddInterface<ICloudLeaderboards>("Brindle.Framework.ICloudLeaderboards")
        .AddInterface<IFacebookCloudAuthentication>("Brindle.Framework.IFacebookCloudAuthentication")
        .AddInterface<IFacebookProfile>("Brindle.Framework.IFacebookProfile")
        .AddInterface<IAdsManager>("Brindle.Framework.IAdsManager")
        .AddInterface<IAdsLogger>("Brindle.Framework.IAdsLogger")
        .AddInterface<IAnalyticsManager>("Brindle.Framework.IAnalyticsManager")
        .AddInterface<IInstallReferrerProvider>("Brindle.Framework.IInstallReferrerProvider")
        .AddInterface<IProgressTracker>("Brindle.Framework.IProgressTracker")
        .AddInterface<IWalletManager>("Brindle.Framework.IWalletManager")
        .AddInterface<IOfferWallReceiver>("Brindle.Framework.IOfferWallReceiver")
        .AddInterface<ICustomOfferWall>("Brindle.Framework.ICustomOfferWall")
        .AddInterface<IOfferWall>("Brindle.Framework.IOfferWall")
        .AddInterface<IPrivacyPolicyProvider>("Brindle.Framework.IPrivacyPolicyProvider")
        .AddInterface<IRateUsManager>("Brindle.Framework.IRateUsManager")
        .AddInterface<INotificationsManager>("Brindle.Framework.INotificationsManager")
        .AddInterface<ISoundManager>("Brindle.Framework.ISoundManager")
        .AddInterface<ICameraController>("Brindle.Framework.ICameraController")
        .AddInterface<ICloudStorage>("Brindle.Framework.ICloudStorage")
        .AddInterface<IConfigManager>("Brindle.Framework.IConfigManager")
        .AddInterface<IViewFactory>("Brindle.Framework.IViewFactory")
        .AddInterface<ISecurePrefs>("Brindle.Framework.ISecurePrefs")
        .AddInterface<IFirebase>("Brindle.Framework.IFirebase")
        .AddModule<DummyModule>("Brindle.Framework.DummyModule");
}

void StartFramework() {
    // The promise pool is filled first, so it is ready before the dispatcher object exists.
    // Neither step checks whether it has run before, so a guard against a second call would belong
    // to the caller.
    Promise<>::Init();
    Dispatcher::Initialize();
}

} // namespace bm
