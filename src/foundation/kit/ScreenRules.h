#pragma once
// The plain rules that screens of every part of the game share: the number
// form of their counts, the stepping through a carousel and how far a colour
// stands out from what it is drawn on. Free functions, no scene needed.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace bm {

/// "1,234" for a count; the screens' only number form.
std::string Grouped(int64_t value);

namespace screen {
/// Steps through `count` entries with wrap-around.
int StepIndex(int index, int delta, int count);

/// How far two colours stand apart by their relative luminance: 1 for the
/// same brightness, 21 for black against white. Alpha is not looked at.
float Contrast(Color a, Color b);
/// `text` when it stands out from `back` by at least `ratio`; otherwise the
/// same hue and saturation made lighter on a dark ground (darker on a light
/// one) just until it does, so that a player's colour still reads as theirs.
Color Readable(Color text, Color back, float ratio);
} // namespace screen

} // namespace bm
