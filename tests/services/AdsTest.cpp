// The ad manager over the stand-in ad network, in each of its modes.
#include "../framework/FrameworkFixture.h"

#include "engine/scene/Time.h"
#include "services/ServicesTypes.h"
#include "services/ads/AdmobAdsManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

double fakeReal = 0;
// Handed over by address as a plain function, which cannot reach a fixture member, so the time it
// returns lives at namespace scope.
double FakeReal() { return fakeReal; }

class Ads : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        fakeReal = 0;
        Time::SetRealClock(&FakeReal);
        StandInAds::Reset();
        WriteAsset("Configs/Admob.yaml", "asset: Brindle.Services.AdmobConfig\nenableDebugLog: true\n");
        ads.SetConfig(ModuleConfigLink("Configs/Admob"));
    }
    void TearDown() override {
        StandInAds::Reset();
        StandInAds::Configure({});
        Time::SetTimeScale(1);
        FrameworkFixture::TearDown();
    }
    void Run(double seconds) {
        // The sum of tenths in a double is not exact, so the frame count can exceed seconds * 10
        // by one: Run(1) takes 11 frames, since ten additions give slightly less than 1.
        for (double t = 0; t < seconds; t += 0.1) {
            fakeReal += 0.1;
            Frames(1, 0.1);
        }
    }
    void Start(StandInAdMode mode) {
        // The mode is set before Init, so the very first loads already follow it.
        StandInAds::Configure({mode, true});
        ads.Init();
        Run(3);
    }
    template <typename T>
    T Result(const IPromisePtr<T>& p) {
        // A pending or rejected promise leaves r at its value-initialised state, which looks like
        // a real result. Check CurrentState as well where that difference matters.
        T r{};
        p->Done([&](const T& v) { r = v; });
        return r;
    }
    AdmobAdsManager ads;
};

TEST_F(Ads, RewardedAdWatchedToTheEndPaysAfterFreezingTheGame) {
    Start(StandInAdMode::Reward);
    EXPECT_EQ(ads.ReadyRewardedCount(), 3u); // filled one load after another, no more
    EXPECT_TRUE(ads.IsInterstitialReady());
    std::vector<std::string> events;
    ads.OnRewardedShowStarted().Subscribe([&](const std::string& p) { events.push_back("started " + p); });
    ads.OnRewardedClosed().Subscribe([&](const std::string&) { events.push_back("closed"); });
    ads.OnRewardedSuccessfully().Subscribe([&](const std::string&) { events.push_back("paid"); });
    bool paused = false, frozen = false;
    // Sampled during the frames because pause and time scale are back to normal by the end of Run.
    // Each flag stays true once it has been seen true.
    int probe = Engine::AddHook(Phase::Update, "probe", [&] {
        if (StandInAds::Showing()) {
            paused = paused || Engine::IsPaused();
            frozen = frozen || Time::TimeScale() == 0;
        }
    });
    auto show = ads.ShowRewarded("general_ad");
    // Lands after "started" in the expected list, which shows that the start event is raised
    // inside ShowRewarded, before it returns.
    events.push_back("asked");
    // Long enough for the ad to end and for the used one to be replaced, hence the count of 3
    // again below.
    Run(8);
    Engine::RemoveHook(probe);
    ASSERT_EQ(show->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Result(show), RewardedShowResult::Success);
    EXPECT_EQ(events, (std::vector<std::string>{"started general_ad", "asked", "closed", "paid"}));
    EXPECT_TRUE(paused);
    EXPECT_TRUE(frozen);
    EXPECT_FALSE(Engine::IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(ads.ReadyRewardedCount(), 3u);
}

TEST_F(Ads, ClosedEarlyForfeitsTheReward) {
    Start(StandInAdMode::Early);
    int paid = 0;
    ads.OnRewardedSuccessfully().Subscribe([&](const std::string&) { paid++; });
    auto show = ads.ShowRewarded("p");
    // The same eight seconds that sufficed for the paid show, so a missing reward is not a matter
    // of stopping too soon.
    Run(8);
    EXPECT_EQ(Result(show), RewardedShowResult::Canceled);
    EXPECT_EQ(paid, 0);
}

TEST_F(Ads, NoFillAnswersNotReadyAndKeepsRetrying) {
    Start(StandInAdMode::NoFill);
    std::vector<std::string> errors;
    // Subscribed after Start, so failures from the first three seconds are not counted. The two or
    // more expected below come from the retries during Run(12).
    ads.OnRewardedError().Subscribe([&](const RewardedAdErrorArgs& e) { errors.push_back(e.errorType); });
    auto show = ads.ShowRewarded("p");
    EXPECT_EQ(Result(show), RewardedShowResult::NotReady); // at once
    Run(12);
    EXPECT_GE(errors.size(), 2u); // a new load after each delay
    EXPECT_EQ(errors.front(), "failed_to_load");
    // The two kinds differ when nothing is loaded: a rewarded show resolves with NotReady, an
    // interstitial rejects.
    EXPECT_EQ(ads.ShowInterstitial("p")->CurrentState(), PromiseState::Rejected);
}

TEST_F(Ads, FailingShowsSettleWithErrorAndRejectTheInterstitial) {
    // In this mode ads load but their showing fails, which is why the result below is Error and
    // not NotReady.
    Start(StandInAdMode::Fail);
    int watched = 0;
    ads.OnInterstitialWatched().Subscribe([&] { watched++; });
    auto rewarded = ads.ShowRewarded("p");
    auto interstitial = ads.ShowInterstitial("p");
    Run(2);
    EXPECT_EQ(Result(rewarded), RewardedShowResult::Error);
    EXPECT_EQ(interstitial->CurrentState(), PromiseState::Rejected); // Continue is answered
    EXPECT_EQ(watched, 0);
    Run(3);
    EXPECT_TRUE(ads.IsInterstitialReady()); // the fill ran
}

TEST_F(Ads, InterstitialResolvesAfterTheCloseThenRaisesWatched) {
    Start(StandInAdMode::Reward);
    std::vector<std::string> order;
    ads.OnInterstitialWatched().Subscribe([&] { order.push_back("watched"); });
    auto shown = ads.ShowInterstitial("p");
    // Promise callbacks run before the watched event is raised, so a handler of that event can
    // count on the show being settled.
    shown->Done([&] { order.push_back("resolved"); });
    Run(6);
    EXPECT_EQ(order, (std::vector<std::string>{"resolved", "watched"}));
}

} // namespace
} // namespace bm::test
