#pragma once
// Scenes and their loading. A scene is a named list of root objects read from
// "Scenes/<name>" under assets/. Loads and unloads requested during a frame
// take effect at the start of the next one, in the order asked.
#include "engine/core/Event.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class Scene : public EngineObject {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene() override;
    const std::string& Name() const { return name; }
    bool IsLoaded() const { return loaded; }
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots; }
    size_t RootCount() const { return roots.size(); }
    /// Prototype scenes hold templates: their objects never run.
    bool IsPrototypeStore() const { return prototypes; }

private:
    friend class Object;
    friend class World;
    friend class SceneManager;
    friend class SceneBuilder;
    friend class Resources;
    std::string name;
    std::vector<std::unique_ptr<Object>> roots;
    bool loaded = false; // objects run
    bool prototypes = false;
};

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    /// Queues a load; Single unloads every other scene but the kept one first.
    static void Load(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Queues an unload; unloading a scene that is not loaded does nothing.
    static void Unload(const std::string& name);
    /// Loads now, inside the call; for start-up and tests.
    static Scene* LoadNow(const std::string& name, LoadMode mode = LoadMode::Single);
    static void UnloadNow(const std::string& name);
    static bool CanLoad(const std::string& name);
    static bool IsLoaded(const std::string& name);
    static Scene* Get(const std::string& name);
    /// Loaded scenes in load order, the kept scene excluded.
    static std::vector<Scene*> Loaded();
    static Scene* Active();
    static void SetActive(Scene* scene);
    /// The scene of objects kept across loads.
    static Scene& Kept();
    /// Empty live scene made in code (tests, tools).
    static Scene& CreateEmpty(const std::string& name);

    /// Runs the queued requests; the frame loop calls it first in a frame.
    static void ProcessRequests();
    static bool HasPendingRequests();
    /// Unloads everything, the kept scene included.
    static void ResetAll();

    static Event<const std::string&>& SceneLoaded();
    static Event<const std::string&>& SceneUnloaded();
};

} // namespace bm
