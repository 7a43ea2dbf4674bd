#pragma once
// An application made of the modules a test hands it, for the tests of
// windows and widgets that reach their modules through the application.
#include "framework/app/App.h"

namespace bm::test {

/// An application made of the modules a test hands it.
class TestCore : public App<>, public IApp {
public:
    std::vector<IModule*> modules;
    IWindowsManager* windows = nullptr;
    ITimer* timer = nullptr;
    IServerTime* clock = nullptr;
    IBoot* boot = nullptr;
    ILocalizationManager* texts = nullptr;

    void Install() { SetCore(this); }
    static void Reach(AppState state) { SetState(state); }
    static void Started() { GlobalInitPromise()->Resolve(); }
    static void Uninstall() { SetCore(nullptr); }

    IPromisePtr<> Ready() override { return Promise<>::Resolved(); }
    IBoot* Boot() override { return boot; }
    ISerializator* Serializator() override { return nullptr; }
    IResourcesManager* ResourcesManager() override { return nullptr; }
    ILocalizationManager* Local() override { return texts; }
    IServerTime* ServerTime() override { return clock; }
    INetworkManager* Net() override { return nullptr; }
    ICoroutineManager* Coroutine() override { return nullptr; }
    ITimer* Timer() override { return timer; }
    IWindowsManager* WindowsManager() override { return windows; }
    IPromisePtr<IModule*> CreateModule(const ModuleLink&) override { return nullptr; }
    IModule* GetModuleForLink(const ModuleLink&) override { return nullptr; }
    IModule* FindModule(const std::function<bool(IModule*)>& isA) override {
        for (IModule* m : modules)
            if (isA(m)) return m;
        return nullptr;
    }
    ModuleLink GetModuleLink(std::type_index) override { return {}; }
    void ReportMissingModule(const std::string&) override {}
};

} // namespace bm::test
