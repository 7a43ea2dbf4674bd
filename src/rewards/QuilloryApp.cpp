/*
 * Gives the boot and the asset loader their two views of the module manifest. Entries ties each
 * link to the service interface that its module must provide, while Describe exposes the same
 * links as named fields that can be filled from data. Both lists are written by hand and neither
 * is derived from the header, so a new link needs a declaration there and a line in each of the
 * two.
 */
#include "rewards/QuilloryApp.h"

namespace bm {

// All links share the type ModuleLink, so the template argument here is what gives a link its
// interface. A wrong interface on a line still compiles. The list is built anew on each call and
// follows the order of the declarations.
std::vector<ManifestEntry> ModuleManifest::Entries() const {
    return {Entry<IProgressTracker>("progress", progress),
            Entry<ICloudAuthentication>("auth", auth),
            Entry<IWalletManager>("wallet", wallet),
            Entry<ICloudScriptManager>("script", script),
            Entry<ICloudConfigManager>("cloudConfig", cloudConfig),
            Entry<IPrivacyPolicyProvider>("privacy", privacy),
            Entry<IAdsManager>("ads", ads),
            Entry<IAnalyticsManager>("analytics", analytics),
            Entry<INotificationsManager>("notifications", notifications),
            Entry<IInstallReferrerProvider>("installReferrer", installReferrer),
            Entry<IRateUsManager>("rateUs", rateUs),
            Entry<IOfferWall>("offerWall", offerWall),
            Entry<IOfferWallReceiver>("offerWallReceiver", offerWallReceiver),
            Entry<IAdsLogger>("adsLogger", adsLogger),
            Entry<ICustomOfferWall>("customOfferWall", customOfferWall),
            Entry<ISerializator>("serializator", serializator),
            Entry<IResourcesManager>("resourcesManager", resourcesManager),
            Entry<ILocalizationManager>("local", local),
            Entry<IServerTime>("serverTime", serverTime),
            Entry<INetworkManager>("net", net),
            Entry<ICoroutineManager>("coroutine", coroutine),
            Entry<IWindowsManager>("windowsManager", windowsManager),
            Entry<ITimer>("timer", timer)};
}

// The strings are the keys used in asset data, apart from the C++ names. Changing a string orphans
// existing data, even if the member keeps its name.
void ModuleManifest::Describe(Fields<ModuleManifest>& f) {
    f("progress", &ModuleManifest::progress)("auth", &ModuleManifest::auth)("wallet", &ModuleManifest::wallet);
    f("script", &ModuleManifest::script)("cloudConfig", &ModuleManifest::cloudConfig);
    f("privacy", &ModuleManifest::privacy)("ads", &ModuleManifest::ads)("analytics", &ModuleManifest::analytics);
    f("notifications", &ModuleManifest::notifications)("installReferrer", &ModuleManifest::installReferrer);
    f("rateUs", &ModuleManifest::rateUs)("offerWall", &ModuleManifest::offerWall);
    f("offerWallReceiver", &ModuleManifest::offerWallReceiver)("adsLogger", &ModuleManifest::adsLogger);
    f("customOfferWall", &ModuleManifest::customOfferWall)("serializator", &ModuleManifest::serializator);
    f("resourcesManager", &ModuleManifest::resourcesManager)("local", &ModuleManifest::local);
    f("serverTime", &ModuleManifest::serverTime)("net", &ModuleManifest::net);
    f("coroutine", &ModuleManifest::coroutine)("windowsManager", &ModuleManifest::windowsManager);
    f("timer", &ModuleManifest::timer);
}

} // namespace bm
