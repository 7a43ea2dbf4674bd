#pragma once
// How deep the lists and maps of a JSON text may nest. Reading such a text
// and walking what it gives recurse once per level, so every reader refuses
// deeper texts rather than let outside input take the stack.

namespace bm {

inline constexpr int MaxJsonDepth = 128;

} // namespace bm
