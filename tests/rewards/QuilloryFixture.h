/*
 * Boots the rewards application from YAML assets written by SetUp, with doubles registered under
 * the names the manifest uses. A test calls Boot, or starts the application through the facade and
 * then calls Settle, which alternates back-end answers with frames. The accessors then find the
 * doubles inside the running application, so tests can steer answers and read what was asked.
 * Quillory and Lottery keep static state, which is reset on both sides of each test, and TearDown
 * unloads the application before the framework beneath it goes.
 */
#pragma once
// The rewards client booted for real from its manifest, with the real tracker
// and test doubles for the back end, the login and the ads. The doubles'
// answers wait for Settle(), as the back end's arrive in later frames.
#include "rewards/Lottery.h"
#include "rewards/ProgressTracker.h"
#include "rewards/Quillory.h"
#include "rewards/QuilloryApp.h"
#include "rewards/RewardsTypes.h"

#include "../framework/FrameworkFixture.h"
#include "RewardsDoubles.h"

#include <fmt/format.h>

namespace bm::test {

// Hands out pending promises for ads and keeps them, so a test decides when an ad ends and whether
// its reward was earned. The readiness checks answer true, so a caller is not turned away before
// it asks for an ad.
class ModuleAds : public Module, public IAdsManager {
public:
    // One promise per request, in order; back() is the ad asked for last. An ad counts as running
    // until the test resolves its entry.
    std::vector<PromisePtr<bool>> rewarded;
    std::vector<PromisePtr<>> interstitials;
    // Both kinds of ad share this list. Interstitials carry the prefix "interstitial ", so a
    // rewarded ad for "shop" is listed as plain "shop".
    std::vector<std::string> placements;

    IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override {
        placements.push_back(placementId);
        rewarded.push_back(Promise<bool>::Create());
        return rewarded.back();
    }
    IPromisePtr<> ShowInterstitial(const std::string& placementId) override {
        placements.push_back("interstitial " + placementId);
        interstitials.push_back(Promise<>::Create());
        return interstitials.back();
    }
    IStatefulEvent<bool>& BannerShown() override { return banner; }
    void SetBannerShown(bool shown) override { banner.SetValue(shown); }
    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    bool IsBannerEnabled() const override { return true; }
    // Answers NotReady at once and records nothing, so an ad asked for this way shows up in
    // neither rewarded nor placements.
    IPromisePtr<RewardedShowResult> ShowRewarded(const std::string&) override {
        return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
    }
    // Several getters return the same event object: raising text would reach the subscribers of
    // started, successful, closed and attempted shows together. A test that needs to tell them
    // apart needs separate events.
    Event<const std::string&>& OnRewardedShowStarted() override { return text; }
    Event<>& OnRewardedAdLoaded() override { return plain; }
    Event<const std::string&>& OnRewardedSuccessfully() override { return text; }
    Event<const std::string&>& OnRewardedClosed() override { return text; }
    Event<const std::string&>& OnRewardedAttemptToShow() override { return text; }
    Event<>& OnRewardedAdRequested() override { return plain; }
    Event<>& OnRewardedAdLoadingFailed() override { return plain; }
    Event<const RewardedAdErrorArgs&>& OnRewardedError() override { return error; }
    Event<>& OnInterstitialWatched() override { return plain; }

private:
    StatefulEvent<bool> banner{false};
    Event<const std::string&> text;
    Event<> plain;
    Event<const RewardedAdErrorArgs&> error;
};

// A login that answers at once with whatever nextLogin holds. Logging in does not touch connected,
// so a facade that turns connected after a login has done so from the result, not from this event.
class FakeAuth : public Module, public ICloudAuthentication {
public:
    StatefulEvent<bool> connected{true};
    CloudActionResult nextLogin = CloudActionResult::Success;
    // Counts both ways in, since Login forwards to LoginWithDeviceId.
    int logins = 0;

    IStatefulEvent<bool>& Connected() override { return connected; }
    IPromisePtr<CloudActionResult> LoginWithDeviceId() override {
        logins++;
        return Promise<CloudActionResult>::Resolved(nextLogin);
    }
    IPromisePtr<CloudActionResult> Login() override { return LoginWithDeviceId(); }
    std::string Host() const override { return {}; }
    Event<const std::string&>& OnAppRedirectionReceived() override { return redirect; }
    Event<>& OnLogin() override { return plain; }
    Event<>& OnLoginAttempt() override { return plain; }
    Event<>& OnLogout() override { return plain; }
    Event<>& OnUserOpenedWebInterface() override { return plain; }
    Event<ICloudProfile&>& OnProfileChanged() override { return profile; }
    bool LoggedIn() const override { return connected.Value(); }
    IPromisePtr<SetDisplayNameResult> SetDisplayName(const std::string&) override {
        return Promise<SetDisplayNameResult>::Resolved(SetDisplayNameResult::Success);
    }
    // There is no profile and, further down, no stored save: code under test gets null here and
    // promises resolved with null there.
    ICloudProfile* Profile() override { return nullptr; }
    IPromisePtr<> UploadData(const std::string&, const std::string&) override { return Promise<>::Resolved(); }
    IPromisePtr<std::string> GetData(const std::string&) override { return Promise<std::string>::Resolved(""); }
    IPromisePtr<std::shared_ptr<ICloudSave>> DownloadSaveData(const TypeId&) override {
        return Promise<std::shared_ptr<ICloudSave>>::Resolved(nullptr);
    }
    IPromisePtr<> UploadSaveData(const TypeId&, const ICloudSave&) override { return Promise<>::Resolved(); }
    IPromisePtr<std::shared_ptr<ICloudSave>> GetSaveData(const TypeId&,
                                                         std::function<std::shared_ptr<ICloudSave>()>) override {
        return Promise<std::shared_ptr<ICloudSave>>::Resolved(nullptr);
    }
    // Runs the callback before returning, whatever connected says, and drops the failure handler,
    // so the not-logged-in path cannot be reached through this call.
    void CheckLoginThen(std::function<void()> callback, std::function<void(Exception)>) override { callback(); }
    void Logout() override {}
    void ProcessExternalLogin(const Node&, PromisePtr<CloudActionResult>) override {}
    void NotifyAboutDisconnect() override {}
    void OpenWebInterface() override {}
    std::string LoggedInCustomId() const override { return {}; }
    std::string TitleId() const override { return "TEST"; }

private:
    Event<const std::string&> redirect;
    Event<> plain;
    Event<ICloudProfile&> profile;
};

class QuilloryFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Types and modules are registered before anything boots, because the manifest names its
        // classes by text. A name such as "Tests.FakeAuth" has to match the manifest entry letter
        // for letter.
        RegisterRewardsTypes();
        ModuleRegistry::Get()
            .AddModule<ModuleAds, IAdsManager>("Tests.ModuleAds")
            .AddModule<FakeAuth, ICloudAuthentication>("Tests.FakeAuth")
            .AddModule<FakeWallet, IWalletManager>("Tests.FakeWallet")
            .AddModule<FakeCloudScript, ICloudScriptManager>("Tests.FakeCloudScript")
            .AddModule<FakeCloudConfig, ICloudConfigManager>("Tests.FakeCloudConfig");
        Quillory::ResetState();
        Lottery::ResetState();
        // The manifest is linked by path without its extension: "ModuleManifest" here stands for
        // the ModuleManifest.yaml written below.
        WriteAsset("Configs/BootConfig.yaml", "asset: Framework.BootConfig\nbuildNumber: 3\n"
                                              "modulesManifest: {Path: ModuleManifest}\n");
        // The quest matches the one in the tracker's own tests, but the achievement has a single
        // step, from 0 to 3.
        WriteAsset("Configs/Tracker.yaml", R"(asset: Rewards.ProgressTrackerConfig
quests: [{id: watch_reward, targetAmount: 3, autoStart: true, repeatable: true, reward: 25}]
achievements: [{id: complete_level, steps: [{reward: 20, startAmount: 0, targetAmount: 3}]}]
configSyncFrequencySeconds: 0
checkLiveVersion: true
)");
        // Eleven entries, of which notifications names no implementation. The boot skips that one,
        // which leaves ten modules.
        WriteAsset("ModuleManifest.yaml", R"(asset: Rewards.ModuleManifest
progress: {implementationType: Rewards.ProgressTracker, interfaceType: IProgressTracker, configLink: {Path: Configs/Tracker}}
auth: {implementationType: Tests.FakeAuth, interfaceType: ICloudAuthentication}
wallet: {implementationType: Tests.FakeWallet, interfaceType: IWalletManager}
script: {implementationType: Tests.FakeCloudScript, interfaceType: ICloudScriptManager}
cloudConfig: {implementationType: Tests.FakeCloudConfig, interfaceType: ICloudConfigManager}
ads: {implementationType: Tests.ModuleAds, interfaceType: IAdsManager}
notifications: {interfaceType: INotificationsManager}
serializator: {implementationType: Tests.TestSerializator, interfaceType: ISerializator}
local: {implementationType: Tests.TestLocalization, interfaceType: ILocalizationManager}
serverTime: {implementationType: Tests.TestServerTime, interfaceType: IServerTime}
timer: {implementationType: Tests.TestTimer, interfaceType: ITimer}
)");
        Rules(3, 2);
    }
    // Takes things down in the opposite order to SetUp: application, static state, framework. The
    // facades are reset so that the next test does not find them already started.
    void TearDown() override {
        QuilloryApp::Unload();
        Quillory::ResetState();
        Lottery::ResetState();
        FrameworkFixture::TearDown();
    }
    // Must run before the settings are first read. The parameters come in the opposite order to
    // the YAML keys, hence the swapped arguments at the end: Rules(3, 2) writes 2 for refused and
    // 3 for rewarded ads. The custom rules are fixed at 1, so a test can tell which set was
    // chosen. Countries is the text of a YAML list, such as "[DE, FR]", and doubled braces are
    // fmt's way to print one.
    void Rules(int afterRewarded, int afterRefused, const std::string& countries = "[]") {
        WriteAsset("Configs/QuilloryConfig.yaml",
                   fmt::format("asset: Rewards.QuilloryConfig\ncustomCountries: {}\n"
                               "customInterstitialsConfig: {{adFrequencyAfterRewardedAdRefused: 1, "
                               "adFrequencyAfterRewardedAd: 1}}\n"
                               "defaultInterstitialsConfig: {{adFrequencyAfterRewardedAdRefused: {}, "
                               "adFrequencyAfterRewardedAd: {}}}\n",
                               countries, afterRefused, afterRewarded));
    }
    // These accessors need a loaded application whose manifest names the double; otherwise the
    // cast yields null and the dereference is undefined. They look the module up on each call, so
    // a test should call them again after a restart instead of keeping a reference.
    ModuleAds& Ads() { return *dynamic_cast<ModuleAds*>(App<>::Core()->GetModule<IAdsManager>()); }
    FakeAuth& Auth() { return *dynamic_cast<FakeAuth*>(App<>::Core()->GetModule<ICloudAuthentication>()); }
    FakeWallet& Wallet() { return *dynamic_cast<FakeWallet*>(App<>::Core()->GetModule<IWalletManager>()); }
    FakeCloudScript& Script() {
        return *dynamic_cast<FakeCloudScript*>(App<>::Core()->GetModule<ICloudScriptManager>());
    }
    /// Answers what the back end was asked and runs a few frames.
    void Settle() {
        // An answer can lead to a further request, as the instant lotteries lead to the daily
        // data, so one flush is not enough. Five rounds bound the wait.
        for (int i = 0; i < 5; i++) {
            // Early in a boot there may be no application yet; that round then just runs a frame.
            if (App<>::Core()) Script().Flush();
            Frames(1);
        }
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test body still
    // runs on.
    void Boot() {
        Quillory::Init();
        Settle();
        ASSERT_TRUE(Quillory::Initialized());
    }
};

} // namespace bm::test
