/*
 * Checks the experience panel's texts and bar, the level an animated gain ends on, and the icons
 * and amounts of a fly-in. With the flag off, the level is worked out from the whole experience
 * total; with it on, the level is the stored user_level and experience counts within it. Tests of
 * levels therefore choose a scheme before calling the functions.
 */
#include "foundation/kit/CurrencyMath.h"
#include "FoundationFixture.h"
#include "foundation/app/UserData.h"
#include "foundation/store/RemoteVars.h"

namespace bm::test {
namespace {

class CurrencyMathTest : public FoundationFixture {
protected:
    // Starts the store and remote values afresh, so one test can call it twice. Flag and level are
    // written before UserData::Initialize, so that it runs with both in place.
    void Scheme(bool table, int level = 0) {
        SecurePrefs::Reset();
        RemoteVars::Reset();
        InitStore();
        RemoteVars::Add("player_experience", "level_up_data", "200");
        SecurePrefs::SetBool("is_using_new_level_up_data", table);
        SecurePrefs::SetInt("user_level", level);
        UserData::Initialize();
    }
};

TEST_F(CurrencyMathTest, ThePanelShowsTheLevelOfTheSchemeInForce) {
    Scheme(false);
    // 450 is two full levels of 200 with 50 left; the panel counts from 1, hence "3" and 50/200.
    ExperienceView old = ViewExperience(450, 7);
    EXPECT_EQ(old.levelText, "3");
    EXPECT_EQ(old.experienceText, "50/200");
    EXPECT_FLOAT_EQ(old.bar, 0.25f);
    EXPECT_EQ(old.rankName, "VIP");
    ExperienceView high = ViewExperience(9 * 200, 7);
    EXPECT_EQ(high.rankSprite, 6);
    EXPECT_EQ(high.rankName, "");

    Scheme(true, 0);
    ExperienceView fresh = ViewExperience(50, 7);
    EXPECT_EQ(fresh.levelText, "1");
    EXPECT_EQ(fresh.experienceText, "50/200");
    EXPECT_FLOAT_EQ(fresh.bar, 0.25f);
}

TEST_F(CurrencyMathTest, ALevelUpStillFlyingInNeverShowsANegativeValue) {
    Scheme(true, 1);
    // 190 held, 20 credited: the store now holds 10 at level 1, 20 still flying.
    ExperienceView v = ViewExperience(10 - 20, 7);
    EXPECT_EQ(v.experienceText, "0/200");
    EXPECT_FLOAT_EQ(v.bar, 0.0f);
    EXPECT_EQ(v.levelText, "2");
}

TEST_F(CurrencyMathTest, AnAnimatedGainEndsOnTheRealLevel) {
    Scheme(false);
    // 390 + 30 = 420 holds two full levels, 150 + 30 = 180 none; this result counts from 0, unlike
    // the panel's text.
    EXPECT_EQ(LevelAfterGain(390, 30), 2);
    EXPECT_EQ(LevelAfterGain(150, 30), 0);
    Scheme(true, 4);
    EXPECT_EQ(LevelAfterGain(200, 0), 4) << "holding exactly 200 at level 4 is level 4, not 1";
}

TEST_F(CurrencyMathTest, FlyInsCapTheirIconsAndLandOnTheTotal) {
    struct Case {
        int amount, icons;
    } cases[] = {{-5, 0},  {0, 0},    {1, 1},     {10, 10},   {11, 5},     {100, 5},   {101, 9},
                 {900, 9}, {901, 15}, {5000, 15}, {5001, 20}, {11000, 20}, {11001, 25}};
    for (auto c : cases) EXPECT_EQ(FlyInIconCount(c.amount), c.icons) << c.amount;
    EXPECT_EQ(StillFlying(100, 0, 5), 100);
    EXPECT_EQ(StillFlying(100, 1, 5), 80);
    EXPECT_EQ(StillFlying(5, 1, 2), 2) << "2.5 rounds to the even neighbour";
    EXPECT_EQ(StillFlying(100, 5, 5), 0);
}

} // namespace
} // namespace bm::test
