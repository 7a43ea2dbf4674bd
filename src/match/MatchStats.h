#pragma once
// What every mode's end writes: the statistics in the store, the reward buff,
// the gift-box hand-over and the music dim. The flows call these; none of them
// saves unless it says so.
#include "arena/avatar/Player.h"
#include "match/MatchRules.h"

#include <functional>
#include <string>
#include <vector>

namespace bm {

class MatchStats {
public:
    /// Applies a running buff to both parts of the reward; an expired one is
    /// cleared and the store saved.
    static void ApplyBuff(match::Reward& reward);
    static int ApplyBuff(int value);
    /// Streaks, best score, plays, wins and win rate of a Classic or Stay end;
    /// "user_total_win" only for Classic.
    static void RecordClassicResult(bool win, int followers, bool countTotalWin);
    /// Solo: best score, plays, accumulated progress and its rate.
    static void RecordSoloResult(int bestScore, float progress);

    /// Loads the gift-box screen and calls `done` when the player leaves it.
    static void ShowChest(std::function<void()> done);
    /// The music's low-pass moves to its dimmed value.
    static void DimMusic();
};

} // namespace bm
