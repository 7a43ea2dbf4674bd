#pragma once
// The application object: the module container. It creates the four core
// modules, then every link of the manifest in order (a module's missing
// dependencies right after it, depth first), initializes each module once the
// modules it waits for have settled, and reaches ModulesInitialized whatever
// failed: a module that throws, rejects or cannot be created is logged and
// skipped.
//
// `App<>` (the void form) holds the class-wide state: the life-cycle state,
// its waiting lists, the global init promise and the current application.
// `App<M>` is the generic container; the concrete application derives from it
// with itself as M (CRTP) and adds its own cached getters.
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/modules/Logger.h"
#include "framework/modules/Module.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

class IBoot;

enum class AppState : int32_t { Loading = 0, CoreModulesInitialized = 1, ModulesInitialized = 2 };
std::string ToString(AppState state);

class IApp {
public:
    virtual ~IApp() = default;
    virtual IPromisePtr<> Ready() = 0;
    virtual IBoot* Boot() = 0;
    virtual ISerializator* Serializator() = 0;
    virtual IResourcesManager* ResourcesManager() = 0;
    virtual ILocalizationManager* Local() = 0;
    virtual IServerTime* ServerTime() = 0;
    virtual INetworkManager* Net() = 0;
    virtual ICoroutineManager* Coroutine() = 0;
    virtual ITimer* Timer() = 0;
    virtual IWindowsManager* WindowsManager() = 0;
    virtual IPromisePtr<IModule*> CreateModule(const ModuleLink& moduleLink) = 0;
    /// The module registered for a link (same interface and implementation names).
    virtual IModule* GetModuleForLink(const ModuleLink& moduleLink) = 0;
    /// The first module, in creation order, that `isA` accepts.
    virtual IModule* FindModule(const std::function<bool(IModule*)>& isA) = 0;
    /// The first manifest link for an interface; an empty link (and a warning) when none.
    virtual ModuleLink GetModuleLink(std::type_index type) = 0;
    /// Logs the "not ready yet" error of GetCachedModule.
    virtual void ReportMissingModule(const std::string& shortName) = 0;

    template <typename T>
    T* GetModule() {
        return dynamic_cast<T*>(FindModule([](IModule* m) { return dynamic_cast<T*>(m) != nullptr; }));
    }
    template <typename T>
    T* GetModule(const ModuleLink& moduleLink) {
        return dynamic_cast<T*>(GetModuleForLink(moduleLink));
    }
    /// The cached module, else the first that is a T (stored into cachedModule).
    template <typename T>
    T* GetCachedModule(T*& cachedModule) {
        if (cachedModule) return cachedModule;
        cachedModule = GetModule<T>();
        if (!cachedModule) ReportMissingModule(ShortTypeName<T>());
        return cachedModule;
    }
    template <typename T>
    ModuleLink GetModuleLink() {
        return GetModuleLink(typeid(T));
    }
};

template <typename M = void>
class App;

/// Class-wide state of the application.
template <>
class App<void> {
public:
    static AppState State() { return S().state; }
    static IPromisePtr<> InitPromise() { return S().initPromise; }
    static bool Initialized() { return S().initPromise->CurrentState() == PromiseState::Resolved; }
    /// The current application, or nothing.
    static IApp* Core() { return S().core; }
    /// Runs action at once when the state is at or past `state`, else when
    /// exactly that state is entered.
    static void WaitForState(AppState state, std::function<void()> action);
    /// Forgets state, waiting lists and the init promise: a fresh start for tests.
    static void ResetClassState();

protected:
    static void SetState(AppState state);
    static PromisePtr<> GlobalInitPromise() { return S().initPromise; }
    static void SetCore(IApp* app) { S().core = app; }
    static void SetStateDirectly(AppState state) { S().state = state; }
    static void ReplaceInitPromise() { S().initPromise = Promise<>::Create(); }

private:
    struct Shared {
        AppState state = AppState::Loading;
        PromisePtr<> initPromise = Promise<>::Create();
        IApp* core = nullptr;
        std::map<AppState, std::vector<std::function<void()>>> awaitingActions;
    };
    static Shared& S();
};

/// The module container behind the concrete application M.
class AppCore : public App<>, public IApp {
public:
    ~AppCore() override;

    IPromisePtr<> Ready() override { return InitPromise(); }
    IBoot* Boot() override { return boot; }
    ISerializator* Serializator() override { return GetCachedModule(serializator); }
    IResourcesManager* ResourcesManager() override { return GetCachedModule(resourcesManager); }
    ILocalizationManager* Local() override { return GetCachedModule(localizationManager); }
    IServerTime* ServerTime() override { return GetCachedModule(serverTimeManager); }
    INetworkManager* Net() override { return GetCachedModule(networkManager); }
    ICoroutineManager* Coroutine() override { return GetCachedModule(coroutineManager); }
    ITimer* Timer() override { return GetCachedModule(timer); }
    IWindowsManager* WindowsManager() override { return GetCachedModule(windowsManager); }

    IPromisePtr<IModule*> CreateModule(const ModuleLink& moduleLink) override;
    IModule* GetModuleForLink(const ModuleLink& moduleLink) override;
    IModule* FindModule(const std::function<bool(IModule*)>& isA) override;
    ModuleLink GetModuleLink(std::type_index type) override;
    void ReportMissingModule(const std::string& shortName) override;

    /// Starts the application; a second call only answers the global init promise.
    IPromisePtr<> Init(IBoot* boot, std::shared_ptr<ILogger> logger, IModuleFactory* moduleFactory, bool debugMode);
    size_t ModuleCount() const { return modules.size(); }
    /// Whether a module was registered for the link (an empty link has none); on a hit,
    /// the module and the promise that settles with its initialization, when asked for.
    bool HasModule(const ModuleLink& moduleLink, IPromisePtr<>* registered = nullptr, IModule** module = nullptr) const;

protected:
    AppCore();
    /// Called once ModulesInitialized is set.
    virtual void OnInit() {}
    /// Unloads every module in list order, then drops them.
    void UnloadModules();

private:
    struct Entry {
        PromisePtr<> registered;
        ModuleHolder module;
        ModuleLink link;
    };
    std::optional<size_t> FindEntry(const ModuleLink& link) const;
    IPromisePtr<> InitModules();
    IPromisePtr<> SafeInit(IModule* module);
    std::vector<ModuleLink> SafeDependencies(IModule* module);
    std::string ShortImplementation(const ModuleLink& link) const;

    ISerializator* serializator = nullptr;
    IResourcesManager* resourcesManager = nullptr;
    ILocalizationManager* localizationManager = nullptr;
    IServerTime* serverTimeManager = nullptr;
    INetworkManager* networkManager = nullptr;
    ICoroutineManager* coroutineManager = nullptr;
    ITimer* timer = nullptr;
    IWindowsManager* windowsManager = nullptr;
    IModuleFactory* moduleFactory = nullptr;
    IBoot* boot = nullptr;
    std::shared_ptr<ILogger> logger;
    std::vector<Entry> modules; // grows during creation: reached by index only
    bool initialializingStarted = false;
    bool debugMode = false;
    /// Cleared at unload, so that callbacks still pending on promises fall silent.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// The generic application; M derives App<M>.
template <typename M>
class App : public AppCore {
public:
    static IPromisePtr<> Create(IBoot* boot, std::shared_ptr<ILogger> logger, IModuleFactory* moduleFactory,
                                bool debugMode) {
        if (main()) return InitPromise();
        main() = std::unique_ptr<M>(new M());
        SetCore(main().get());
        return main()->Init(boot, std::move(logger), moduleFactory, debugMode);
    }
    static M& Main() {
        if (!main()) {
            std::string name = ShortTypeName<M>();
            throw std::logic_error(name + " is not created. Call " + name + ".Create() first!");
        }
        return *main();
    }
    static bool Exists() { return main() != nullptr; }
    /// Unloads the modules, disposes the pools and forgets the application;
    /// State and the waiting lists stay.
    static void Unload() {
        if (!main()) return;
        main()->UnloadModules();
        pools::Pool::DisposeAllPools();
        main().reset();
        SetCore(nullptr);
        ReplaceInitPromise();
    }

protected:
    App() = default;

private:
    static std::unique_ptr<M>& main() {
        static auto* instance = new std::unique_ptr<M>(); // modules are never torn down by exit
        return *instance;
    }
};

} // namespace bm
