#include "services/ServicesTypes.h"

#include "services/core/CoroutineManager.h"
#include "services/core/CoroutineTimer.h"
#include "services/core/JsonSerializator.h"
#include "services/core/LocalizationManager.h"
#include "services/core/ServerTimeManager.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/playfab/PlayfabCloudScriptManager.h"

namespace bm {

void RegisterServicesTypes() {
    TypeRegistry::Get()
        .Add<LocalizationConfig>("Brindle.Services.LocalizationConfig")
        .Add<LocalizationManager::SelectedLanguage>("Brindle.Services.SelectedLanguage")
        .Add<PlayfabConfig>("Brindle.Services.PlayfabConfig")
        .Add<PlayfabProfile>("Brindle.Services.PlayfabProfile")
        .Add<PrivacyPolicyConfig>("Brindle.Services.PrivacyPolicyConfig")
        .Add<PlayfabConfigManagerConfig>("Brindle.Services.PlayfabConfigManagerConfig");
    ModuleRegistry::Get()
        .AddModule<CoroutineTimer, ITimer>("Brindle.Services.CoroutineTimer")
        .AddModule<CoroutineManager, ICoroutineManager>("Brindle.Services.CoroutineManager")
        .AddModule<ResourcesManager, IResourcesManager>("Brindle.Services.ResourcesManager")
        .AddModule<JsonSerializator, ISerializator>("Brindle.Services.JsonSerializator")
        .AddModule<ServerTimeManager, IServerTime>("Brindle.Services.ServerTimeManager")
        .AddModule<NetworkManager, INetworkManager>("Brindle.Services.NetworkManager")
        .AddModule<LocalizationManager, ILocalizationManager>("Brindle.Services.LocalizationManager")
        .AddModule<PrivacyPolicyProvider, IPrivacyPolicyProvider>("Brindle.Services.PrivacyPolicyProvider")
        .AddModule<PlayfabAuthManager, ICloudAuthentication>("Brindle.Services.PlayfabAuthManager")
        .AddModule<PlayfabCloudScriptManager, ICloudScriptManager>("Brindle.Services.PlayfabCloudScriptManager");
}

} // namespace bm
