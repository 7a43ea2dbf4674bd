// The mediator with no managers, and the ad-request logger's reports.
#include "../framework/FrameworkFixture.h"

#include "engine/core/Clock.h"
#include "services/ServicesTypes.h"
#include "services/ads/AdmobAdsManager.h"
#include "services/ads/AdsMediator.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

// Exercises the mediator and the request logger without an ad network: tests raise the manager's
// events by hand, then read promise states, forwarded events and counters. The fixture registers
// the service types once the framework is up. Time matters only to the logger test, which injects
// its own clock and answers each report through a fake gateway.
class AdsMediation : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
    }
    void TearDown() override {
        // The logger test injects a clock that reads one of its local variables, so the clock must
        // be put back once that test body has ended.
        WallClock::Reset();
        FrameworkFixture::TearDown();
    }
};

TEST_F(AdsMediation, WithoutManagersEveryCallAnswersAtOnce) {
    AdsMediator mediator;
    EXPECT_EQ(mediator.Init()->CurrentState(), PromiseState::Resolved);
    RewardedShowResult r{};
    mediator.ShowRewarded("p")->Done([&](const RewardedShowResult& v) { r = v; });
    EXPECT_EQ(r, RewardedShowResult::NotReady);
    // Starts as true, so the check below fails unless the callback ran inside Done and delivered
    // false.
    bool loaded = true;
    mediator.ShowRewardedWithLoadingWindow("p")->Done([&](const bool& v) { loaded = v; });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(mediator.ShowInterstitial("p")->CurrentState(), PromiseState::Rejected);
    EXPECT_FALSE(mediator.IsBannerEnabled());
    mediator.SetBannerShown(true);
    EXPECT_FALSE(mediator.BannerShown().Value());
}

TEST_F(AdsMediation, EventsAndBannerStateOfAManagerComeThrough) {
    AdsMediator mediator;
    AdmobAdsManager manager;
    mediator.AddManager(manager);
    int requested = 0;
    // The subscription is on the mediator but the event is raised on the manager, so a count of 1
    // proves that AddManager connected the two.
    mediator.OnRewardedAdRequested().Subscribe([&] { requested++; });
    manager.OnRewardedAdRequested().Raise();
    manager.SetBannerShown(true);
    EXPECT_EQ(requested, 1);
    EXPECT_TRUE(mediator.BannerShown().Value());
}

/// Answers "ReportRewardedAdRequest" when told, remembering what was sent.
class ReportGateway : public ICloudScriptManager {
public:
    using Answer = std::pair<std::string, CloudScriptResponseCode>;
    IPromisePtr<> Init() override { return Promise<>::Resolved(); }
    void Unload() override {}
    std::vector<ModuleLink> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
    IPromisePtr<Answer> ExecuteCloudScriptJson(const std::string&, const Node& args, bool, bool) override {
        sent.push_back(args);
        // Each report gets a new unsettled promise, so the test decides when and how it is
        // answered. The member holds the latest one only.
        pending = Promise<Answer>::Create();
        return pending;
    }
    std::vector<Node> sent;
    PromisePtr<Answer> pending;
};

TEST_F(AdsMediation, ReportsAtMostEvery125SecondsAndKeepsWhatCameInMeanwhile) {
    int64_t t = 1'800'000'000;
    // The lambda reads t by reference, so adding to t moves the clock by that many seconds.
    WallClock::Inject([&] { return WallClock::UnixEpochTicks + t * WallClock::TicksPerSecond; }, 0);
    ReportGateway gateway;
    AdmobAdsManager ads;
    AdsLogger logger;
    logger.Attach(&gateway, ads);

    ads.OnRewardedAdRequested().Raise();
    ads.OnRewardedAdLoaded().Raise();
    EXPECT_TRUE(gateway.sent.empty()); // too soon after start
    // 130 seconds is past the 125-second gap. The two events raised now yield one report between
    // them, and its 2 requests are the one from the start plus this one.
    t += 130;
    ads.OnRewardedAdRequested().Raise();
    ads.OnRewardedAdLoadingFailed().Raise();
    ASSERT_EQ(gateway.sent.size(), 1u);
    EXPECT_EQ(gateway.sent[0]["requests"].AsInt(), 2);

    // This third request must survive the success answer: 3 counted less the 2 reported leaves 1.
    ads.OnRewardedAdRequested().Raise(); // while the report is in flight
    gateway.pending->Resolve({R"({"code":200})", CloudScriptResponseCode::OK});
    EXPECT_EQ(logger.Counted().totalRequests, 1);

    t += 130;
    ads.OnRewardedAdLoaded().Raise();
    ASSERT_EQ(gateway.sent.size(), 2u);
    // The promise resolves here too, so the logger has to tell failure from the response code and
    // not from a rejection.
    gateway.pending->Resolve({"", CloudScriptResponseCode::NoInternet});
    EXPECT_EQ(logger.Counted().totalRequests, 1); // a failed report keeps the counters
}

} // namespace
} // namespace bm::test
