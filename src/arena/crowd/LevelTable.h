#pragma once
// The level table: the game's balance. A row applies once a leader holds at
// least its follower threshold; it sets the gathering radius, the body's scale
// and mass and a speed factor. Level following is plain arithmetic here, so
// the avatar and the tests share one rule.
#include "engine/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace bm {

/// One row of the level table.
struct LevelUpData {
    float radiusPerLevel = 1;
    int followersCount = 0;
    float scale = 1;
    float mass = 1;
    float percentageFromBaseSpeed = 1;

    static void Describe(Fields<LevelUpData>& f) {
        f("radiusPerLevel", &LevelUpData::radiusPerLevel)("followersCount", &LevelUpData::followersCount);
        f("scale", &LevelUpData::scale)("mass", &LevelUpData::mass);
        f("percentageFromBaseSpeed", &LevelUpData::percentageFromBaseSpeed);
    }
};

/// The authored table, as a settings asset that the avatar template names.
class LevelTable : public Asset {
public:
    /// The most rows a table may have: the speed list fills one entry per row.
    static constexpr size_t MaxRows = 18;
    std::vector<LevelUpData> rows;
    static void Describe(Fields<LevelTable>& f) { f("rows", &LevelTable::rows); }

    /// Empty when the table keeps the rules level following relies on;
    /// otherwise a line naming the first broken rule.
    static std::string Check(const std::vector<LevelUpData>& rows);
};

/// The level for a follower count, starting from the current one: the last
/// row whose threshold is met wins, and when none is met the level stays.
int FollowLevel(const std::vector<LevelUpData>& rows, int followers, int current);

/// The per-level speed factors from a comma-separated remote text. Every piece
/// is read with '.' as the decimal point whatever the device's language;
/// pieces that do not read as a number are skipped, the order stays.
std::vector<float> ParseNumberList(std::string_view text);

/// The speed factors put into a table: row i takes entry i; rows past the end
/// of the list keep the last entry (the list must be as long as the table).
/// With constantSpeed every row takes the first entry.
void ApplySpeeds(std::vector<LevelUpData>& rows, const std::vector<float>& speeds, bool constantSpeed);

} // namespace bm
