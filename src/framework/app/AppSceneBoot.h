#pragma once
// A boot with a loading screen and a main scene: it sets the frame rate,
// shows the loading screen while the application starts, then loads the main
// scene on top of the persistent one and hides the screen once that is done.
// A restart unloads the main scene and waits for the unload first.
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Engine.h"
#include "framework/app/AppBoot.h"

namespace bm {

template <typename A>
class AppSceneBoot : public AppBoot<A> {
public:
    SceneLink mainScene;
    Ref<Object> loadingScreenWrapper;
    int32_t targetFrameRate = 60;
    int32_t sleepTimeout = -1; // never sleep; the desktop has no sleep control, so it is only kept

protected:
    virtual int32_t TargetFrameRate() const { return targetFrameRate; }
    virtual int32_t SleepTimeout() const { return sleepTimeout; }
    virtual IPromisePtr<> ShowLoadingScreen() {
        if (!loadingScreen) return Promise<>::Resolved();
        loadingScreen->SetLoadProgress(0);
        return loadingScreen->Show();
    }
    virtual IPromisePtr<> HideLoadingScreen() { return loadingScreen ? loadingScreen->Hide() : Promise<>::Resolved(); }
    virtual void OnMainSceneLoaded() {}
    /// Loads the main scene on top; resolves with true once it is loaded.
    virtual IPromisePtr<bool> LoadMainScene() {
        if (!mainScene.HasValue()) return Promise<bool>::Resolved(true);
        std::string name = mainScene.ToString();
        auto loaded = Promise<bool>::Create();
        if (SceneManager::IsLoaded(name)) {
            loaded->Resolve(true);
            return loaded;
        }
        auto token = std::make_shared<EventToken>();
        *token = SceneManager::SceneLoaded().Subscribe(this, [loaded, name, token](const std::string& scene) {
            if (scene != name || !loaded->IsPending()) return;
            loaded->Resolve(true);
            SceneManager::SceneLoaded().Unsubscribe(*token);
        });
        SceneManager::Load(name, LoadMode::Additive);
        return loaded;
    }

    void OnAppWillBoot() override {
        Engine::SetTargetFrameRate(TargetFrameRate());
        if (Object* wrapper = loadingScreenWrapper.Get()) loadingScreen = wrapper->GetInChildren<ILoadingScreen>(true);
        if (loadingScreen) loadingScreen->SetVersion(DeviceInfo::Version());
        ShowLoadingScreen();
        AppBoot<A>::OnAppWillBoot();
    }
    void OnLoadingProgressChanged(float progress) override {
        if (loadingScreen) loadingScreen->SetLoadProgress(progress);
    }
    void OnAppInitialized() override {
        AppBoot<A>::OnAppInitialized();
        Ref<Component> self(this);
        LoadMainScene()->Always([self](const bool&) {
            if (auto* me = dynamic_cast<AppSceneBoot*>(self.Get())) {
                me->HideLoadingScreen();
                me->OnMainSceneLoaded();
            }
        });
    }
    void OnAppWillBeRestarted() override {
        AppBoot<A>::OnAppWillBeRestarted();
        if (mainScene.HasValue()) {
            unloading = SceneManager::IsLoaded(mainScene.ToString());
            SceneManager::Unload(mainScene.ToString());
        }
        ShowLoadingScreen();
    }
    /// No unload running, or it is done.
    bool IsReadyToRestart() override {
        if (unloading && !SceneManager::IsLoaded(mainScene.ToString())) unloading = false;
        return !unloading;
    }

    ILoadingScreen* loadingScreen = nullptr;

private:
    bool unloading = false;
};

} // namespace bm
