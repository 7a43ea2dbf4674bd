/*
 * Plays the Classic result screen from setup to the end of its show and measures what it adds to
 * the stored coins. ShowAndWait does the whole run for one bot and one human and returns the
 * change in the balance, so the test only compares a normal run with one marked as paid.
 */
#include "../foundation/FoundationFixture.h"
#include "arena/avatar/Player.h"
#include "engine/tween/Tween.h"
#include "foundation/app/UserData.h"
#include "match/ResultClassicController.h"

#include <gtest/gtest.h>

using namespace bm;

// The result screen credits each reward once, when its icon has grown in; a
// reward the flow has already credited (Stay) is shown but not paid again.
class ResultPayOut : public test::FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
        Tweens::Install();
    }
    int64_t ShowAndWait(bool alreadyPaid) {
        Object& humanObject = Object::Create("Human");
        Player* human = humanObject.Add<Player>();
        human->SetBot(false);
        Object& botObject = Object::Create("Bot");
        Player* bot = botObject.Add<Player>();
        bot->SetBot(true);
        Object& screen = Object::Create("Result");
        ResultClassicController* result = screen.Add<ResultClassicController>();
        for (const char* name : {"Coins", "Experience"}) {
            Object& o = Object::Create(name, &screen);
            (std::string(name) == "Coins" ? result->rewardCoins : result->rewardExperience) =
                Ref<RectTransform>(o.Add<RectTransform>());
        }
        // Measured as a difference because both runs share one store: the second starts with the
        // first run's 7 coins and must still report 0.
        int64_t before = UserData::Coins();
        result->InitializeUserInterface();
        result->InitializeUserInterface(5, 7, {Ref<Player>(bot), Ref<Player>(human)}, {}, false);
        // Has to come before the show, which is what pays.
        if (alreadyPaid) result->MarkRewardPaid();
        result->ShowUserInterface();
        Frames(600);
        EXPECT_EQ(result->Rank(), 2);
        return UserData::Coins() - before;
    }
};

TEST_F(ResultPayOut, CreditsOnceOrNotAtAllWhenTheFlowHasPaid) {
    EXPECT_EQ(ShowAndWait(false), 7);
    EXPECT_EQ(ShowAndWait(true), 0);
}
