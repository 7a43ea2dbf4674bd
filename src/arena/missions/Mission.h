/*
 * Holds the state of one mission together with the enums and name tables that describe it. Callers
 * report progress by objective, status decides whether a report still counts, and the target
 * decides when it flips to Completed. The EnumNames tables at the end are tied to the enums by
 * position, so the two have to change together.
 */
#pragma once
// One long-running objective: its kind, progress and target, and what its
// completion grants (the item that bears the mission's id, or a gift box).
// Progress never passes the target, and reaching it completes the mission.
#include "arena/Difficulty.h"
#include "engine/core/Fields.h"

#include <string>

namespace bm {

// The fields are public and can be written directly, but only Increment and SetValue apply the cap
// and the completion check. Code that assigns data itself has to call Validate for the status to
// follow.
class Mission {
public:
    // The integer value is the index into the name table, so the order matters. A new kind needs a
    // larger ObjectiveCount, a name at the same position and a case in EnglishObjectiveText.
    // Numbers inside the names are only labels; the amount to reach is Data::target.
    enum class Objective : int {
        Reach1stInClassic,
        Reach700FollowersInClassic,
        GrabChair10InClassic,
        Destroy10WallsInClassic,
        Get5KillsInClassic,
        Visit4CornersInClassic,
        HitTree50,
        Play2DaysConsecutively,
        Play7DaysConsecutively,
        ReachRankHotshot,
        ReachRankVIP,
        ReachRankSuperstar,
        ReachRankWorldStar,
        ReachRankIcon,
        ReachRankLegend,
        Get15WinsInClassic,
        Get5WinsInClassic,
        Collect50SnowmanInClassic,
        WatchAds5,
        WatchAds15,
        WatchAds25,
        Gather1000FollowersFromOtherPlayer,
        // Related kinds are not always neighbours: WatchAds25 is 20 and WatchAds50 is 22, with
        // another objective between them. Range comparisons over the ad kinds would therefore
        // catch a stranger.
        WatchAds50,
        WatchAds100,
        WatchAds150,
        HolidayEventPlay3Games,
        HolidayEventGet3Wins,
        HolidayEventPlayWith3DifferentSkins,
        HolidayEventReach500Followers,
        HolidayEventGet10EliminationsInTotal,
        HolidayEventPlay5Games,
        HolidayEventGet5Wins,
        HolidayEventDoAnAllKillInClassic,
        HolidayEventWinUnder1Min30Sec,
        HolidayEventGet3Domination,
        HolidayEventPlayWith5DifferentCircleColor,
        HolidayEventGet3WinStreak,
        HolidayEventGet1WinOn3DifferentMap,
        HolidayEventReach400FollowersInAGame3Times,
        Play3TimesInClassicMode,
        Play20Times,
        Get50EliminationsInTotal,
        HolidayEventGet6EliminationsInASingleGame,
    };
    // One more than the last enumerator, whose value is 42. ObjectiveName uses it as its upper
    // limit, so a kind added without raising it would get an empty name.
    static constexpr int ObjectiveCount = 43;
    enum class Status : int { InProgress = 0, Completed = 1 };
    enum class RewardType : int { Costume = 0, Map = 1, Giftbox = 2 };

    // Progress and goal share one unit, set by the objective, such as followers, days or wins.
    // Both are floats, so fractional amounts can add up.
    struct Data {
        Objective objective = Objective::Reach1stInClassic;
        float value = 0;
        // Left at 0, the goal counts as reached at the first report that matches the objective,
        // unless the value is negative.
        float target = 0;
        static void Describe(Fields<Data>& f) {
            f("objective", &Data::objective)("value", &Data::value)("target", &Data::target);
        }
    };

    std::string id;
    // Increment and SetValue match on the objective alone and do not look at this mode, so any
    // restriction by mode lies with the caller.
    GameMode targetGameMode = GameMode::NULL_;
    Data data;
    // Kept separately from the value: a mission loaded with its value at the target but still
    // InProgress stays open until Validate runs.
    Status status = Status::InProgress;
    bool continuous = false;
    // Reaching the target changes only the status; Validate does not hand out the reward.
    RewardType rewardType = RewardType::Costume;

    static void Describe(Fields<Mission>& f) {
        f("id", &Mission::id)("targetGameMode", &Mission::targetGameMode)("data", &Mission::data);
        f("status", &Mission::status)("continuous", &Mission::continuous)("rewardType", &Mission::rewardType);
    }

    /// Progress of this mission when it is of that objective and in progress.
    void Increment(Objective objective, float amount);
    // Suits totals measured elsewhere, such as a current follower count, where adding each reading
    // would count the same progress twice.
    void SetValue(Objective objective, float value);
    /// Completes the mission once its value has reached the target.
    void Validate();
    // Reads the status and not the value, so it can lag behind data that was assigned directly.
    bool IsCompleted() const { return status == Status::Completed; }
    /// The objective text shown to the player.
    std::string ToString() const;

    /// The text of an objective kind with a target; empty for an unknown kind.
    static std::string ObjectiveText(Objective objective, float target);
    /// The same in English, for a game without its table of texts.
    static std::string EnglishObjectiveText(Objective objective, float target);
    /// The stable name of an objective kind ("WatchAds5"), for data and logs.
    static const char* ObjectiveName(Objective objective);
};

} // namespace bm

// The specializations follow the class because they name its nested enums, which must be declared
// first. Their names are matched by position, so Completed, value 1, is the second entry.
template <>
struct bm::EnumNames<bm::Mission::Status> {
    static constexpr std::array names{"InProgress", "Completed"};
};
template <>
struct bm::EnumNames<bm::Mission::RewardType> {
    // Same order as RewardType: Giftbox has value 2 and stands third.
    static constexpr std::array names{"Costume", "Map", "Giftbox"};
};
template <>
struct bm::EnumNames<bm::Mission::Objective> {
    // The array takes its size from the entries, so a missing name causes no error here; it would
    // shift the later names and let the last index run past the end. WatchAds50, value 22, must be
    // the 23rd entry.
    static constexpr std::array names{"Reach1stInClassic",
                                      "Reach700FollowersInClassic",
                                      "GrabChair10InClassic",
                                      "Destroy10WallsInClassic",
                                      "Get5KillsInClassic",
                                      "Visit4CornersInClassic",
                                      "HitTree50",
                                      "Play2DaysConsecutively",
                                      "Play7DaysConsecutively",
                                      "ReachRankHotshot",
                                      "ReachRankVIP",
                                      "ReachRankSuperstar",
                                      "ReachRankWorldStar",
                                      "ReachRankIcon",
                                      "ReachRankLegend",
                                      "Get15WinsInClassic",
                                      "Get5WinsInClassic",
                                      "Collect50SnowmanInClassic",
                                      "WatchAds5",
                                      "WatchAds15",
                                      "WatchAds25",
                                      "Gather1000FollowersFromOtherPlayer",
                                      "WatchAds50",
                                      "WatchAds100",
                                      "WatchAds150",
                                      "HolidayEventPlay3Games",
                                      "HolidayEventGet3Wins",
                                      "HolidayEventPlayWith3DifferentSkins",
                                      "HolidayEventReach500Followers",
                                      "HolidayEventGet10EliminationsInTotal",
                                      "HolidayEventPlay5Games",
                                      "HolidayEventGet5Wins",
                                      "HolidayEventDoAnAllKillInClassic",
                                      "HolidayEventWinUnder1Min30Sec",
                                      "HolidayEventGet3Domination",
                                      "HolidayEventPlayWith5DifferentCircleColor",
                                      "HolidayEventGet3WinStreak",
                                      "HolidayEventGet1WinOn3DifferentMap",
                                      "HolidayEventReach400FollowersInAGame3Times",
                                      "Play3TimesInClassicMode",
                                      "Play20Times",
                                      "Get50EliminationsInTotal",
                                      "HolidayEventGet6EliminationsInASingleGame"};
};
