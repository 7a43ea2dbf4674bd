#pragma once
// The plain rules that screens of every part of the game share: the number
// form of their counts and the stepping through a carousel. Free functions,
// no scene needed.
#include <cstdint>
#include <string>

namespace bm {

/// "1,234" for a count; the screens' only number form.
std::string Grouped(int64_t value);

namespace screen {
/// Steps through `count` entries with wrap-around.
int StepIndex(int index, int delta, int count);
} // namespace screen

} // namespace bm
