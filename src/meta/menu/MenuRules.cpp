/*
 * Turns a stored scene name or player name into what the menu shows; each result depends on the
 * arguments alone.
 */
#include "meta/menu/MenuRules.h"

namespace bm::menu {

int BackdropNumber(const std::string& sceneName) {
    if (sceneName == "Level1" || sceneName == "Level1_new") return 1;
    if (sceneName == "Level2") return 2;
    if (sceneName == "Level3") return 3;
    return 0;
}

std::string DefaultPlayerName(const std::string& stored, int randomNumber) {
    if (!stored.empty()) return stored;
    return "Player" + std::to_string(randomNumber);
}

} // namespace bm::menu
