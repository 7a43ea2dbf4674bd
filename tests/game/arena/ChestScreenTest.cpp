#include "../foundation/FoundationFixture.h"
#include "arena/ArenaTypes.h"
#include "arena/flow/ChestController.h"
#include "engine/tween/Tween.h"
#include "foundation/app/UserData.h"
#include "platform/DialogQueue.h"
#include "rewards/NoticeLane.h"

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
    EXPECT_TRUE(NoticeLane::Get().HeldByOther()) << "banners and toasts wait: they would cover the heading";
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
    EXPECT_FALSE(NoticeLane::Get().HeldByOther()) << "and come once it has closed";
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

#include "arena/props/Confetti.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/WidgetTypes.h"
#include "foundation/core/Spawner.h"

// The shower that bursts as the box opens is a pooled effect: handed out with
// the opening's burst and taken back by its own count-down.
TEST_F(ChestScreen, OpeningBurstsThePooledConfettiThatGoesBackAfterIt) {
    RegisterWidgetTypes();
    RegisterArenaTypes();
    WriteAsset("Effects/confetti.yaml", R"(template:
  name: confetti
  components:
    - {type: Canvas}
    - {type: RectTransform}
    - {type: Confetti, piece: Piece, count: 3}
    - {type: ParticleDestroyer, duration: 1}
  children:
    - name: Piece
      components:
        - {type: RectTransform}
        - {type: Image}
)");
    Spawner* spawner = Object::Create("Effects").Add<Spawner>();
    spawner->AddPool(ChestController::ConfettiEffect, "Effects/confetti");
    UserData::AddCoins(20 - UserData::Coins());
    chest->OpenByCoin();
    Frames(18); // 0.3 s
    EXPECT_EQ(spawner->HandedOutCount(), 0u);
    Frames(6); // 0.4 s: the lid is off
    ASSERT_EQ(spawner->HandedOutCount(), 1u);
    auto* confetti = World::FindAll<Confetti>().front();
    EXPECT_EQ(confetti->PieceCount(), 3u);
    Frames(66); // 1.5 s
    EXPECT_EQ(spawner->HandedOutCount(), 0u);
    EXPECT_FALSE(confetti->GetObject().ActiveSelf());
}

// Confetti flies up out of its burst point, then falls and has faded by the
// end of its life, every piece in one of the authored colours.
TEST_F(ChestScreen, ConfettiRisesFallsAndFadesByTheEndOfItsLife) {
    RegisterWidgetTypes(); // the pieces are copies of the first one
    Object& root = Object::Create("Shower");
    root.SetActive(false);
    root.Add<RectTransform>();
    Object& piece = Object::Create("Piece", &root);
    piece.Add<RectTransform>();
    piece.Add<Image>();
    auto* confetti = root.Add<Confetti>();
    confetti->piece = Ref<Object>(&piece);
    confetti->count = 12;
    confetti->colors = {Color(1, 0, 0), Color(0, 0, 1)};
    root.SetActive(true);
    ASSERT_EQ(confetti->PieceCount(), 12u);
    ASSERT_EQ(root.ChildCount(), 12u);
    auto heights = [&] {
        std::vector<float> y;
        for (size_t i = 0; i < root.ChildCount(); i++)
            y.push_back(root.Child(i).Get<RectTransform>()->anchoredPosition.y);
        return y;
    };
    Frames(12); // 0.2 s
    for (float y : heights()) EXPECT_GT(y, 0);
    Frames(60); // 1.2 s
    std::vector<float> later = heights();
    EXPECT_LT(*std::min_element(later.begin(), later.end()), 0);
    for (size_t i = 0; i < root.ChildCount(); i++) {
        Color c = root.Child(i).Get<Image>()->color;
        EXPECT_TRUE(c.b == 0 || c.r == 0) << i;
        EXPECT_GT(c.a, 0);
    }
    Frames(30); // past 1.6 s
    for (size_t i = 0; i < root.ChildCount(); i++) EXPECT_EQ(root.Child(i).Get<Image>()->color.a, 0);
}
