#include "foundation/ads/AdController.h"
#include "FoundationFixture.h"
#include "foundation/ads/Quillory.h"

namespace bm::test {
namespace {

class AdControllerTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        Quillory::Init([] {});
    }
    int Counted() const {
        int n = 0;
        for (auto& [quest, amount] : Quillory::Stand().quests)
            if (quest == "watch_reward") n += amount;
        return n;
    }
};

TEST_F(AdControllerTest, OnlyAnAdWatchedToItsRewardCountsAsWatched) {
    struct Case {
        bool connected, watched;
        int resultCalls, successCalls, counted;
    } cases[] = {{true, true, 1, 1, 2}, {true, false, 1, 0, 0}, {false, true, 0, 0, 0}};
    for (const Case& c : cases) {
        Quillory::Stand().connected = c.connected;
        Quillory::Stand().rewardResult = c.watched;
        Quillory::Stand().quests.clear();
        int resultCalls = 0, successCalls = 0;
        std::optional<bool> result;
        AdController::ShowRewardAd(std::function<void(bool)>([&](bool r) {
            resultCalls++;
            result = r;
        }));
        AdController::ShowRewardAd(std::function<void()>([&] { successCalls++; }));
        EXPECT_EQ(resultCalls, c.resultCalls) << c.connected << c.watched;
        if (c.resultCalls) { EXPECT_EQ(result, c.watched); }
        EXPECT_EQ(successCalls, c.successCalls) << c.connected << c.watched;
        EXPECT_EQ(Counted(), c.counted) << c.connected << c.watched;
        EXPECT_EQ(Quillory::Stand().rewardedShown, c.connected ? 2 : 0);
        Quillory::Stand().rewardedShown = 0;
    }
}

TEST_F(AdControllerTest, AnInterstitialCallsBackEvenWhenNoneCanBeShown) {
    int done = 0;
    AdController::ShowInterstitialAd([&] { done++; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Quillory::Stand().interstitialsShown, 1);
}

} // namespace
} // namespace bm::test
