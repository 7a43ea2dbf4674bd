#pragma once
// The road between the game's screens: the menu, the loading screen, the
// match and its result, and back to the menu. A screen asks here to move on
// instead of reaching for the screen it goes to; the main menu registers, as
// its scene wakes, what it does on each request. A request that finds no
// live menu does nothing.
#include "engine/scene/Component.h"

#include <functional>

namespace bm {

class Navigation {
public:
    /// What the main menu does on each request. An empty entry is skipped.
    struct Menu {
        /// Bring the menu's own bars and buttons back, as a screen opened from
        /// it closes.
        std::function<void()> showInterface;
        /// Show the backdrop of the map now chosen.
        std::function<void()> showChosenMap;
        /// Leave the menu for the loading screen, as its play button does.
        std::function<void()> toLoading;
        /// Start the match and let the loading screen and the menu go.
        std::function<void()> toGame;
        /// The consent screen is closing: refresh the menu's reminder once it is gone.
        std::function<void()> consentClosed;
    };

    /// Makes `menu` the one that answers, in place of any earlier one. Its
    /// entries are called only while `menu` is live and not being destroyed.
    static void RegisterMenu(const Component& menu, Menu does);
    /// Drops the registration if `menu` holds it.
    static void UnregisterMenu(const Component& menu);

    static void ShowMenu();
    static void ShowChosenMap();
    static void ToLoading();
    static void ToGame();
    static void ConsentClosed();

    /// Loads the menu scene (from the start-up or a result screen); false,
    /// loading nothing, when the game has no menu scene.
    static bool ToMenu();

    /// Asks the menu to open the coin wheel the next time it comes up.
    static void OpenGachaOnReturn();
    /// The request above, cleared as it is read: true once per request.
    static bool TakeGachaOnReturn();

    /// Forgets the menu and any pending request, for a game started afresh.
    static void Reset();
};

} // namespace bm
