#pragma once
// The quests and achievements of the rewards service that the game counts.
// Its title data may offer no other: a reward behind an objective that nothing
// counts can never be earned.
#include <array>
#include <string_view>

namespace bm::counted_progress {

/// A quest: one step for every rewarded video watched to its reward, from any
/// button of the game.
inline constexpr std::string_view WatchRewardQuest = "watch_reward";
/// A quest that only the video button on its own row advances.
inline constexpr std::string_view WatchBonusQuest = "watch_bonus";
/// An achievement: one step for every match played to its end.
inline constexpr std::string_view CompleteLevelAchievement = "complete_level";

inline constexpr std::array Quests{WatchRewardQuest, WatchBonusQuest};
inline constexpr std::array Achievements{CompleteLevelAchievement};

} // namespace bm::counted_progress
