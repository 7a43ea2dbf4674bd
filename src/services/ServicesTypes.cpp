/*
 * Ties stored names to C++ types for the services layer by filling two shared registries in one
 * function. TypeRegistry receives the settings, the records and one button component;
 * ModuleRegistry receives the module classes, each paired with the interface it is registered
 * under. Data that refers to one of these classes by name depends on its entry here, so the
 * function has to run before such names are looked up.
 */
#include "services/ServicesTypes.h"

#include "services/ads/AdmobAdsManager.h"
#include "services/ads/AdsMediator.h"
#include "services/analytics/AnalyticsHub.h"
#include "services/core/CoroutineManager.h"
#include "services/core/CoroutineTimer.h"
#include "services/core/JsonSerializator.h"
#include "services/core/LocalizationManager.h"
#include "services/core/ServerTimeManager.h"
#include "services/leaderboards/PlayfabLeaderboardManager.h"
#include "services/notifications/NotificationRecords.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/playfab/PlayfabCloudScriptManager.h"
#include "services/rewards/OfferWallReceiver.h"
#include "services/rewards/OpenOfferWallButton.h"
#include "services/rewards/RateUsManager.h"
#include "services/rewards/WalletManager.h"
#include "services/social/LocalFacebookProfile.h"
#include "services/social/PlayfabFacebookManager.h"

namespace bm {

// The strings are written out by hand and do not follow the C++ names: the code lives in namespace
// bm, while the names begin with "Brindle.Services.". Renaming a class therefore leaves its stored
// name as it is, whereas editing a string cuts off the data that was saved under the old one.
void RegisterServicesTypes() {
    // Types nested in a manager are registered without the outer class:
    // OfferWallReceiver::OfferWallCache becomes "Brindle.Services.OfferWallCache", and
    // TenjinManager::TenjinConfig becomes "Brindle.Services.TenjinConfig". A short name must
    // therefore be unique across the whole list, even where the C++ scopes would keep two types
    // apart.
    TypeRegistry::Get()
        .Add<LocalizationConfig>("Brindle.Services.LocalizationConfig")
        .Add<LocalizationManager::SelectedLanguage>("Brindle.Services.SelectedLanguage")
        .Add<PlayfabConfig>("Brindle.Services.PlayfabConfig")
        .Add<PlayfabProfile>("Brindle.Services.PlayfabProfile")
        .Add<PrivacyPolicyConfig>("Brindle.Services.PrivacyPolicyConfig")
        .Add<PlayfabConfigManagerConfig>("Brindle.Services.PlayfabConfigManagerConfig")
        .Add<OfferWallReceiver::OfferWallCache>("Brindle.Services.OfferWallCache")
        .Add<OfferWallReceiver::CompleteOfferResponse>("Brindle.Services.CompleteOfferResponse")
        .Add<FyberConfig>("Brindle.Services.FyberConfig")
        .Add<OpenOfferWallButton>("Brindle.Services.OpenOfferWallButton")
        .Add<RateUsConfig>("Brindle.Services.RateUsConfig")
        .Add<RateUsManager::RateUsState>("Brindle.Services.RateUsState")
        .Add<AdmobConfig>("Brindle.Services.AdmobConfig")
        .Add<AdsMediatorConfig>("Brindle.Services.AdsMediatorConfig")
        .Add<AppLovinMaxConfig>("Brindle.Services.AppLovinMaxConfig")
        .Add<IronSourceConfig>("Brindle.Services.IronSourceConfig")
        .Add<TenjinManager::TenjinConfig>("Brindle.Services.TenjinConfig")
        .Add<Notification>("Brindle.Services.Notification")
        .Add<NotificationChannel>("Brindle.Services.NotificationChannel")
        .Add<NotificationsConfig>("Brindle.Services.NotificationsConfig")
        .Add<NotificationsCache>("Brindle.Services.NotificationsCache")
        .Add<PlayfabLeaderboardConfig>("Brindle.Services.PlayfabLeaderboardConfig")
        .Add<LeaderboardsConfig>("Brindle.Services.LeaderboardsConfig");
    // An interface does not identify a module here, since several classes may share one.
    // AdmobAdsManager and AdsMediator both stand under IAdsManager, five classes under
    // IAnalyticsManager, and the Android and iOS referrer providers under
    // IInstallReferrerProvider. The stored name is what tells them apart. The list has no platform
    // conditions, so both referrer providers are registered wherever this runs, and choosing
    // between classes of one interface is not done here. A new module needs its class, its
    // interface and a name of its own.
    ModuleRegistry::Get()
        .AddModule<CoroutineTimer, ITimer>("Brindle.Services.CoroutineTimer")
        .AddModule<CoroutineManager, ICoroutineManager>("Brindle.Services.CoroutineManager")
        .AddModule<ResourcesManager, IResourcesManager>("Brindle.Services.ResourcesManager")
        .AddModule<JsonSerializator, ISerializator>("Brindle.Services.JsonSerializator")
        .AddModule<ServerTimeManager, IServerTime>("Brindle.Services.ServerTimeManager")
        .AddModule<NetworkManager, INetworkManager>("Brindle.Services.NetworkManager")
        .AddModule<LocalizationManager, ILocalizationManager>("Brindle.Services.LocalizationManager")
        .AddModule<PrivacyPolicyProvider, IPrivacyPolicyProvider>("Brindle.Services.PrivacyPolicyProvider")
        .AddModule<PlayfabAuthManager, ICloudAuthentication>("Brindle.Services.PlayfabAuthManager")
        .AddModule<PlayfabCloudScriptManager, ICloudScriptManager>("Brindle.Services.PlayfabCloudScriptManager")
        .AddModule<PlayfabConfigManager, ICloudConfigManager>("Brindle.Services.PlayfabConfigManager")
        .AddModule<WalletManager, IWalletManager>("Brindle.Services.WalletManager")
        .AddModule<OfferWallReceiver, IOfferWallReceiver>("Brindle.Services.OfferWallReceiver")
        .AddModule<RateUsManager, IRateUsManager>("Brindle.Services.RateUsManager")
        .AddModule<AdmobAdsManager, IAdsManager>("Brindle.Services.AdmobAdsManager")
        .AddModule<AdsMediator, IAdsManager>("Brindle.Services.AdsMediator")
        .AddModule<AdsLogger, IAdsLogger>("Brindle.Services.AdsLogger")
        .AddModule<AnalyticsHub, IAnalyticsManager>("Brindle.Services.AnalyticsHub")
        .AddModule<AppMetricaManager, IAnalyticsManager>("Brindle.Services.AppMetricaManager")
        .AddModule<AppsflyerManager, IAnalyticsManager>("Brindle.Services.AppsflyerManager")
        .AddModule<FacebookAnalytics, IAnalyticsManager>("Brindle.Services.FacebookAnalytics")
        .AddModule<TenjinManager, IAnalyticsManager>("Brindle.Services.TenjinManager")
        .AddModule<AndroidReferrerProvider, IInstallReferrerProvider>("Brindle.Services.AndroidReferrerProvider")
        .AddModule<ReferrerProviderIOS, IInstallReferrerProvider>("Brindle.Services.ReferrerProviderIOS")
        .AddModule<PlayfabLeaderboardManager, ICloudLeaderboards>("Brindle.Services.PlayfabLeaderboardManager")
        .AddModule<PlayfabFacebookManager, IFacebookCloudAuthentication>("Brindle.Services.PlayfabFacebookManager")
        .AddModule<LocalFacebookProfile, IFacebookProfile>("Brindle.Services.LocalFacebookProfile");
}

} // namespace bm
