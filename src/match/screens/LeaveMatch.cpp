/*
 * Runs the teardown inside the cover's callback, with input blocked from the call until that
 * callback begins.
 */
#include "match/screens/LeaveMatch.h"

#include "arena/GameController.h"
#include "arena/catalogues/Map.h"
#include "engine/scene/Scene.h"
#include "foundation/app/Navigation.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/store/SecurePrefs.h"

namespace bm::screen {

void LeaveMatch(std::vector<Ref<Object>> instantiated, const std::string& resultScene, bool playAgain) {
    BlockInput();
    // The list and the scene name are captured by value, so the callback does not depend on the
    // caller's variables still existing.
    CoverShow([instantiated = std::move(instantiated), resultScene, playAgain] {
        if (!playAgain) RestoreMusic();
        UnblockInput();
        DestroyAllObject(instantiated);
        // With gameMap empty, the stored map choice, passed through SceneOrDefault, names the
        // scene to unload.
        std::string map = GameController::gameMap.empty()
                              ? Map::SceneOrDefault(SecurePrefs::ReadString("user_map_scene_name"))
                              : GameController::gameMap;
        for (const std::string& name : {map, std::string("Game"), resultScene})
            if (SceneManager::IsLoaded(name)) SceneManager::Unload(name);
        if (playAgain)
            SceneManager::Load("Game", LoadMode::Additive);
        else
            Navigation::ToMenu();
    });
}

} // namespace bm::screen
