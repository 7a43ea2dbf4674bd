/*
 * Checks the screens' rules as plain functions, with values in and values out and no scene or
 * fixture. Most tests walk a small table or a few direct calls; the loading counter is the one
 * rule with state and is stepped frame by frame.
 */
#include "foundation/kit/ScreenRules.h"
#include "match/screens/ScreenRules.h"
#include "meta/menu/MenuRules.h"

#include <gtest/gtest.h>

using namespace bm::screen;
using namespace bm::menu;

TEST(ScreenRules, RankTitleSuffixes) {
    struct {
        int place;
        const char* title;
    } cases[] = {{1, "1<sup>st</sup> Rank"}, {2, "2<sup>nd</sup> Rank"},   {3, "3<sup>rd</sup> Rank"},
                 {4, "4<sup>th</sup> Rank"}, {11, "11<sup>th</sup> Rank"}, {21, "21<sup>th</sup> Rank"}};
    for (auto& c : cases) EXPECT_EQ(RankTitle(c.place), c.title) << c.place;
}

TEST(ScreenRules, ClassicTimelineDefaultsAndTutorial) {
    // With a step of 0.25 the payment comes one step after the rewards appear, 0.75 + 0.25 = 1.0,
    // and the end half a step after the exit button.
    ClassicTimes plain = ClassicTimeline(0.25f, false, 0, false, true);
    EXPECT_FLOAT_EQ(plain.rewards, 0.75f);
    EXPECT_FLOAT_EQ(plain.paid, 1.0f);
    EXPECT_FLOAT_EQ(plain.doubleButton, 1.0f);
    EXPECT_FLOAT_EQ(plain.exit, 3.25f);
    EXPECT_FLOAT_EQ(plain.end, 3.25f + 0.125f);

    ClassicTimes first = ClassicTimeline(0.25f, false, 0, true, true);
    // A negative time means that the step does not happen at all.
    EXPECT_LT(first.doubleButton, 0) << "the tutorial replaces the regular button";
    EXPECT_FLOAT_EQ(first.overlay, 2.0f);
    EXPECT_FLOAT_EQ(first.tutorialButton, 2.5f);
    EXPECT_FLOAT_EQ(first.exit, 3.5f);
    EXPECT_FLOAT_EQ(first.hand, 4.0f);
    EXPECT_FLOAT_EQ(first.end, 2.0f);

    // the ranking layout waits for its rows: eight rows at a quarter step each
    ClassicTimes rows = ClassicTimeline(0.25f, true, 8, false, false);
    EXPECT_FLOAT_EQ(rows.rewards, 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(rows.exit, 0.625f + 0.5f + 2);
}

TEST(ScreenRules, SoloTimeline) {
    SoloTimes ad = SoloTimeline(0.25f, true);
    EXPECT_FLOAT_EQ(ad.rewards, 0.75f);
    EXPECT_FLOAT_EQ(ad.paid, 1.0f);
    EXPECT_FLOAT_EQ(ad.countUp, 0.875f);
    EXPECT_FLOAT_EQ(ad.exit, 3.125f);
    // Without an ad there is no double button to show, and the rewards come half a step sooner:
    // 0.75 - 0.125 = 0.625.
    SoloTimes none = SoloTimeline(0.25f, false);
    EXPECT_LT(none.doubleButton, 0);
    EXPECT_FLOAT_EQ(none.rewards, 0.625f);
}

TEST(ScreenRules, PlayAgainNeverStrandsAnOfflinePlayer) {
    struct {
        // Only scene type 1 offers another game. There, proceed joins it when the player is
        // offline or the ad has failed; the other types always proceed.
        int sceneType;
        bool connected, adFailed, playAgain, proceed;
    } cases[] = {{0, true, false, false, true}, {0, false, false, false, true}, {1, true, false, true, false},
                 {1, false, false, true, true}, {1, true, true, true, true},    {2, false, false, false, true}};
    for (auto& c : cases) {
        ExitButtons e = ExitChoice(c.sceneType, c.connected, c.adFailed);
        EXPECT_EQ(e.playAgain, c.playAgain) << c.sceneType << c.connected << c.adFailed;
        EXPECT_EQ(e.proceed, c.proceed) << c.sceneType << c.connected << c.adFailed;
    }
}

TEST(ScreenRules, MarkersAlongTheBar) {
    // Each marker is its distance from the first threshold over the last threshold, times the
    // width: (150 - 100) / 200 * 600 = 150.
    EXPECT_EQ(MarkerPositions({100, 150, 200}, 600), (std::vector<float>{0, 150, 300}));
    EXPECT_TRUE(MarkerPositions({}, 600).empty());
    EXPECT_TRUE(MarkerPositions({10, 0}, 600).empty()) << "a last threshold of 0 places nothing";
}

TEST(ScreenRules, BackdropDefaultNameCardsAndSteps) {
    struct {
        const char* scene;
        int backdrop;
    } maps[] = {{"Level1", 1}, {"Level1_new", 1}, {"Level2", 2}, {"Level3", 3}, {"", 0}, {"Game", 0}, {"level2", 0}};
    // The number is matched by case and at the start of the name, so Level1_new gives 1 while
    // level2 gives 0, the value for no match.
    for (auto& m : maps) EXPECT_EQ(BackdropNumber(m.scene), m.backdrop) << m.scene;

    EXPECT_EQ(DefaultPlayerName("", 0), "Player0");
    EXPECT_EQ(DefaultPlayerName("", 9999), "Player9999");
    EXPECT_EQ(DefaultPlayerName("Ann", 5), "Ann");

    // The second argument is the number of cards, and a mode outside 0 to count - 1 falls back to
    // card 0.
    EXPECT_EQ(CardForMode(1, 2), 1);
    EXPECT_EQ(CardForMode(2, 2), 0) << "Stay stored by another screen has no card here";
    EXPECT_EQ(CardForMode(-1, 3), 0);

    // Stepping wraps at both ends: 2 + 1 of 3 gives 0, and 0 - 1 gives 2. An empty list gives 0.
    EXPECT_EQ(StepIndex(2, 1, 3), 0);
    EXPECT_EQ(StepIndex(0, -1, 3), 2);
    EXPECT_EQ(StepIndex(0, 1, 0), 0);
}

TEST(ScreenRules, LoadingHandsOverOnceAfterTheDelay) {
    // The loop runs about a hundred frames past the hand-over, so a counter that kept answering
    // true would be caught by the count.
    LoadingCounter c{5};
    int handOvers = 0, frame = 0, handOverFrame = -1;
    for (; frame < 400; frame++)
        if (c.Step(1.f / 60.f)) {
            handOvers++;
            handOverFrame = frame;
        }
    EXPECT_EQ(handOvers, 1);
    // 300 frames count 5 s (give or take rounding); the hand-over is the frame after
    EXPECT_GE(handOverFrame, 300);
    EXPECT_LE(handOverFrame, 301);
    LoadingCounter zero{0};
    EXPECT_TRUE(zero.Step(0.016f)) << "no delay: the first frame hands over";
}
