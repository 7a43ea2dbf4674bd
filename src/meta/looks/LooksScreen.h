#pragma once
// What the looks screens and the shop share about leaving.
namespace bm {
class Component;
}

namespace bm::looks {

/// Takes the screen's own scene off the additive scene stack. A screen opened
/// over it (the shop over the looks screen) stays where it is.
void PopScreen(const Component& screen);

} // namespace bm::looks
