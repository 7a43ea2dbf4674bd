/*
 * Hands out one shared event per occurrence, each a function-local static built on the first call,
 * so subscribers and raisers may come in any order.
 */
#include "arena/ArenaEvents.h"

namespace bm {

Event<>& ArenaEvents::FollowerGained() {
    static Event<> event;
    return event;
}

Event<>& ArenaEvents::FollowerStolen() {
    static Event<> event;
    return event;
}

Event<const Player&, const Player&>& ArenaEvents::AvatarEliminated() {
    static Event<const Player&, const Player&> event;
    return event;
}

Event<>& ArenaEvents::WallToppled() {
    static Event<> event;
    return event;
}

Event<>& ArenaEvents::CornersReached() {
    static Event<> event;
    return event;
}

} // namespace bm
