#pragma once
// The one road to the back end's server functions. It never rejects: every
// outcome is a response code beside a default answer, and a back end that
// cannot be reached tells the login module that the connection is lost.
// Calls travel side by side, except those whose answers set the reward
// balance: each of those goes out once the one before it has its answer, so
// the back end handles them in the order they were made and the balance last
// shown is the one it holds.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

#include <deque>
#include <functional>

namespace bm {

class PlayfabCloudScriptManager : public Module, public ICloudScriptManager {
public:
    using DependsOn = TypeList<ICloudAuthentication>;

    IPromisePtr<std::pair<std::string, CloudScriptResponseCode>>
    ExecuteCloudScriptJson(const std::string& method, const Node& args, bool logStreamEvent,
                           bool executeLatestRevision) override;
    /// The login module to tell of lost connections; found at initialisation.
    void SetAuthentication(ICloudAuthentication* authentication) { auth = authentication; }
    /// True for the server functions whose answers set the reward balance.
    static bool SetsBalance(const std::string& method);

protected:
    bool EnableDebugLog() const override;
    void OnInit() override;

private:
    using Answer = std::pair<std::string, CloudScriptResponseCode>;
    void Send(const std::string& method, Node request, PromisePtr<Answer> result, bool inLine);
    void SendNextInLine();

    ICloudAuthentication* auth = nullptr;
    std::deque<std::function<void()>> balanceLine; // balance calls waiting for the one in flight
    bool balanceInFlight = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

/// Title-data settings: each settings type's entry, cached locally and used
/// when the back end cannot be reached.
class PlayfabConfigManagerConfig : public ModuleConfig {
public:
    /// Settings assets that the sync passes keep in step with title data.
    std::vector<Ref<Asset>> configsToSync;
    /// Real seconds between two passes; 0 or less: one pass only.
    float autoSyncFrequency = 30;
    static void Describe(Fields<PlayfabConfigManagerConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("configsToSync", &PlayfabConfigManagerConfig::configsToSync)("autoSyncFrequency",
                                                                       &PlayfabConfigManagerConfig::autoSyncFrequency);
    }
};

/// Settings from title data. A load for an existing object answers the cached
/// copy overlaid with the title-data entry, so a back end that is down leaves
/// the last values received; a load for a new record answers the title-data
/// entry alone, else the cached copy, else nothing. Every load resolves, a
/// rejected login included.
class PlayfabConfigManager : public Module, public ICloudConfigManager {
public:
    using Config = PlayfabConfigManagerConfig;
    using DependsOn = TypeList<ICloudAuthentication, ISerializator>;

    IPromisePtr<std::string> LoadConfigJson(const TypeId& type) override;
    IPromisePtr<std::string> LoadNewConfigJson(const TypeId& type) override;
    /// Overwrites a settings asset of any registered type in place.
    IPromisePtr<> LoadAsset(Asset& target);
    /// Passes started so far (each one after the previous finished).
    int Passes() const { return passes; }
    void SetAuthentication(ICloudAuthentication* authentication) { auth = authentication; }

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    IPromisePtr<> SyncConfigs();
    /// Title data for the type; `overlay` lays it over the cached copy.
    IPromisePtr<std::string> Load(const TypeId& type, bool overlay);
    static TypeId TypeOfAsset(const Asset& asset);
    static void Overwrite(Asset& target, const std::string& json);

    ICloudAuthentication* auth = nullptr;
    int passes = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
