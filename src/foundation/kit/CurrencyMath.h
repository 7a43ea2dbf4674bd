#pragma once
// The arithmetic behind the coin and experience counters and the currency
// fly-in, apart from their widgets: what a panel shows for a value, how many
// icons a payment flies in, and how the counter climbs as they arrive.
#include <cstdint>
#include <string>

namespace bm {

/// What the experience panel draws.
struct ExperienceView {
    int level = 0;
    std::string levelText;      // level + 1, grouped
    std::string experienceText; // "held/required"
    float bar = 0;              // 0..1
    int rankSprite = 0;         // index into the panel's sprites
    std::string rankName;       // empty above the named ranks
};

/// The panel for a displayed experience value by the player's scheme. The
/// value may be below what is stored (icons still flying in); the panel never
/// shows less than nothing, also right after a level-up reduced the store.
ExperienceView ViewExperience(int64_t shownExperience, int rankSpriteCount);

/// The level and rank the animated gain ends on. The old scheme counts 200 a
/// level; under the table scheme the stored level is the truth.
int LevelAfterGain(int64_t experiencePlayer, int32_t experienceGain);

/// Icons of a fly-in for an amount: 1 to 10 one each, then 5, 9, 15, 20, 25.
/// Nothing for 0 or a negative amount.
int FlyInIconCount(int32_t amount);

/// What is still to come after `arrived` of `icons` icons: the amount scaled
/// down linearly, rounded half to even; 0 once the last has arrived.
int64_t StillFlying(double amount, int arrived, int icons);

} // namespace bm
