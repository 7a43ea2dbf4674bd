/*
 * Tracks progress towards one objective and words that objective for the player. Increment and
 * SetValue both filter, change the value, cap it and end in Validate, the one method here that
 * marks a mission completed. ToString goes through ObjectiveText, which prefers the localized
 * table and falls back to the English switch.
 */
#include "arena/missions/Mission.h"

#include "foundation/util/Localization.h"
#include <cmath>
#include <fmt/format.h>

namespace bm {

namespace {

// Up to seven significant digits without trailing zeros: 700 prints as "700" and 2.5 as "2.5".
// From ten million on, the general format changes to an exponent, as in "1e+07".
std::string Plain(float target) { return fmt::format("{:.7g}", static_cast<double>(target)); }

std::string Grouped(float target) {
    long long whole = std::llround(static_cast<double>(target));
    // The sign is taken off first, so that it is not counted as a digit when the groups are
    // formed, and is put back at the end.
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string out;
    for (size_t i = 0; i < digits.size(); i++) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1000 that
        // is before the second digit, giving "1,000"; the test on i keeps 700 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return whole < 0 ? "-" + out : out;
}

} // namespace

// Adds to the progress. A call for another objective or on a completed mission changes nothing, so
// a finished mission keeps its value. With 48 of 50 done, adding 5 stores 50 and completes it.
void Mission::Increment(Objective objective, float amount) {
    if (status != Status::InProgress || data.objective != objective) return;
    data.value += amount;
    if (data.value >= data.target) data.value = data.target;
    Validate();
}

// Replaces the progress instead of adding to it, so a lower value moves an unfinished mission
// back: 4 followed by 2 leaves 2.
void Mission::SetValue(Objective objective, float value) {
    if (status != Status::InProgress || data.objective != objective) return;
    data.value = value;
    if (data.value >= data.target) data.value = data.target;
    Validate();
}

// Completion goes one way, as nothing here returns the status to InProgress. A target of 0 is met
// by a value of 0, so such a mission completes on the first call.
void Mission::Validate() {
    if (data.value >= data.target) {
        data.value = data.target;
        status = Status::Completed;
    }
}

std::string Mission::ToString() const { return ObjectiveText(data.objective, data.target); }

const char* Mission::ObjectiveName(Objective objective) {
    int i = static_cast<int>(objective);
    // An enum may hold an integer outside its listed names, and the array access below does not
    // check its index.
    if (i < 0 || i >= ObjectiveCount) return "";
    return EnumNames<Objective>::names[static_cast<size_t>(i)];
}

std::string Mission::ObjectiveText(Objective objective, float target) {
    // The game's table says it in the player's language; the English below
    // stands when the table is not there.
    std::string id = std::string("mission_") + ObjectiveName(objective);
    // The English text also stands in when the table is enabled but has no entry for this id.
    if (vorn::Localization::EnableGameTable() && vorn::Localization::HasID(id)) {
        vorn::Localization::Data values;
        // Both forms are passed for every objective, so a table entry can choose: a target of 1000
        // is "1000" as n and "1,000" as g.
        values["n"] = Plain(target);
        values["g"] = Grouped(target);
        return vorn::Localization::Say(id, values);
    }
    return EnglishObjectiveText(objective, target);
}

// The wording follows the objective, while the numbers mostly come from the target:
// Reach700FollowersInClassic with a target of 500 reads "Reach 500 followers". Texts for ranks,
// first place, the all kill and the timed win are fixed and ignore the target.
std::string Mission::EnglishObjectiveText(Objective objective, float target) {
    using O = Objective;
    const std::string p = Plain(target), g = Grouped(target);
    switch (objective) {
    case O::Reach1stInClassic:
        return "Reach 1st position in classic mode";
    case O::Reach700FollowersInClassic:
        return "Reach " + p + " followers in a single classic mode game";
    case O::GrabChair10InClassic:
        return "Grab a chair " + p + " times in classic mode";
    case O::Destroy10WallsInClassic:
        return "Destroy " + p + " walls in a single classic mode game";
    case O::Get5KillsInClassic:
        return "Get " + p + " eliminations in a single classic mode game";
    case O::Visit4CornersInClassic:
        return "Visit " + p + " corners of the map in a single classic mode game";
    case O::HitTree50:
        return "Hit " + p + " trees";
    case O::Play2DaysConsecutively:
    case O::Play7DaysConsecutively:
        return "Play in " + p + " consecutive days";
    case O::ReachRankHotshot:
        return "Reach Hotshot rank<br> <sprite index=1>";
    case O::ReachRankVIP:
        return "Reach VIP rank<br> <sprite index=2>";
    case O::ReachRankSuperstar:
        return "Reach Superstar rank<br> <sprite index=3>";
    case O::ReachRankWorldStar:
        return "Reach Worldstar rank<br> <sprite index=4>";
    case O::ReachRankIcon:
        return "Reach Icon rank<br> <sprite index=5>";
    case O::ReachRankLegend:
        return "Reach Legend rank <br> <sprite index=6>";
    case O::Get15WinsInClassic:
    case O::Get5WinsInClassic:
        return "Get " + p + " wins in classic mode";
    case O::Collect50SnowmanInClassic:
        return "Collect " + p + " snowmen in classic mode";
    case O::WatchAds5:
    case O::WatchAds15:
    case O::WatchAds25:
    case O::WatchAds50:
    case O::WatchAds100:
    case O::WatchAds150:
        return "Watch " + p + " ads";
    case O::Gather1000FollowersFromOtherPlayer:
        return "Gather " + g + " followers from other player";
    case O::HolidayEventPlay3Games:
    case O::HolidayEventPlay5Games:
        return "Play " + g + " games";
    case O::HolidayEventGet3Wins:
    case O::HolidayEventGet5Wins:
        return "Get " + g + " wins";
    case O::HolidayEventPlayWith3DifferentSkins:
        return "Play with " + g + " different skins today";
    case O::HolidayEventReach500Followers:
        return "Reach " + g + " followers";
    case O::HolidayEventGet10EliminationsInTotal:
        return "Get " + g + " eliminations in total";
    case O::HolidayEventDoAnAllKillInClassic:
        return "Do an all kill in classic mode";
    case O::HolidayEventWinUnder1Min30Sec:
        return "Win the game under 1 minutes and 30 seconds";
    case O::HolidayEventGet3Domination:
        return "Get a 'Domination' for " + g + " times";
    case O::HolidayEventPlayWith5DifferentCircleColor:
        return "Play with " + g + " different circle color";
    case O::HolidayEventGet3WinStreak:
        return "Get " + g + " streak wins";
    case O::HolidayEventGet1WinOn3DifferentMap:
        return "Get at least 1 win on " + g + " different map";
    case O::HolidayEventReach400FollowersInAGame3Times:
        // The 400 is fixed text; the target supplies only the number of times.
        return "Reach 400 followers in a game " + g + " times";
    case O::Play3TimesInClassicMode:
        return "Play " + p + " times in classic mode";
    case O::Play20Times:
        return "Play " + p + " times";
    case O::Get50EliminationsInTotal:
        return "Get " + p + " eliminations in total";
    case O::HolidayEventGet6EliminationsInASingleGame:
        return "Get " + g + " eliminations in a single game";
    }
    // The switch has no default, so a value outside the enum ends here with an empty text.
    return {};
}

} // namespace bm
