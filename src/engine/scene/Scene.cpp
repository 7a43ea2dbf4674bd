/*
 * Owns the scenes and carries out their loading and unloading against one shared state. Load and
 * Unload only queue a request; ProcessRequests hands each to LoadNow or UnloadNow in order.
 * LoadNow builds a scene from its file while it is not yet marked loaded, then lists it, marks it
 * and activates its roots. UnloadNow sends the roots through World's destroy queue before it frees
 * the scene.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace bm {
namespace {
struct Request {
    bool load = true;
    std::string name;
    LoadMode mode = LoadMode::Single;
};
struct SceneState {
    std::vector<std::unique_ptr<Scene>> scenes; // load order
    std::unique_ptr<Scene> kept;
    // Not owning: it points into `scenes`, or to whatever SetActive was given.
    Scene* active = nullptr;
    std::vector<Request> requests;
    Event<const std::string&> loaded, unloaded;
};
SceneState& S() {
    static SceneState s;
    return s;
}
std::string SceneFile(const std::string& name) { return "Scenes/" + name; }
} // namespace

Scene::~Scene() {
    // Roots go in reverse order; their components see no further steps.
    while (!roots.empty()) roots.pop_back();
}

// Made on first use and held apart from `scenes`, so Get, Loaded and a Single load do not see it.
// It is marked loaded at once because World runs no steps for objects of a scene that is not.
Scene& SceneManager::Kept() {
    auto& s = S();
    if (!s.kept) {
        s.kept = std::make_unique<Scene>("DontDestroyOnLoad");
        s.kept->loaded = true;
    }
    return *s.kept;
}

Scene& SceneManager::CreateEmpty(const std::string& name) {
    auto& s = S();
    s.scenes.push_back(std::make_unique<Scene>(name));
    Scene& scene = *s.scenes.back();
    scene.loaded = true;
    if (!s.active) s.active = &scene;
    return scene;
}

void SceneManager::Load(const std::string& name, LoadMode mode) { S().requests.push_back({true, name, mode}); }
void SceneManager::Unload(const std::string& name) { S().requests.push_back({false, name, LoadMode::Additive}); }

// Makes the same test as LoadNow does before it builds. True does not promise that the objects in
// the file will build.
bool SceneManager::CanLoad(const std::string& name) {
    try {
        const Node* doc = Resources::Yaml(SceneFile(name));
        return doc && doc->Has("scene");
    } catch (const std::exception&) { return false; }
}

bool SceneManager::IsLoaded(const std::string& name) { return Get(name) != nullptr; }

// Names may repeat, as an additive load does not check for them; the scene loaded first wins.
Scene* SceneManager::Get(const std::string& name) {
    for (auto& sc : S().scenes)
        if (sc->Name() == name) return sc.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() {
    std::vector<Scene*> out;
    for (auto& sc : S().scenes) out.push_back(sc.get());
    return out;
}

Scene* SceneManager::Active() { return S().active; }
void SceneManager::SetActive(Scene* scene) { S().active = scene; }

Scene* SceneManager::LoadNow(const std::string& name, LoadMode mode) {
    auto& s = S();
    const Node* doc = nullptr;
    try {
        doc = Resources::Yaml(SceneFile(name));
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
    // Settled before anything is unloaded, so a missing scene leaves the present ones in place.
    if (!doc || !doc->Has("scene")) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the assets.");
        return nullptr;
    }
    if (mode == LoadMode::Single) {
        // UnloadNow erases from `scenes`, so walk a copy of the names. With two scenes named A the
        // list holds A twice, and each call takes out one of them.
        std::vector<std::string> names;
        for (auto& sc : s.scenes) names.push_back(sc->Name());
        for (auto& n : names) UnloadNow(n);
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    try {
        // Until it is listed, the scene belongs to the local pointer, so an error here frees the
        // half-built objects. None of them has had a creation step, since the scene is not marked
        // loaded.
        SceneBuilder builder(*raw, doc->Where());
        const Node& objects = (*doc)["objects"];
        if (!objects.IsNull() && !objects.IsList()) throw DataError(objects, "expected a list of objects");
        for (const Node& o : objects.Items()) builder.Build(o, nullptr);
        builder.Finish();
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
    s.scenes.push_back(std::move(scene));
    if (mode == LoadMode::Single || !s.active) s.active = raw;
    // Must come before the activation below, because World::Activate ignores objects whose scene
    // is not loaded. The scene is listed by now too, so creation steps can find it with Get.
    raw->loaded = true;
    // Every object exists and every reference is set: now the creation steps.
    // A creation step may move its object to the kept scene, so walk a copy.
    std::vector<Object*> built;
    for (auto& root : raw->roots) built.push_back(root.get());
    for (Object* root : built) {
        root->SetActiveInHierarchy(false);
        root->RefreshActive(true);
    }
    s.loaded.Raise(name);
    return raw;
}

void SceneManager::UnloadNow(const std::string& name) {
    auto& s = S();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& sc) { return sc->Name() == name; });
    if (it == s.scenes.end()) return;
    Scene* scene = it->get();
    for (auto& root : scene->roots) World::QueueDestroy(*root);
    World::RunDestroys();
    // Destroy steps can load or create scenes and so move the vector's storage, which makes the
    // first iterator stale. Search by address this time, as names may repeat.
    it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& sc) { return sc.get() == scene; });
    std::unique_ptr<Scene> doomed = std::move(*it);
    s.scenes.erase(it);
    if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
    // Freed before the event, so listeners no longer find this scene in the list.
    doomed.reset();
    s.unloaded.Raise(name);
}

void SceneManager::ProcessRequests() {
    auto& s = S();
    while (!s.requests.empty()) {
        // Requests made while this batch runs go into a fresh queue, and the outer loop takes them
        // up in the same call.
        auto batch = std::move(s.requests);
        s.requests.clear();
        for (auto& r : batch) {
            if (r.load)
                LoadNow(r.name, r.mode);
            else
                UnloadNow(r.name);
        }
    }
}

bool SceneManager::HasPendingRequests() { return !S().requests.empty(); }

Event<const std::string&>& SceneManager::SceneLoaded() { return S().loaded; }
Event<const std::string&>& SceneManager::SceneUnloaded() { return S().unloaded; }

void SceneManager::ResetAll() {
    auto& s = S();
    s.requests.clear();
    std::vector<std::string> names;
    for (auto& sc : s.scenes) names.push_back(sc->Name());
    for (auto& n : names) UnloadNow(n);
    if (s.kept) {
        // Queued rather than just dropped with the scene, because the Scene destructor alone runs
        // no OnDisable or OnDestroy.
        for (auto& root : s.kept->roots) World::QueueDestroy(*root);
        World::RunDestroys();
        s.kept.reset();
    }
    // SetActive may have named the kept scene, which UnloadNow does not reset.
    s.active = nullptr;
}

} // namespace bm
