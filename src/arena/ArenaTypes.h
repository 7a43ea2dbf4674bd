#pragma once
// Registration of the arena's component, asset and record types by name.

namespace bm {

/// Adds every arena type to the type registry; the app calls it once at start.
void RegisterArenaTypes();

} // namespace bm
