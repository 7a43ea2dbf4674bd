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

/// The most a player's name takes, in UTF-16 units, as the name tag lets it
/// be typed.
inline constexpr size_t NameLength = 16;
/// A player's name as labels and rows show it: a longer one, from a save of
/// before the limit held, cut to that length with an ellipsis.
std::string ShownName(const std::string& name);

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
