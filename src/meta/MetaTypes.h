#pragma once
// Registration of the meta-game's types by name.

namespace bm {

/// Adds the mission and catalogue types to the type registry; the app calls it once at start.
void RegisterMetaTypes();

} // namespace bm
