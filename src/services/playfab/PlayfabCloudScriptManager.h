#pragma once
// The one road to the back end's server functions. It never rejects: every
// outcome is a response code beside a default answer, and a back end that
// cannot be reached tells the login module that the connection is lost.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

namespace bm {

class PlayfabCloudScriptManager : public Module, public ICloudScriptManager {
public:
    using DependsOn = TypeList<ICloudAuthentication>;

    IPromisePtr<std::pair<std::string, CloudScriptResponseCode>>
    ExecuteCloudScriptJson(const std::string& method, const Node& args, bool logStreamEvent,
                           bool executeLatestRevision) override;
    /// The login module to tell of lost connections; found at initialisation.
    void SetAuthentication(ICloudAuthentication* authentication) { auth = authentication; }

protected:
    bool EnableDebugLog() const override;
    void OnInit() override;

private:
    ICloudAuthentication* auth = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

/// Title-data settings: each settings type's entry, cached locally and used
/// when the back end cannot be reached.
class PlayfabConfigManagerConfig : public ModuleConfig {
public:
    /// Resources paths of settings assets that a sync pass reloads.
    std::vector<std::string> configsToSync;
    float syncIntervalSeconds = 30;
    static void Describe(Fields<PlayfabConfigManagerConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("configsToSync", &PlayfabConfigManagerConfig::configsToSync)(
            "syncIntervalSeconds", &PlayfabConfigManagerConfig::syncIntervalSeconds);
    }
};

} // namespace bm
