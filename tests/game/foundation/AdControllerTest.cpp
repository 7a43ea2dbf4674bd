/*
 * Checks when ad callbacks fire and what counts as a watched reward, with fake ads that the test
 * resolves or rejects itself.
 */
#include "foundation/ads/AdController.h"

#include "rewards/QuilloryFixture.h"

namespace bm::test {
namespace {

using AdControllerTest = QuilloryFixture;

TEST_F(AdControllerTest, OnlyAnAdWatchedToItsRewardCountsAsWatched) {
    Boot();
    struct Case {
        // In order: whether the client is connected, whether the ad is watched to its reward,
        // calls of the bool callback, calls of the plain one, and rewards counted. The bool form
        // also reports an unwatched ad; the plain form hears only of success.
        bool connected, watched;
        int resultCalls, successCalls, counted;
    } cases[] = {{true, true, 1, 1, 2}, {true, false, 1, 0, 0}, {false, true, 0, 0, 0}};
    int before = 0;
    for (const Case& c : cases) {
        Auth().connected.SetValue(c.connected);
        Ads().rewarded.clear();
        int resultCalls = 0, successCalls = 0;
        std::optional<bool> result;
        AdController::ShowRewardAd(std::function<void(bool)>([&](bool r) {
            resultCalls++;
            result = r;
        }));
        AdController::ShowRewardAd(std::function<void()>([&] { successCalls++; }));
        // One ad for each of the two calls, or none at all without a connection.
        ASSERT_EQ(Ads().rewarded.size(), c.connected ? 2u : 0u);
        for (auto& ad : Ads().rewarded) ad->Resolve(c.watched);
        for (auto& shown : Ads().interstitials)
            if (shown->IsPending()) shown->Resolve();
        EXPECT_EQ(resultCalls, c.resultCalls) << c.connected << c.watched;
        if (c.resultCalls) { EXPECT_EQ(result, c.watched); }
        EXPECT_EQ(successCalls, c.successCalls) << c.connected << c.watched;
        int now = Quillory::GetQuestProgress("watch_reward").first;
        // Quest progress carries over between cases, so only the difference is compared, limited
        // to what is left up to 3. The first case gives min(2, 3 - 0) = 2.
        EXPECT_EQ(now - before, std::min(c.counted, 3 - before)) << c.connected << c.watched;
        before = now;
    }
}

// The callback must come in both failures, with no client and with a rejected ad, since the caller
// waits for it to go on.
TEST_F(AdControllerTest, AnInterstitialCallsBackEvenWhenNoneCanBeShown) {
    int done = 0;
    AdController::ShowInterstitialAd([&] { done++; }); // before the client exists
    EXPECT_EQ(done, 1);
    Boot();
    AdController::ShowInterstitialAd([&] { done++; });
    ASSERT_EQ(Ads().interstitials.size(), 1u);
    Ads().interstitials.back()->Reject(MakeException("no fill"));
    EXPECT_EQ(done, 2);
}

} // namespace
} // namespace bm::test
