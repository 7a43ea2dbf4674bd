/*
 * Records match results through MatchStats and reads the stored keys back, to pin the key names
 * and the sums behind them. Each record call builds on what the store already holds, so the order
 * of calls within a test matters.
 */
#include "../foundation/FoundationFixture.h"

#include "match/MatchStats.h"

using namespace bm;

namespace {
class MatchStatsTest : public test::FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
    }
};
} // namespace

TEST_F(MatchStatsTest, ClassicEndsKeepStreaksPlaysAndRate) {
    MatchStats::RecordClassicResult(true, 120, true);
    MatchStats::RecordClassicResult(true, 80, true);
    MatchStats::RecordClassicResult(false, 300, true);
    // The loss after two wins resets one streak and starts the other.
    EXPECT_EQ(SecurePrefs::GetInt("win_streak"), 0);
    EXPECT_EQ(SecurePrefs::GetInt("lose_streak"), 1);
    EXPECT_EQ(SecurePrefs::GetInt("classic_play"), 3);
    EXPECT_EQ(SecurePrefs::GetInt("acc_classic"), 2);
    // Two wins in three plays.
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("wr_classic_play"), 2.f / 3);
    // The best score comes from the lost match: 300 counts although it was no win.
    EXPECT_EQ(SecurePrefs::GetLong("user_best_classic_score"), 300);
    EXPECT_EQ(SecurePrefs::GetInt("user_total_win"), 2);
    MatchStats::RecordClassicResult(true, 10, false); // Stay: no total win
    EXPECT_EQ(SecurePrefs::GetInt("user_total_win"), 2);
    EXPECT_EQ(SecurePrefs::GetInt("win_streak"), 1);
}

TEST_F(MatchStatsTest, BuffAppliesWhileYoungAndIsClearedOnceExpired) {
    // One tick short of the 6,000,000,000 at which the buff ends, so 20 still becomes 25.
    SecurePrefs::SetLong("user_buff_start", now - 5'999'999'999);
    match::Reward r{20, 20};
    MatchStats::ApplyBuff(r);
    EXPECT_EQ(r, (match::Reward{25, 25}));
    SecurePrefs::SetLong("user_buff_start", now - 6'000'000'000);
    r = {20, 20};
    MatchStats::ApplyBuff(r);
    EXPECT_EQ(r, (match::Reward{20, 20}));
    // The expired start is wiped by ApplyBuff itself, so the call writes to the store as well as
    // changing the reward.
    EXPECT_EQ(SecurePrefs::GetLong("user_buff_start"), 0);
}

TEST_F(MatchStatsTest, SoloEndsAccumulateProgress) {
    SecurePrefs::SetInt("user_best_solo_score", 150);
    MatchStats::RecordSoloResult(120, 0.5f);
    // 120 is below the stored 150 and must not replace it, though it still counts as a play.
    EXPECT_EQ(SecurePrefs::GetInt("user_best_solo_score"), 150);
    MatchStats::RecordSoloResult(210, 5.f);
    EXPECT_EQ(SecurePrefs::GetInt("user_best_solo_score"), 210);
    EXPECT_EQ(SecurePrefs::GetInt("solo_play"), 2);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("acc_solo"), 5.5f);
    // Average progress per play: (0.5 + 5) / 2.
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("wr_solo_play"), 2.75f);
}
