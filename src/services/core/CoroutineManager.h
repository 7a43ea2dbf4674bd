#pragma once
// Routines for code without a component of its own: they run on this
// module's persistent object and survive scene loads.
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/modules/Module.h"

namespace bm {

class CoroutineManager : public BehaviourModule, public ICoroutineManager {
public:
    RoutineHandle Begin(Routine routine) override { return StartRoutine(std::move(routine)); }
    void Begin(Routine routine, RoutineHandle& current) override { current = StartRoutine(std::move(routine)); }
    /// Stops the routine the variable names and empties it; an empty one is left alone.
    void Stop(RoutineHandle& handle) override {
        if (!handle) return;
        StopRoutine(handle);
        handle = {};
    }
    static void Describe(Fields<CoroutineManager>&) {}
};

/// Assets from the built-in resources; the asynchronous forms are already
/// settled when returned and never reject.
class ResourcesManager : public Module, public IResourcesManager {
public:
    Asset* LoadAsset(const std::string& path, std::type_index type) override;
    void LoadAllAssets(const std::string& folder, std::type_index type, std::vector<Asset*>& values) override;
    bool ExistsAsset(const std::string& path, std::type_index type) override;
    IPromisePtr<Asset*> LoadAssetAsync(const std::string& path, std::type_index type) override;
    IPromisePtr<std::vector<Asset*>> LoadAllAssetsAsync(const std::string& path, std::type_index type) override;
};

} // namespace bm
