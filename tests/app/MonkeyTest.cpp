/*
 * Checks how button names are ranked as ways out of a screen, and that a seeded random run can be
 * repeated. The run touches the game only through the callbacks in MonkeyHands, so stubs that
 * count and log stand in for the game here.
 */
#include "app/Monkey.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(Monkey, WayBackPrefersDecliningAndReadsWholeWords) {
    struct Case {
        const char* name;
        int rank;
    };
    // A lower rank is preferred and -1 means no match. Words split at capitals and underscores, so
    // "no_thanks" ranks 1 while "Notification" gets -1. "OkNo" holds two known words and takes the
    // better rank, 1.
    const Case cases[] = {
        {"Close", 0},         {"closeButton", 0},       {"CloseAd", 0},   {"No", 1},
        {"Okay", 9},          {"Continue", 6},          {"Back", 4},      {"Backdrop", -1},
        {"Notification", -1}, {"LoadLoadingScene", -1}, {"no_thanks", 1}, {"Book", -1},
        {"OkNo", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(WayBackRank(c.name), c.rank) << c.name;
    // Only when none of those shows: the ad-paid ways on, the free spin first.
    const Case onward[] = {{"FreeSpin", 0}, {"TutorialFreeSpin", 0}, {"PlayAgain", 1}, {"DoubleReward", -1}};
    for (const Case& c : onward) EXPECT_EQ(WayOnRank(c.name), c.rank) << c.name;
}

TEST(Monkey, TheSameSeedActsTheSameAndEndsUnpausedWithThePointerUp) {
    auto run = [](uint64_t seed) {
        std::vector<std::string> log;
        // Both go up on a start and down on its end, so zero after the run means every one was
        // paired.
        int down = 0, paused = 0;
        MonkeyHands h;
        h.buttons = [] { return std::vector<std::string>{"Play", "Close"}; };
        h.buttonAt = [](const std::string&) { return std::optional<Vec2>(Vec2(10, 10)); };
        h.tap = [](Vec2) {};
        h.press = [&](Vec2) { down++; };
        h.move = [](Vec2) {};
        h.release = [&](Vec2) { down--; };
        h.back = [] {};
        h.pause = [&](bool on) { paused += on ? 1 : -1; };
        h.frames = [](int) {};
        // Never asks for an early stop, so the run must reach all 500 actions.
        h.stopped = [] { return false; };
        h.note = [&](const std::string& line) { log.push_back(line); };
        MonkeyTally t = Monkey(seed).Run(500, h);
        EXPECT_EQ(t.actions, 500);
        EXPECT_GT(t.buttonTaps, 0);
        EXPECT_GT(t.drags, 0);
        EXPECT_GT(t.backs, 0);
        EXPECT_GT(t.pauses, 0);
        EXPECT_EQ(down, 0) << "every press is released";
        EXPECT_EQ(paused, 0) << "every pause is resumed";
        return log;
    };
    // Each run builds its own log and Monkey, so only the seed can make the logs differ.
    EXPECT_EQ(run(4), run(4));
    EXPECT_NE(run(4), run(5));
}

} // namespace
} // namespace bm
