/*
 * Serves as a stand-alone application core and a hand-driven timer. A test fills the public
 * pointer fields, calls Install to make the object the current application, and calls Uninstall at
 * the end; the getters then return those fields, or null for services that have no field. The
 * timer keeps its unfinished waits in one list with a deadline for each, and they move on only
 * when the test calls Tick.
 */
#pragma once
// An application made of the modules a test hands it, for the tests of
// windows and widgets that reach their modules through the application.
#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "framework/modules/Module.h"

namespace bm::test {

/// An application made of the modules a test hands it.
class TestCore : public App<>, public IApp {
public:
    // Borrowed pointers: nothing here deletes them, so the test keeps each module alive as long as
    // a search can reach it.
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
    // Asks the predicate about each module in list order and returns the first match, so when two
    // modules fit, the one added earlier wins.
    IModule* FindModule(const std::function<bool(IModule*)>& isA) override {
        for (IModule* m : modules)
            if (isA(m)) return m;
        return nullptr;
    }
    ModuleLink GetModuleLink(std::type_index) override { return {}; }
    void ReportMissingModule(const std::string&) override {}
};

/// Waits of game time that the test lets run out with Tick.
class HandTimer : public Module, public ITimer {
public:
    Event<>& OnUpdate() override { return update; }
    IPromisePtr<> WaitFor(float seconds) override { return Add(Time::TimeSinceStart() + seconds); }
    IPromisePtr<> WaitForUnscaled(float seconds) override { return Add(Time::TimeSinceStart() + seconds); }
    // A deadline of 0 has passed on any non-negative clock, so the next Tick resolves it however
    // little time went by.
    IPromisePtr<> WaitForNextFrame() override { return Add(0); }
    // The condition is not polled and the promise does not enter the list, so Tick leaves it
    // pending.
    IPromisePtr<> WaitUntil(std::function<bool()>) override { return Promise<>::Create(); }
    IPromisePtr<> Evaluate(float d, std::function<void(float)>) override { return WaitFor(d); }
    bool Cancel(const IPromisePtr<>&) override { return false; }
    IPromisePtr<> WaitForMainThread() override { return WaitForNextFrame(); }
    void Tick() {
        // Takes the whole list out before resolving anything. A continuation that asks for a new
        // wait then appends to the fresh list instead of growing the one being walked, and that
        // wait is looked at on the next Tick at the earliest.
        auto due = std::move(waits);
        waits.clear();
        for (auto& [p, at] : due)
            if (Time::TimeSinceStart() >= at - 1e-6)
                p->Resolve();
            else
                waits.emplace_back(p, at);
    }
    std::vector<std::pair<PromisePtr<>, double>> waits;
    Event<> update;

private:
    IPromisePtr<> Add(double at) {
        auto p = Promise<>::Create();
        waits.emplace_back(p, at);
        return p;
    }
};

} // namespace bm::test
