/*
 * Works out what the counters show and how a fly-in runs down, asking UserData for the levelling
 * scheme on each call.
 */
#include "foundation/kit/CurrencyMath.h"

#include "engine/core/Format.h"
#include "foundation/app/UserData.h"

#include <algorithm>

namespace bm {

ExperienceView ViewExperience(int64_t shown, int rankSpriteCount) {
    ExperienceView v;
    shown = std::max<int64_t>(shown, 0);
    int64_t held = 0, required = 200;
    if (UserData::UsingNewLevelUpData()) {
        v.level = UserData::Level();
        required = UserData::ExperienceRequired();
        held = shown;
    } else {
        // 450 shown gives level 2 with 50 held, so the texts read "3" and "50/200" and the bar
        // stands at 0.25.
        v.level = static_cast<int>(shown / 200);
        held = shown % 200;
    }
    v.levelText = FormatGrouped(static_cast<double>(v.level) + 1);
    v.experienceText = std::to_string(held) + "/" + std::to_string(required);
    v.bar = std::clamp(static_cast<float>(held) / static_cast<float>(required), 0.0f, 1.0f);
    // Levels past the last sprite keep the last one. With no sprites the index is still 0, so it
    // does not prove that a sprite exists.
    v.rankSprite = std::max(0, std::min(v.level, rankSpriteCount - 1));
    v.rankName = RankName(v.level).value_or("");
    return v;
}

int LevelAfterGain(int64_t experiencePlayer, int32_t experienceGain) {
    if (UserData::UsingNewLevelUpData()) return UserData::Level();
    return (static_cast<int32_t>(experiencePlayer) + experienceGain) / 200;
}

int FlyInIconCount(int32_t amount) {
    if (amount <= 0) return 0;
    if (amount <= 10) return amount;
    if (amount <= 100) return 5;
    if (amount <= 900) return 9;
    if (amount <= 5000) return 15;
    if (amount <= 11000) return 20;
    return 25;
}

int64_t StillFlying(double amount, int arrived, int icons) {
    // Also keeps an icon count of 0 out of the division below.
    if (icons <= 0 || arrived >= icons) return 0;
    double lerp = std::clamp(static_cast<double>(arrived) / icons, 0.0, 1.0);
    // For an amount of 100 and 5 icons, two arrivals leave 100 * (1 - 0.4) = 60.
    return static_cast<int64_t>(RoundHalfEven(amount * (1.0 - lerp)));
}

} // namespace bm
