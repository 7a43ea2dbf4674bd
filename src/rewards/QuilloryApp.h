#pragma once
// The program's one application, its boot and its module manifest. The
// application adds a cached getter per service module; a getter answers
// nothing while its module does not exist (not yet created during the boot,
// or no implementation at all). The manifest's links, in the order declared
// here, are the modules the boot creates; what each link names is data
// ("ModuleManifest" in the assets).
#include "framework/app/AppBoot.h"
#include "framework/contracts/ServiceModules.h"

namespace bm {

class QuilloryApp : public App<QuilloryApp> {
public:
    IProgressTracker* Progress() { return GetCachedModule(progressTracker); }
    ICloudAuthentication* Auth() { return GetCachedModule(auth); }
    IWalletManager* Wallet() { return GetCachedModule(wallet); }
    ICloudScriptManager* Script() { return GetCachedModule(script); }
    ICloudConfigManager* CloudConfig() { return GetCachedModule(cloudConfig); }
    IPrivacyPolicyProvider* Privacy() { return GetCachedModule(privacyPolicy); }
    IAdsManager* Ads() { return GetCachedModule(ads); }
    IAnalyticsManager* Analytics() { return GetCachedModule(analytics); }
    INotificationsManager* Notifications() { return GetCachedModule(notifications); }
    IInstallReferrerProvider* InstallReferrer() { return GetCachedModule(installReferrer); }
    IRateUsManager* RateUs() { return GetCachedModule(rateUsManager); }
    IOfferWall* OfferWall() { return GetCachedModule(offerWall); }
    IOfferWallReceiver* OfferWallReceiver() { return GetCachedModule(offerWallReceiver); }
    IAdsLogger* AdsLogger() { return GetCachedModule(adsLogger); }
    ICustomOfferWall* CustomOfferWall() { return GetCachedModule(customOfferWall); }

    /// The module when it exists, without the missing-module report: for
    /// the interfaces that this game has no implementation of.
    template <typename T>
    T* FindOptional() {
        return GetModule<T>();
    }

private:
    friend class App<QuilloryApp>;
    QuilloryApp() = default;

    IProgressTracker* progressTracker = nullptr;
    ICloudAuthentication* auth = nullptr;
    IWalletManager* wallet = nullptr;
    ICloudScriptManager* script = nullptr;
    ICloudConfigManager* cloudConfig = nullptr;
    IPrivacyPolicyProvider* privacyPolicy = nullptr;
    IAdsManager* ads = nullptr;
    IAnalyticsManager* analytics = nullptr;
    INotificationsManager* notifications = nullptr;
    IInstallReferrerProvider* installReferrer = nullptr;
    IRateUsManager* rateUsManager = nullptr;
    IOfferWall* offerWall = nullptr;
    IOfferWallReceiver* offerWallReceiver = nullptr;
    IAdsLogger* adsLogger = nullptr;
    ICustomOfferWall* customOfferWall = nullptr;
};

class QuilloryAppBoot : public AppBoot<QuilloryApp> {
public:
    static void Describe(Fields<QuilloryAppBoot>& f) { f.Inherit<AppBoot<QuilloryApp>>(); }
};

/// The rewards client's manifest: 23 links, each for one service interface.
class ModuleManifest : public BaseModuleManifest {
public:
    ModuleLink progress, auth, wallet, script, cloudConfig, privacy, ads, analytics, notifications, installReferrer,
        rateUs, offerWall, offerWallReceiver, adsLogger, customOfferWall, serializator, resourcesManager, local,
        serverTime, net, coroutine, windowsManager, timer;

    std::vector<ManifestEntry> Entries() const override;
    static void Describe(Fields<ModuleManifest>& f);
};

} // namespace bm
