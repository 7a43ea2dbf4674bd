/*
 * Closes a screen by the name of the scene its object is in, and does nothing when there is no
 * scene.
 */
#include "meta/looks/LooksScreen.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "foundation/core/AdditiveSceneManager.h"

namespace bm::looks {

void PopScreen(const Component& screen) {
    Scene* scene = screen.GetObject().GetScene();
    if (!scene) return;
    AdditiveSceneManager& stack = AdditiveSceneManager::Instance();
    // A scene that the stack does not hold is unloaded directly.
    if (stack.IsSceneLoaded(scene->Name()))
        stack.DestroyScene(scene->Name());
    else
        SceneManager::Unload(scene->Name());
}

} // namespace bm::looks
