#pragma once
// The player's wallet and levelling record: coins, experience and level, kept
// in the store and saved after every change. Two levelling schemes live side
// by side: the old one (level = experience / 200) and the table scheme, where
// the level is stored and each level needs the table's amount.
#include "engine/core/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bm {

class UserData {
public:
    static int64_t Coins();
    static int64_t AddCoins(int64_t coins);
    static int64_t Experience();
    static int32_t Level();
    static int64_t ExperienceRequired();
    static void Initialize();
    static int64_t AddExperience(int32_t experience);
    static void LevelUp();
    static bool UsingNewLevelUpData();
    static const std::vector<int64_t>& RequirementTable();
    /// Raised after every change, with the new balance / the new experience
    /// and level; the counters and panels listen here.
    static Event<int64_t>& CoinsChanged();
    static Event<int64_t, int32_t>& ExperienceChanged();
    static void Reset();
};

/// The highest level whose reaching shows a banner.
constexpr int32_t HighestAnnouncedLevel = 6;
/// One step of the table scheme's levelling from `level` with `total` held:
/// the level and the experience left after leaving it, or both unchanged when
/// its requirement is not below what is held. Where every further level costs
/// the same and shows no banner, the step leaves all of them at once.
std::pair<int32_t, int64_t> NextLevel(const std::vector<int64_t>& table, int32_t level, int64_t total);

/// The rank of a level 0..6, or nothing.
std::optional<std::string> RankName(int level);

} // namespace bm
