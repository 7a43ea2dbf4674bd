/*
 * Plays the ad network by hand: requests are recorded with their listeners, and the test decides
 * when an ad arrives or fails. Showing and loading are independent, so an ad may be asked for
 * before it is there. Answers take effect over the following frames, which is why frames are run
 * after each one.
 */
#include "foundation/ads/CrossPromo.h"
#include "FoundationFixture.h"
#include "engine/device/MainThread.h"
#include "engine/render/Graphics.h"
#include "foundation/shell/MobileController.h"

namespace bm::test {
namespace {

using namespace CrossPromo;

// A network that keeps each load's listener so the test answers it.
struct ScriptedSdk : PromoSdk {
    // Each request keeps its zone and listener, so a test can answer it late, or more than once.
    std::vector<std::pair<std::string, std::shared_ptr<AppLovinAdLoadListener>>> loads;
    std::vector<std::string> shown;
    void LoadNextAdForZoneId(const std::string& zone, std::shared_ptr<AppLovinAdLoadListener> l) override {
        loads.emplace_back(zone, std::move(l));
    }
    void ShowAndRender(const Ad& ad) override { shown.push_back(ad.id); }
};

class CrossPromoTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        MainThread::Install();
        sdk = std::make_shared<ScriptedSdk>();
        UseSdk(sdk, Config{"key", "thumbzone", "fullzone"});
        MobileController::Instance();
        Frames(1);
    }
    // The SDK is shared by the process, so it is taken out before the base fixture is torn down.
    void TearDown() override {
        UseSdk(nullptr);
        FoundationFixture::TearDown();
    }
    std::shared_ptr<ScriptedSdk> sdk;
};

// A 300 by 300 view has a diagonal of about 424, so 124 are added, 62 on each side. The corner
// moves from 300 back to 238 to keep the view centred.
TEST_F(CrossPromoTest, APlacementIsPaddedSoTheTurnedViewStillFits) {
    Placement p = Place({0.3f, 0.3f, 0.3f, 0.3f}, 1000, 1000);
    EXPECT_EQ(p.width, 300);
    EXPECT_EQ(p.padding, 124);
    EXPECT_EQ(p.halfPadding, 62);
    EXPECT_FLOAT_EQ(p.x, 238);
    EXPECT_FLOAT_EQ(p.y, 238);
}

TEST_F(CrossPromoTest, AThumbnailShownEarlyAppearsWhereAskedOnceAnAdArrives) {
    ICrossPromo& thumb = Thumbnail();
    EXPECT_FALSE(thumb.IsLoaded()) << "no view yet, whatever the flag says";
    thumb.Show(0.25f, 0.5f, 0.5f, 0.25f, 0);
    // IsVisible tells what was asked for; the view itself stays hidden until there is an ad.
    EXPECT_TRUE(thumb.IsVisible());
    Frames(1);
    ASSERT_EQ(sdk->loads.size(), 1u);
    EXPECT_EQ(sdk->loads[0].first, "thumbzone");
    ASSERT_NE(ThumbnailView(), nullptr);
    EXPECT_FALSE(ThumbnailView()->visible) << "the early show only kept the placement";

    sdk->loads[0].second->adReceived({"promo"});
    Frames(2);
    const PromoView& view = *ThumbnailView();
    // The expected place is worked out from the actual screen size, so the test holds at different
    // resolutions.
    Placement p = Place({0.25f, 0.5f, 0.5f, 0.25f}, Graphics::ScreenWidth(), Graphics::ScreenHeight());
    EXPECT_TRUE(view.visible);
    EXPECT_TRUE(view.addedToActivity);
    EXPECT_EQ(view.width, p.width + p.padding);
    EXPECT_FLOAT_EQ(view.x, p.x);
    EXPECT_EQ(view.rendered->id, "promo");
    EXPECT_TRUE(thumb.IsLoaded());

    thumb.Hide();
    Frames(1);
    EXPECT_FALSE(ThumbnailView()->visible);
}

TEST_F(CrossPromoTest, OnlyAFailureOtherThanNoFillIsRetriedTenSecondsLater) {
    Thumbnail().Preload(false);
    Frames(1);
    ASSERT_EQ(sdk->loads.size(), 1u);
    sdk->loads[0].second->failedToReceiveAd(PromoSdk::NoFill);
    // 48 frames of 0.25 make 12 seconds, longer than the retry delay.
    Frames(48, 0.25); // frames are at most a quarter second
    EXPECT_EQ(sdk->loads.size(), 1u) << "nothing to fill: no retry";
    EXPECT_FALSE(Thumbnail().IsLoaded());

    // The same listener is answered again, this time with another error. After 36 frames, 9
    // seconds, nothing has been asked for; 8 more make 11 seconds and the second request is there.
    sdk->loads[0].second->failedToReceiveAd(500);
    Frames(36, 0.25);
    EXPECT_EQ(sdk->loads.size(), 1u);
    Frames(8, 0.25);
    EXPECT_EQ(sdk->loads.size(), 2u);
    EXPECT_EQ(Logged("Refresh Ads"), 1);
}

TEST_F(CrossPromoTest, AnInterstitialPreloadedToShowIsShownWhenItArrives) {
    ICrossPromo& full = Interstitial();
    // Show alone displays nothing here; it is Preload(true) that has the ad shown on arrival.
    full.Show(0, 0, 1, 1, 0);
    full.Preload(true);
    Frames(1);
    ASSERT_EQ(sdk->loads.size(), 1u);
    EXPECT_EQ(sdk->loads[0].first, "fullzone");
    EXPECT_TRUE(sdk->shown.empty()) << "nothing to show before an ad arrives";
    sdk->loads[0].second->adReceived({"spot"});
    Frames(2);
    EXPECT_EQ(sdk->shown, std::vector<std::string>{"spot"});
    EXPECT_TRUE(full.IsLoaded());
    EXPECT_FALSE(full.IsVisible());
}

} // namespace
} // namespace bm::test
