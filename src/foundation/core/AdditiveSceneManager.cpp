/*
 * Keeps a map keyed by scene name and a list in load order in step while scenes come and go.
 * ShowScene registers the name at once and starts a routine that confirms the load a frame later.
 * Removal through the manager takes the registration out directly; the unload event covers scenes
 * that go away by other means.
 */
#include "foundation/core/AdditiveSceneManager.h"

#include <algorithm>

namespace bm {

namespace {
Scene* Newest(const std::string& name) {
    Scene* found = nullptr;
    for (Scene* s : SceneManager::Loaded())
        if (s->Name() == name) found = s;
    return found;
}
} // namespace

void AdditiveSceneManager::Awake() {
    Singleton<AdditiveSceneManager>::Awake();
    // The base step turns away a duplicate, which must not subscribe as well.
    if (!IsTheInstance()) return;
    SceneManager::SceneUnloaded().Subscribe(this, [this](const std::string& name) { OnSceneUnloaded(name); });
}

void AdditiveSceneManager::ShowScene(const std::string& sceneName, Loaded callback) {
    if (sceneDict.count(sceneName)) {
        Log::Error("An item with the same key has already been added. Key: " + sceneName);
        return;
    }
    Entry e;
    // Tells this registration from a later one of the same name. If a scene is shown, destroyed
    // and shown again within a frame, the first routine finds the second serial and reports
    // failure.
    e.serial = nextSerial++;
    if (Scene* old = Newest(sceneName)) {
        e.previous = Ref<Scene>(old);
        e.hadPrevious = true;
    }
    sceneDict[sceneName] = e;
    scenes.push_back(sceneName);
    StartRoutine(Show(sceneName, e.serial, std::move(callback)));
}

Routine AdditiveSceneManager::Show(std::string name, uint64_t serial, Loaded callback) {
    SceneManager::Load(name, LoadMode::Additive);
    co_await Wait::NextFrame();
    Scene* scene = Newest(name);
    auto it = sceneDict.find(name);
    if (it != sceneDict.end() && it->second.serial == serial) {
        it->second.handle = Ref<Scene>(scene);
        it->second.loaded = true;
        if (callback) callback(true, scene);
        co_return;
    }
    SceneManager::Unload(name);
    if (callback) callback(false, scene);
}

void AdditiveSceneManager::Drop(const std::string& name) {
    sceneDict.erase(name);
    if (auto it = std::find(scenes.begin(), scenes.end(), name); it != scenes.end()) scenes.erase(it);
}

void AdditiveSceneManager::DestroyScene(const std::string& sceneName) {
    if (!sceneDict.count(sceneName)) return;
    SceneManager::Unload(sceneName);
    Drop(sceneName);
}

void AdditiveSceneManager::DestroyAll() {
    while (!scenes.empty()) {
        std::string name = scenes.front();
        scenes.erase(scenes.begin());
        // Taken off the books before Unload, so an unload event raised inside that call finds
        // nothing left to drop.
        sceneDict.erase(name);
        SceneManager::Unload(name);
    }
}

bool AdditiveSceneManager::Back() {
    if (scenes.empty()) return false;
    DestroyScene(scenes.back());
    return true;
}

void AdditiveSceneManager::OnSceneUnloaded(const std::string& name) {
    auto it = sceneDict.find(name);
    if (it == sceneDict.end()) return;
    Entry& e = it->second;
    // Only the unloading of the registered copy drops the registration; an
    // older copy of the same name finishing its unload late leaves it alone.
    if (e.loaded) {
        // A live handle means the registered copy still stands, so another copy was unloaded.
        if (e.handle) return;
    } else if (e.hadPrevious && !e.previous) {
        // The older copy's end is excused once; with the flag cleared, the next unload of this
        // name drops the entry.
        e.hadPrevious = false;
        return;
    }
    Drop(name);
}

} // namespace bm
