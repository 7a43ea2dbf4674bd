#include "../foundation/FoundationFixture.h"
#include "arena/ArenaTypes.h"
#include "arena/flow/ChestController.h"
#include "engine/tween/Tween.h"
#include "foundation/app/UserData.h"
#include "platform/DialogQueue.h"

#include <gtest/gtest.h>

using namespace bm;

// The gift-box screen: paid for with coins it opens, pays one prize of the
// pool at 1 s and hands back only once its closing has ended; too few coins
// leave everything as it was; a screen unloaded early still hands back.
class ChestScreen : public test::FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
        Tweens::Install();
        Object& o = Object::Create("Chest");
        screen = Ref<Object>(&o);
        chest = o.Add<ChestController>();
        chest->InitializeAndShow([this] { closed++; });
        Frames(30);
    }
    Ref<Object> screen;
    ChestController* chest = nullptr;
    int closed = 0;
};

TEST_F(ChestScreen, OpensForItsPricePaysOnePrizeAndHandsBackAfterClosing) {
    UserData::AddCoins(20 - UserData::Coins());
    chest->OpenByCoin();
    EXPECT_EQ(UserData::Coins(), 0);
    Frames(54); // 0.9 s
    EXPECT_EQ(UserData::Coins(), 0);
    Frames(12); // 1.1 s: the prize
    const int64_t prize = UserData::Coins();
    EXPECT_TRUE(prize == 5 || prize == 20 || prize == 30 || prize == 40 || prize == 50) << prize;
    chest->OpenByCoin(); // taps during the opening do nothing
    EXPECT_EQ(UserData::Coins(), prize);
    Frames(96); // 2.7 s: closing since 2.5 s
    EXPECT_EQ(closed, 0);
    Frames(24); // 3.1 s
    EXPECT_EQ(closed, 1);
    Frames(60);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UserData::Coins(), prize);
}

TEST_F(ChestScreen, TooFewCoinsShowTheAlertAndChangeNothing) {
    UserData::AddCoins(19 - UserData::Coins());
    chest->OpenByCoin();
    auto dialogs = DialogQueue::Queue();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Oops!");
    EXPECT_EQ(dialogs[0].message, "Not enough coins!");
    Frames(240);
    EXPECT_EQ(UserData::Coins(), 19);
    EXPECT_EQ(closed, 0);
}

TEST_F(ChestScreen, UnloadedWhileClosingItStillHandsBackOnce) {
    chest->Close();
    Frames(10);
    Object::Destroy(*screen);
    Frames(2);
    EXPECT_EQ(closed, 1);
    Frames(60);
    EXPECT_EQ(closed, 1);
}
