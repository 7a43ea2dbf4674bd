/*
 * Each event is a function-local static, built on the first call and shared by every later caller.
 */
#include "match/MatchEvents.h"

namespace bm {

Event<const MatchEvents::Play&>& MatchEvents::Played() {
    static Event<const Play&> event;
    return event;
}

Event<const MatchEvents::Finish&>& MatchEvents::Finished() {
    static Event<const Finish&> event;
    return event;
}

} // namespace bm
