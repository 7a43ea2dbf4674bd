#pragma once
// The stack of screens loaded additively over the root scene and the menu.
// Names are the key: one registration per name. A registration is dropped by
// Back, DestroyScene, DestroyAll or the unloading of that very copy.
#include "foundation/core/Singleton.h"

#include <functional>
#include <map>
#include <vector>

namespace bm {

class AdditiveSceneManager : public Singleton<AdditiveSceneManager> {
public:
    using Loaded = std::function<void(bool success, Scene* scene)>;

    /// Registers and loads the scene; calls back a frame later. A name that
    /// is already registered is refused with an error and never calls back.
    void ShowScene(const std::string& sceneName, Loaded callback = {});
    /// Unloads the top scene; false when the stack is empty.
    bool Back();
    void DestroyScene(const std::string& sceneName);
    /// Unloads every scene of the stack, oldest first.
    void DestroyAll();
    bool IsSceneLoaded(const std::string& sceneName) const { return sceneDict.count(sceneName) > 0; }
    const std::vector<std::string>& Stack() const { return scenes; }

    void Awake() override;

private:
    struct Entry {
        uint64_t serial = 0;
        Ref<Scene> handle;   // set once the load has completed
        Ref<Scene> previous; // a copy of the same name still loaded when this one was asked for
        bool hadPrevious = false;
        bool loaded = false;
    };
    Routine Show(std::string name, uint64_t serial, Loaded callback);
    void Drop(const std::string& name);
    void OnSceneUnloaded(const std::string& name);

    std::map<std::string, Entry> sceneDict;
    std::vector<std::string> scenes;
    uint64_t nextSerial = 1;
};

} // namespace bm
