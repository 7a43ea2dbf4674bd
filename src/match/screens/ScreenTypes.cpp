/*
 * Adds the screen components and their helper types to the shared type registry in one chained
 * call.
 */
#include "match/screens/ScreenTypes.h"

#include "engine/core/Fields.h"
#include "match/ResultClassicController.h"
#include "match/screens/GameModeSelectorController.h"
#include "match/screens/LoadingController.h"
#include "match/screens/MapSelectorController.h"

namespace bm {

void RegisterScreenTypes() {
    // The strings are the names the types are registered under, kept apart from the C++
    // identifiers, so renaming a class does not change them by itself.
    TypeRegistry::Get()
        .Add<LoadingController>("LoadingController")
        .Add<GameModeUI>("GameModeUI")
        .Add<GameModeUIController>("GameModeUIController")
        .Add<GameModeSelectorController>("GameModeSelectorController")
        .Add<MapSelectorController>("MapSelectorController")
        .Add<RankResultUI>("RankResultUI")
        .Add<RankResultUIController>("RankResultUIController");
}

} // namespace bm
