#pragma once
// Dice for animation that only dresses the screen: the crowd's idle hops and
// the menu's badge wobble. They are kept apart from the shared dice that deal a
// match, so that how long a screen was shown, or which followers happened to
// be in view, never changes what a seeded match deals.
#include "engine/core/Clock.h"

namespace bm {

inline Random& DecorDice() {
    static Random dice(0xDEC0);
    return dice;
}

} // namespace bm
