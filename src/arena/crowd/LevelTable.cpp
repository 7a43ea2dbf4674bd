/*
 * Checks the level table, picks a leader's level from a follower count, and replaces the table's
 * speed factors with a list read from text. FollowLevel leans on the rising thresholds that Check
 * demands, and ParseNumberList returns the kind of list that ApplySpeeds takes.
 */
#include "arena/crowd/LevelTable.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace bm {

std::string LevelTable::Check(const std::vector<LevelUpData>& rows) {
    if (rows.size() < 2) return "the level table needs at least two rows, or nobody can take followers";
    if (rows.size() > MaxRows) return fmt::format("the level table has {} rows, more than {}", rows.size(), MaxRows);
    if (rows[0].followersCount != 0) return "the first row of the level table must start at 0 followers";
    for (size_t i = 0; i < rows.size(); i++) {
        const LevelUpData& r = rows[i];
        // Written as "not above 0" so that a NaN fails too.
        if (!(r.radiusPerLevel > 0) || !(r.scale > 0) || !(r.mass > 0))
            return fmt::format("row {} of the level table needs a radius, scale and mass above 0", i);
        if (i > 0 && r.followersCount <= rows[i - 1].followersCount)
            return fmt::format("row {} of the level table does not rise above the row before it", i);
    }
    return {};
}

// With thresholds 0, 10 and 30, 12 followers meet rows 0 and 1 and give level 1; a negative count
// meets none and keeps the current level.
int FollowLevel(const std::vector<LevelUpData>& rows, int followers, int current) {
    int level = current;
    for (size_t j = 0; j < rows.size(); j++)
        if (followers >= rows[j].followersCount) level = static_cast<int>(j);
    return level;
}

std::vector<float> ParseNumberList(std::string_view text) {
    std::vector<float> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        // from_chars takes no leading plus sign.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        float value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must use up the whole piece, so "1.5x" is skipped; isfinite turns away "inf"
        // and "nan", which from_chars accepts.
        if (!piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size() && std::isfinite(value))
            out.push_back(value);
        start = end + 1;
    }
    return out;
}

void ApplySpeeds(std::vector<LevelUpData>& rows, const std::vector<float>& speeds, bool constantSpeed) {
    // An empty list leaves the rows' own factors, and would make size() - 1 below wrap around.
    if (speeds.empty()) return;
    // Speeds 1 and 1.2 over four rows give 1, 1.2, 1.2 and 1.2.
    for (size_t i = 0; i < rows.size(); i++)
        rows[i].percentageFromBaseSpeed = constantSpeed ? speeds[0] : speeds[std::min(i, speeds.size() - 1)];
}

} // namespace bm
