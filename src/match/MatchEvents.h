#pragma once
// How a match ended for the human, for the missions and the daily challenge:
// the mode flows raise these at their end, and the game outside the match
// subscribes. Handlers run where the flow raises, in subscription order.
#include "arena/Difficulty.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <optional>
#include <string>

namespace bm {

class Player;

struct MatchEvents {
    /// A Classic or Solo match was played out, as the human was dressed for it.
    struct Play {
        int highestFollowers = 0;
        std::string costumeId;
        std::string circleId;
    };
    /// A Classic or Stay match was completed.
    struct Finish {
        GameMode mode = GameMode::Classic;
        /// The human's place from 0, or none when the ranking does not hold them.
        std::optional<size_t> place;
        /// The match clock when it ended.
        float gameTimer = 0;
        const Player& human;
    };

    static Event<const Play&>& Played();
    static Event<const Finish&>& Finished();
};

} // namespace bm
