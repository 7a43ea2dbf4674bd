/*
 * Passes asset requests on to Resources; the asynchronous forms do their loading inside the call,
 * so the caller waits for it.
 */
#include "services/core/CoroutineManager.h"

#include "engine/scene/Resources.h"

namespace bm {

Asset* ResourcesManager::LoadAsset(const std::string& path, std::type_index type) {
    return Resources::Load(path, type);
}

void ResourcesManager::LoadAllAssets(const std::string& folder, std::type_index type, std::vector<Asset*>& values) {
    // Earlier contents are dropped, and paths that do not load as the type are skipped.
    values.clear();
    for (auto& path : Resources::List(folder))
        if (Asset* a = Resources::Load(path, type)) values.push_back(a);
}

bool ResourcesManager::ExistsAsset(const std::string& path, std::type_index type) {
    // The test is a real load, with its cost.
    return LoadAsset(path, type) != nullptr;
}

IPromisePtr<Asset*> ResourcesManager::LoadAssetAsync(const std::string& path, std::type_index type) {
    // A missing asset resolves as null.
    return Promise<Asset*>::Resolved(LoadAsset(path, type));
}

IPromisePtr<std::vector<Asset*>> ResourcesManager::LoadAllAssetsAsync(const std::string& path, std::type_index type) {
    std::vector<Asset*> all;
    LoadAllAssets(path, type, all);
    return Promise<std::vector<Asset*>>::Resolved(std::move(all));
}

} // namespace bm
