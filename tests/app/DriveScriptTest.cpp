/*
 * Feeds script text to ParseDriveScript and checks the steps that come back, or the error thrown
 * for a line that cannot be read. Each step keeps its kind, its arguments and the line it came
 * from.
 */
#include "app/DriveScript.h"

#include <gtest/gtest.h>

using namespace bm;
using K = DriveStep::Kind;

TEST(DriveScript, ReadsEveryStepForm) {
    auto steps = ParseDriveScript(R"(# a comment
consent
tap @LoadLoadingScene
tap "PLAY" 5   # trailing comment
tap 100 200
until "You \"won\"" 140
until-scene Menu
drag -50 120
release
autoplay on
wait 1.5
shot out/menu.png
scale @Settings
)");
    // Thirteen lines give twelve steps, as the line holding only a comment makes none.
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[0].kind, K::Consent);
    EXPECT_EQ(steps[1].kind, K::TapName);
    EXPECT_EQ(steps[1].text, "LoadLoadingScene");
    EXPECT_EQ(steps[2].kind, K::TapText);
    EXPECT_EQ(steps[2].seconds, 5);
    EXPECT_EQ(steps[3].kind, K::TapAt);
    EXPECT_EQ(steps[3].y, 200);
    EXPECT_EQ(steps[4].text, "You \"won\"");
    EXPECT_EQ(steps[4].seconds, 140);
    // No time was written for this step, so it gets the default of 30 seconds.
    EXPECT_EQ(steps[5].seconds, 30);
    EXPECT_EQ(steps[6].x, -50);
    EXPECT_TRUE(steps[8].on);
    EXPECT_EQ(steps[9].seconds, 1.5);
    EXPECT_EQ(steps[10].line, 12);
    EXPECT_EQ(steps[11].kind, K::Scale);
    EXPECT_EQ(steps[11].text, "Settings");
}

TEST(DriveScript, BadLinesNameTheirNumber) {
    const char* bad[] = {
        "wait soon", "until PLAY",   "tap",          "drag 1",         "autoplay maybe",      "jump",
        "texts now", "until \"open", "opened store", "scale Settings", "scale \"@Settings\"", "clips now"};
    for (const char* line : bad) {
        try {
            // A good line goes first, so the number reported must be that of the bad line.
            ParseDriveScript(std::string("wait 1\n") + line + "\n");
            ADD_FAILURE() << line;
        } catch (const DriveScriptError& e) { EXPECT_EQ(std::string(e.what()).rfind("line 2:", 0), 0u) << e.what(); }
    }
}
