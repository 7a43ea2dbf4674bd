#pragma once
// The way out of a match from its result screen, shared by the Classic and
// Solo results: it knows which scenes a match has loaded.
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace bm::screen {

/// Leaves a match from its result screen under the cover: destroys what the
/// match made, unloads the map, "Game" and the result scene, then loads the
/// menu, or with playAgain a new match.
void LeaveMatch(std::vector<Ref<Object>> instantiated, const std::string& resultScene, bool playAgain);

} // namespace bm::screen
