#pragma once
// What the human does in the arena that the game outside the match counts:
// the missions and the daily challenge subscribe, the arena only raises. Each
// event is raised at the moment the arena decides it, in the middle of its
// pass, and its handlers run there in the order they subscribed.
#include "engine/core/Event.h"

namespace bm {

class Player;

struct ArenaEvents {
    /// A follower joined the human's crowd.
    static Event<>& FollowerGained();
    /// The human is taking a follower from another avatar's crowd; raised
    /// before that follower leaves its old crowd and before its gain.
    static Event<>& FollowerStolen();
    /// In Classic, the human (`taker`) left `victim` without followers; the
    /// taker's kill count already holds this one.
    static Event<const Player& /*taker*/, const Player& /*victim*/>& AvatarEliminated();
    /// A wall the human pushed over is cleared away.
    static Event<>& WallToppled();
    /// The human has reached every corner of the map.
    static Event<>& CornersReached();
};

} // namespace bm
