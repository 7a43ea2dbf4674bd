/*
 * Writes a finished match's results into SecurePrefs as running totals and the rates derived from
 * them, and raises rewards while a buff lasts. The buff rules come from MatchRules; the store key
 * holds only the start tick. Shell saves are skipped when there is no MobileController.
 */
#include "match/MatchStats.h"

#include "arena/flow/ChestController.h"
#include "engine/core/Clock.h"
#include "foundation/media/MainController.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"

namespace bm {

// Puts the value in both halves of a Reward so that the other overload does the work, including
// its clearing of an expired buff. With a running buff, 10 becomes 10 + 10 / 4 = 12.
int MatchStats::ApplyBuff(int value) {
    match::Reward r{value, value};
    ApplyBuff(r);
    return r.coins;
}

void MatchStats::ApplyBuff(match::Reward& reward) {
    int64_t start = SecurePrefs::ReadLong("user_buff_start");
    if (start < 1) return;
    if (match::BuffRunning(start, WallClock::UtcTicks())) {
        reward.experience = match::WithBuff(reward.experience);
        reward.coins = match::WithBuff(reward.coins);
        return;
    }
    // A start of 0 reads as no buff, so later calls return at the first check and the save happens
    // once per expiry.
    SecurePrefs::SetLong("user_buff_start", 0);
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

void MatchStats::RecordClassicResult(bool win, int followers, bool countTotalWin) {
    if (win) {
        SecurePrefs::AddInt("win_streak", 1);
        SecurePrefs::SetInt("lose_streak", 0);
    } else {
        SecurePrefs::AddInt("lose_streak", 1);
        SecurePrefs::SetInt("win_streak", 0);
    }
    if (followers > SecurePrefs::ReadLong("user_best_classic_score"))
        SecurePrefs::SetLong("user_best_classic_score", followers);
    int plays = SecurePrefs::AddInt("classic_play", 1);
    // A loss only reads the win total, since the rate is needed either way: 3 wins in 4 plays
    // store 0.75.
    int wins = win ? SecurePrefs::AddInt("acc_classic", 1) : SecurePrefs::ReadInt("acc_classic");
    SecurePrefs::SetFloat("wr_classic_play", plays > 0 ? static_cast<float>(wins) / static_cast<float>(plays) : 0.f);
    if (win && countTotalWin) SecurePrefs::AddInt("user_total_win", 1);
}

void MatchStats::RecordSoloResult(int bestScore, float progress) {
    // Equalling the best score is not a new best and triggers no save.
    if (SecurePrefs::ReadInt("user_best_solo_score") < bestScore) {
        SecurePrefs::SetInt("user_best_solo_score", bestScore);
        if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
    }
    int plays = SecurePrefs::AddInt("solo_play", 1);
    float acc = SecurePrefs::AddFloat("acc_solo", progress);
    SecurePrefs::SetFloat("wr_solo_play", plays > 0 ? acc / static_cast<float>(plays) : 0.f);
}

void MatchStats::ShowChest(std::function<void()> done) { ChestController::LoadAndShow(std::move(done)); }

void MatchStats::DimMusic() {
    if (MainController* main = MainController::Instance()) main->DimBackgroundMusic(false);
}

} // namespace bm
