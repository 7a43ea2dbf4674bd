/*
 * Shows the offer wall's rows inside the progress tracker window and works their buttons against a
 * scripted back end. SetUp prepares one offer in each state, and Rows opens the window, taps
 * through to the wall and returns the rows in the order of that answer. A button then sends its
 * call, Flush delivers the answer, and the same row objects show the new state. Addresses that
 * would be opened are recorded, so the tests can see what was handed on and what was held back.
 */
#include "WindowsFixture.h"
#include "engine/device/UrlOpener.h"
#include "rewards/QuilloryOfferWall.h"
#include "rewards/windows/OfferView.h"

using namespace bm;
using namespace bm::test;

namespace {

// Row 0 is the new offer, 1 the one in progress, 2 the expired one, 3 the completed one and 4 the
// one already paid; the tests pick rows by these numbers.
class OfferRows : public RewardsWindowsFixture {
protected:
    FakeCloudScript script;
    QuilloryOfferWall wall;

    void SetUp() override {
        RewardsWindowsFixture::SetUp();
        UrlOpener::SetRecording(true);
        // The record is static and would still hold the addresses of an earlier test.
        UrlOpener::ClearRecorded();
        wall.Use({&script, &clock, &wallet, {}});
        core.modules.push_back(&wall);
        // The start times are set back from the fixture's clock, so the states hold at any date.
        // With 24 hours allowed, a start 23 hours ago is still running and one 25 hours ago has
        // expired.
        int64_t now = clock.now.Value();
        // One offer in each state the back end can put it in, by id.
        script.Answer("GetOfferWalls", fmt::format(R"({{"offers":[
            {{"config":{{"title":"Tiny Farm","id":"new","titleId":"T1","hoursLimit":24,"reward":40,
                "storeUrl":"https://store.example/farm","desc":"Reach level 5"}},
             "data":{{"id":"new","titleId":"T1"}}}},
            {{"config":{{"title":"Rocket Run","id":"going","titleId":"T2","hoursLimit":24,"reward":60,"desc":"Fly 1 km"}},
             "data":{{"id":"going","titleId":"T2","startTimestamp":{}}}}},
            {{"config":{{"title":"Old Deal","id":"late","titleId":"T3","hoursLimit":24,"reward":10,"desc":"Too late"}},
             "data":{{"id":"late","titleId":"T3","startTimestamp":{}}}}},
            {{"config":{{"title":"Puzzle Bay","id":"done","titleId":"T4","hoursLimit":0,"reward":80,"desc":"Solve 3"}},
             "data":{{"id":"done","titleId":"T4","startTimestamp":{},"completed":true}}}},
            {{"config":{{"title":"Word Hop","id":"paid","titleId":"T5","hoursLimit":0,"reward":20,"desc":"Play once"}},
             "data":{{"id":"paid","titleId":"T5","startTimestamp":{},"completed":true,"claimed":true}}}}]}})",
                                                   now - 23 * 3600, now - 25 * 3600, now - 100, now - 100));
    }
    void TearDown() override {
        UrlOpener::SetRecording(false);
        RewardsWindowsFixture::TearDown();
    }
    std::vector<OfferView*> Rows() {
        // The wall was added to the modules in SetUp, so it is there when they start. The offers
        // arrive only with the Flush after the tap, and the frames then let the rows be drawn.
        ModulesUp();
        ProgressTrackerWindow::Open(&tracker);
        Settle(*manager);
        auto& w = Win<ProgressTrackerWindow>();
        Tap(*w.offerWallPanel->openButton);
        script.Flush();
        Frames(2);
        return w.offerWallPanel->GetElementSet()->GetActiveElements<OfferView>();
    }
    // A part that a row doesn't have counts as hidden, so the checks need no null tests of their
    // own.
    static bool On(Component* c) { return c && c->GetObject().ActiveSelf(); }
    static bool On(const Ref<Object>& o) { return o && o->ActiveSelf(); }
};

TEST_F(OfferRows, EachStateShowsItsWordAndOnlyItsAction) {
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    struct Expect {
        const char* status;
        bool accept, claim, done, timer;
    };
    // In the order of the offers in SetUp. At most one of the four parts shows in a state, and an
    // expired offer shows none, not even its timer.
    const Expect table[] = {{"#offer_available", true, false, false, false},
                            {"#offer_in_progress", false, false, false, true},
                            {"#offer_expired", false, false, false, false},
                            {"#offer_completed", false, true, false, false},
                            {"#offer_rewarded", false, false, true, false}};
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(rows[i]->titleText->text);
        EXPECT_EQ(rows[i]->statusText->text, table[i].status);
        EXPECT_EQ(On(rows[i]->acceptButton.Get()), table[i].accept);
        EXPECT_EQ(On(rows[i]->claimRewardButton.Get()), table[i].claim);
        EXPECT_EQ(On(rows[i]->completedState), table[i].done);
        EXPECT_EQ(On(rows[i]->timerText.Get()), table[i].timer);
    }
    EXPECT_EQ(rows[1]->timerText->text, "01:00:00"); // accepted 23 hours ago, 24 allowed
    EXPECT_EQ(rows[2]->timerText->text, "");
    EXPECT_EQ(rows[0]->rewardText->text, "40");
    Shot("rewards_offers");
    Shot("rewards_offers_432", {432, 960});
}

TEST_F(OfferRows, AcceptingStartsTheOfferAndOpensItsStorePage) {
    auto rows = Rows();
    // The answer carries only the offer's progress. The store address opened below comes from the
    // settings received with the list, which must survive the update.
    script.Answer("AcceptOffer", fmt::format(R"({{"code":200,"error":"","offer":{{"id":"new","titleId":"T1",
        "startTimestamp":{}}}}})",
                                             clock.now.Value()));
    rows[0]->acceptButton->OnClick();
    script.Flush();
    EXPECT_EQ(rows[0]->statusText->text, "#offer_in_progress");
    EXPECT_FALSE(On(rows[0]->acceptButton.Get()));
    EXPECT_FALSE(rows[0]->acceptButton->Loading());
    EXPECT_EQ(UrlOpener::Recorded(), (std::vector<std::string>{"https://store.example/farm"}));
}

TEST_F(OfferRows, ARefusedAcceptShowsTheErrorAndKeepsTheOffer) {
    auto rows = Rows();
    // The refusal has no error text, and the pop-up must appear all the same. The button also has
    // to stop loading, or the player could not try again.
    script.Answer("AcceptOffer", R"({"code":400})");
    rows[0]->acceptButton->OnClick();
    script.Flush();
    Settle(*manager);
    EXPECT_TRUE(Win<PopUpWindow>().IsShown());
    EXPECT_EQ(rows[0]->statusText->text, "#offer_available");
    EXPECT_FALSE(rows[0]->acceptButton->Loading());
    EXPECT_TRUE(UrlOpener::Recorded().empty());
}

TEST_F(OfferRows, AClaimPaysAndMarksTheOfferRewarded) {
    auto rows = Rows();
    // The offer is worth 80, but the wallet takes the answer's balance of 180 as it stands.
    script.Answer("ClaimOfferReward", fmt::format(R"({{"code":200,"wallet":{{"rubyCredits":180}},
        "offer":{{"id":"done","titleId":"T4","startTimestamp":{},"completed":true,"claimed":true}}}})",
                                                  clock.now.Value() - 100));
    rows[3]->claimRewardButton->OnClick();
    script.Flush();
    EXPECT_EQ(rows[3]->statusText->text, "#offer_rewarded");
    EXPECT_TRUE(On(rows[3]->completedState));
    EXPECT_FALSE(On(rows[3]->claimRewardButton.Get()));
    EXPECT_EQ(wallet.credits.Value(), 180);
}

TEST_F(OfferRows, TheGameIconOpensOnlyWebAddresses) {
    auto rows = Rows();
    rows[0]->OpenStorePage();
    EXPECT_EQ(UrlOpener::Recorded().size(), 1u);
    // Drops the valid address just opened, so that the empty record at the end speaks for the
    // three refused ones alone.
    UrlOpener::ClearRecorded();
    // An address from the back end that is no web page is never handed on.
    auto offer = rows[1]->Value();
    // The last address has a proper https start and is still refused, because of the space in it;
    // checking the scheme alone would let it through.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://ok.example/a b"}) {
        offer->config.storeUrl = url;
        rows[1]->OpenStorePage();
    }
    EXPECT_TRUE(UrlOpener::Recorded().empty());
}

} // namespace
