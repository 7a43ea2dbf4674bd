#pragma once
// The main menu's plain rules: which backdrop stands behind the crowd and the
// name of a player who has not typed one. Free functions, no scene needed.
#include <string>

namespace bm::menu {

/// The menu backdrop of a stored map scene: 1 to 3, or 0 for any other name.
int BackdropNumber(const std::string& sceneName);

/// The name of a player who has none: "Player" and a number 0 to 9999.
std::string DefaultPlayerName(const std::string& stored, int randomNumber);

} // namespace bm::menu
