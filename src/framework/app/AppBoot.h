#pragma once
// The boot: a component on a persistent object that reads the boot settings,
// creates the application from the manifest, forwards the loading progress
// and raises OnInitialized once the global init promise has settled. Then it
// forwards pause, resume, focus and quit (quit counts as a pause), but only
// while the application is initialized, and can ignore the next pause for a
// second (an ad covering the game is no pause).
//
// `AppBoot<>` carries BootUp<T>; `AppBoot<A>` boots the application class A.
// A missing boot settings asset or manifest is logged and nothing starts (the
// boot promise then stays pending: it is a packaging fault, and a retry would
// find the same). When every module settles inside the boot's own start-up,
// BootUp's promise resolves at once instead of waiting for an event it missed.
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "framework/app/App.h"

namespace bm {

class IBoot {
public:
    virtual ~IBoot() = default;
    virtual void IgnoreNextPauseEvent() = 0;
    virtual IPromisePtr<> Restart() = 0;
    virtual Event<>& OnPaused() = 0;
    virtual Event<>& OnResumed() = 0;
    virtual Event<>& OnInitialized() = 0;
    virtual Event<bool>& OnFocused() = 0;
};

template <typename A = void>
class AppBoot;

template <>
class AppBoot<void> : public Component {
public:
    /// Creates an object named after T with the boot component T; resolves at
    /// T's initialized event, and is never rejected.
    template <typename T>
    static IPromisePtr<> BootUp() {
        auto booted = Promise<>::Create();
        std::string name = ModuleRegistry::Get().ShortName(typeid(T));
        Object& o = Object::Create(name == "?" ? "AppBoot" : name);
        T* boot = o.Add<T>(); // its start-up runs inside this call
        boot->OnInitialized().Subscribe([booted] {
            if (booted->IsPending()) booted->Resolve();
        });
        if (App<>::Initialized() && booted->IsPending()) booted->Resolve();
        return booted;
    }
};

template <typename A>
class AppBoot : public AppBoot<>, public IBoot {
public:
    bool debugMode = false;
    static void Describe(Fields<AppBoot>& f) { f("debugMode", &AppBoot::debugMode); }

    void IgnoreNextPauseEvent() override;
    IPromisePtr<> Restart() override;
    Event<>& OnPaused() override { return onPaused; }
    Event<>& OnResumed() override { return onResumed; }
    Event<>& OnInitialized() override { return onInitialized; }
    Event<bool>& OnFocused() override { return onFocused; }
    bool IgnoringNextPause() const { return ignoreNextPauseEvent; }

    void Awake() override { StartUp(); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

protected:
    virtual bool IsSetUpValid();
    virtual std::shared_ptr<ILogger> GetLogger();
    virtual void OnAppWillBoot() {}
    virtual void OnAppInitialized() {}
    virtual void OnAppPaused() {}
    virtual void OnAppResumed() {}
    virtual void OnAppFocusChanged(bool) {}
    virtual void OnAppWillBeRestarted() {}
    virtual void OnLoadingProgressChanged(float) {}
    virtual bool IsReadyToRestart() { return true; }

private:
    void StartUp();
    IPromisePtr<> CreateApp();
    Routine Restarting(PromisePtr<> done);
    ITimer* Timer() const {
        IApp* app = App<>::Core();
        return app ? app->Timer() : nullptr;
    }
    /// Runs fn next frame while this boot lives.
    void NextFrame(std::function<void(AppBoot&)> fn);

    Event<> onPaused, onResumed, onInitialized;
    Event<bool> onFocused;
    bool ignoreNextPauseEvent = false;
};

/// Waits for ModulesInitialized, then calls OnAppInitialized.
class AppListener : public Component {
public:
    void Start() override {
        Ref<Component> self(this);
        App<>::WaitForState(AppState::ModulesInitialized, [self] {
            if (auto* me = dynamic_cast<AppListener*>(self.Get())) me->OnAppInitialized();
        });
    }

protected:
    virtual void OnAppInitialized() {}
};

// ---- implementation -------------------------------------------------------------

template <typename A>
bool AppBoot<A>::IsSetUpValid() {
    const auto& link = BootConfig::Main().modulesManifest;
    if (link.HasValue()) return true;
    Log::Error("ModuleManifest not found: " + link.ToString());
    return false;
}

template <typename A>
std::shared_ptr<ILogger> AppBoot<A>::GetLogger() {
    if (auto* mine = GetObject().template Get<ILogger>())
        return std::shared_ptr<ILogger>(std::shared_ptr<void>(), mine); // the object owns it
    return std::make_shared<EngineLogger>();
}

template <typename A>
IPromisePtr<> AppBoot<A>::CreateApp() {
    return App<A>::Create(this, GetLogger(), BootConfig::Main().modulesManifest.Value(), debugMode);
}

template <typename A>
void AppBoot<A>::StartUp() {
    try {
        if (!IsSetUpValid()) {
            Log::Error("Setup is invalid.");
            return;
        }
    } catch (const std::exception& e) {
        Log::Error(e.what()); // no boot settings: nothing starts
        return;
    }
    GetObject().SetParent(nullptr);
    GetObject().KeepAcrossLoads();
    OnAppWillBoot();
    Ref<Component> self(this);
    App<>::InitPromise()->Progress([self](float p) {
        if (auto* me = dynamic_cast<AppBoot*>(self.Get())) me->OnLoadingProgressChanged(p);
    });
    CreateApp()->Always([self] {
        if (auto* me = dynamic_cast<AppBoot*>(self.Get())) {
            me->onInitialized.Raise();
            me->OnAppInitialized();
        }
    });
}

template <typename A>
void AppBoot<A>::NextFrame(std::function<void(AppBoot&)> fn) {
    ITimer* timer = Timer();
    if (!timer) return;
    Ref<Component> self(this);
    timer->WaitForNextFrame()->Done([self, fn] {
        if (auto* me = dynamic_cast<AppBoot*>(self.Get())) fn(*me);
    });
}

template <typename A>
void AppBoot<A>::IgnoreNextPauseEvent() {
    ignoreNextPauseEvent = true;
    ITimer* timer = Timer();
    if (!timer) return;
    Ref<Component> self(this);
    timer->WaitFor(1.0f)->Done([self] {
        if (auto* me = dynamic_cast<AppBoot*>(self.Get())) me->ignoreNextPauseEvent = false;
    });
}

template <typename A>
void AppBoot<A>::OnApplicationPause(bool paused) {
    if (!App<>::Initialized()) return;
    if (paused) {
        if (ignoreNextPauseEvent) return;
        onPaused.Raise();
        OnAppPaused();
        return;
    }
    if (!ignoreNextPauseEvent)
        NextFrame([](AppBoot& me) {
            me.onResumed.Raise();
            me.OnAppResumed();
        });
    NextFrame([](AppBoot& me) { me.ignoreNextPauseEvent = false; });
}

template <typename A>
void AppBoot<A>::OnApplicationFocus(bool focused) {
    if (!App<>::Initialized()) return;
    if (focused) {
        NextFrame([](AppBoot& me) {
            me.onFocused.Raise(true);
            me.OnAppFocusChanged(true);
        });
    } else {
        OnAppFocusChanged(false);
        onFocused.Raise(false);
    }
}

template <typename A>
void AppBoot<A>::OnApplicationQuit() {
    if (!App<>::Initialized()) return;
    onPaused.Raise();
    OnAppPaused();
}

template <typename A>
IPromisePtr<> AppBoot<A>::Restart() {
    auto done = Promise<>::Create();
    StartRoutine(Restarting(done));
    return done;
}

template <typename A>
Routine AppBoot<A>::Restarting(PromisePtr<> done) {
    OnAppWillBeRestarted();
    App<A>::Unload();
    while (!IsReadyToRestart()) co_await Wait::NextFrame();
    Ref<Component> self(this);
    CreateApp()->Done([self, done] {
        if (auto* me = dynamic_cast<AppBoot*>(self.Get())) {
            me->OnAppInitialized();
            me->onInitialized.Raise();
        }
        done->Resolve();
    });
}

} // namespace bm
