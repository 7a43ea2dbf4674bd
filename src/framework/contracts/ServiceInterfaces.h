#pragma once
// The contracts of the core services (timer, record cache, clock, texts, web,
// resources, routines, windows) and the window protocol. Implementations live
// in the window toolkit and the service modules.
//
// C++ has no virtual templates: each generic operation is one type-erased
// virtual (type handle, JSON text, std::any) with an inline template wrapper
// under the operation's own name. Implementers override the virtual; callers
// use the template.
#include "engine/core/Clock.h"
#include "engine/scene/Routine.h"
#include "framework/async/StatefulEvent.h"
#include "framework/modules/Module.h"
#include "framework/util/Pools.h"

#include <any>
#include <cstdint>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace bm {

class Texture;
class Sprite;
class Canvas;
class RectTransform;
class Camera;
class AudioClip;

/// A date and time as 100-ns ticks since year 1 (the wall clock's form).
using DateTime = int64_t;
/// A duration in 100-ns ticks.
using TimeSpan = int64_t;
/// The engine's language, by its English name ("English", "German").
using SystemLanguage = std::string;
/// Textures are shared: a download cache and its users hold the same one.
using TexturePtr = std::shared_ptr<Texture>;

enum class CanvasType : int32_t { Window = 0, HUD = 1 };

struct ModuleGroups {
    static constexpr const char* Core = "Core Modules";
    static constexpr const char* Custom = "Custom Modules";
};

namespace service_detail {
/// Forwards an untyped answer to a typed promise.
template <typename R>
IPromisePtr<R> AnyCast(const IPromisePtr<std::any>& source) {
    if (!source) return nullptr; // no such window: none, as the window manager answers
    auto typed = Promise<R>::Create();
    source->Done([typed](const std::any& v) {
        const R* r = std::any_cast<R>(&v);
        typed->Resolve(r ? *r : R{});
    });
    source->Catch([typed](const Exception& e) { typed->Reject(e); });
    return typed;
}
} // namespace service_detail

/// Frame-driven waits.
class ITimer : public virtual IModule {
public:
    virtual Event<>& OnUpdate() = 0;
    virtual IPromisePtr<> WaitFor(float seconds) = 0;
    virtual IPromisePtr<> WaitForUnscaled(float seconds) = 0;
    /// Resolves in the next frame.
    virtual IPromisePtr<> WaitForNextFrame() = 0;
    virtual IPromisePtr<> WaitUntil(std::function<bool()> condition) = 0;
    virtual IPromisePtr<> Evaluate(float duration, std::function<void(float)> callback) = 0;
    virtual bool Cancel(const IPromisePtr<>& promise) = 0;
    virtual IPromisePtr<> WaitForMainThread() = 0;
};

/// The local record cache: one JSON record per type, keyed by its short name.
class ISerializator : public virtual IModule {
public:
    virtual std::optional<std::string> ReadRecord(const TypeId& type) = 0;
    virtual void WriteRecord(const TypeId& type, const std::string& json, bool overwrite) = 0;
    virtual bool Exists(const TypeId& type) = 0;
    virtual void Delete(const TypeId& type) = 0;

    /// The stored record, or nothing.
    template <typename T>
    std::shared_ptr<T> Deserialize() {
        auto json = ReadRecord(TypeIdOf<T>());
        if (!json) return nullptr;
        auto record = std::make_shared<T>();
        FromJson(*record, *json);
        return record;
    }
    /// Reads the stored record over an existing one (absent fields keep their values).
    template <typename T>
    T& Deserialize(T& objectToOverwrite) {
        if (auto json = ReadRecord(TypeIdOf<T>())) FromJson(objectToOverwrite, *json);
        return objectToOverwrite;
    }
    template <typename T>
    void Serialize(const T& data, bool overwrite = true) {
        WriteRecord(TypeIdOf<T>(), ToJson(data), overwrite);
    }
    template <typename T>
    bool Exists() {
        return Exists(TypeIdOf<T>());
    }
    template <typename T>
    void Delete() {
        Delete(TypeIdOf<T>());
    }
};

/// The clock, in Unix seconds.
class IServerTime : public virtual IModule {
public:
    virtual IPromisePtr<int64_t> GetUnixNow() = 0;
    virtual IStatefulEvent<int64_t>& Now() = 0;
    virtual IPromisePtr<DateTime> GetNow() = 0;
    virtual int64_t GetSecondsLeft(int64_t timeStamp) = 0;
};

class INetworkManager;

/// Texts by key.
class ILocalizationManager : public virtual IModule {
public:
    virtual std::vector<SystemLanguage> GetAvailableLanguages() = 0;
    virtual SystemLanguage CurrentLanguage() const = 0;
    virtual std::string GetText(const std::string& key) = 0;
    virtual std::string GetText(const std::string& key, const std::vector<Node>& args) = 0;
    virtual Event<>& OnLanguageChanged() = 0;
    virtual void SetLanguage(const SystemLanguage& language) = 0;
    virtual IPromisePtr<std::string> Download(INetworkManager& networkManager) = 0;
    virtual Ref<Sprite> GetLanguageIcon(const SystemLanguage& language) = 0;
};

/// Web requests; every one ends, by an answer, an error or a time-out.
class INetworkManager : public virtual IModule {
public:
    virtual IPromisePtr<std::string> Get(const std::string& url, int32_t timeoutSeconds = 5) = 0;
    virtual IPromisePtr<TexturePtr> DownloadImage(const std::string& url) = 0;
    virtual IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string& url,
                                                          std::function<void(int64_t)> progressBytes = {}) = 0;
};

/// Assets by resources path.
class IResourcesManager : public virtual IModule {
public:
    virtual Asset* LoadAsset(const std::string& path, std::type_index type) = 0;
    virtual void LoadAllAssets(const std::string& folder, std::type_index type, std::vector<Asset*>& values) = 0;
    virtual bool ExistsAsset(const std::string& path, std::type_index type) = 0;
    virtual IPromisePtr<Asset*> LoadAssetAsync(const std::string& path, std::type_index type) = 0;
    virtual IPromisePtr<std::vector<Asset*>> LoadAllAssetsAsync(const std::string& path, std::type_index type) = 0;

    template <typename T>
    T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadAsset(path, typeid(T)));
    }
    Asset* Load(const std::string& path) { return LoadAsset(path, typeid(Asset)); }
    /// Replaces the list's content by every asset of type T under the folder.
    template <typename T>
    void LoadAll(const std::string& folder, std::vector<T*>& values) {
        values.clear();
        std::vector<Asset*> all;
        LoadAllAssets(folder, typeid(T), all);
        for (Asset* a : all)
            if (T* t = dynamic_cast<T*>(a)) values.push_back(t);
    }
    template <typename T>
    bool Exists(const std::string& path) {
        return ExistsAsset(path, typeid(T));
    }
    template <typename T>
    IPromisePtr<T*> LoadAsync(const std::string& path) {
        auto typed = Promise<T*>::Create();
        auto source = LoadAssetAsync(path, typeid(T));
        source->Done([typed](Asset* const& a) { typed->Resolve(dynamic_cast<T*>(a)); });
        source->Catch([typed](const Exception& e) { typed->Reject(e); });
        return typed;
    }
    /// Every asset of type T under the path; resolves even when none is found.
    template <typename T>
    IPromisePtr<std::vector<T*>> LoadAllAsync(const std::string& path) {
        auto typed = Promise<std::vector<T*>>::Create();
        auto source = LoadAllAssetsAsync(path, typeid(T));
        source->Done([typed](const std::vector<Asset*>& all) {
            std::vector<T*> values;
            for (Asset* a : all)
                if (T* t = dynamic_cast<T*>(a)) values.push_back(t);
            typed->Resolve(values);
        });
        source->Catch([typed](const Exception& e) { typed->Reject(e); });
        return typed;
    }
};

/// Routines on a persistent host.
class ICoroutineManager : public virtual IModule {
public:
    virtual RoutineHandle Begin(Routine routine) = 0;
    virtual void Begin(Routine routine, RoutineHandle& current) = 0;
    virtual void Stop(RoutineHandle& handle) = 0;
};

// ---- window protocol ------------------------------------------------------

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool IsShown() const = 0;
    virtual Ref<RectTransform> GetRectTransform() const = 0;
    virtual IPromisePtr<> HidePromise() const = 0;
};

template <typename A>
class IWindowWithArgs : public virtual IWindow {
public:
    using IWindow::Show;
    virtual void Show(const A& args) = 0;
    virtual void SetArgs(const A& args) = 0;
};

template <typename R>
class IWindowWithResult : public virtual IWindow {
public:
    virtual IPromisePtr<R> Result() = 0;
    virtual void CreateNewResultPromise() = 0;
};

template <typename A, typename R>
class IWindowWithArgsAndResult : public IWindowWithResult<R> {
public:
    using IWindow::Show;
    virtual void Show(const A& args) = 0;
    virtual void SetArgs(const A& args) = 0;
};

class ITopBar {
public:
    virtual ~ITopBar() = default;
    virtual void Init() = 0;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual Ref<RectTransform> GetRectTransform() const = 0;
};

class IRootCanvas {
public:
    virtual ~IRootCanvas() = default;
    virtual Ref<Canvas> GetCanvas() const = 0;
};

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual IPromisePtr<> Show() = 0;
    virtual IPromisePtr<> Hide() = 0;
    virtual void SetLoadProgress(float progress) = 0;
    virtual void SetVersion(const std::string& version) = 0;
};

/// A pooled view; IView<T> adds its controller.
template <typename T = void>
class IView;
template <>
class IView<void> : public virtual pools::IPooled {
public:
    virtual void Process(float deltaTime) = 0;
    virtual Object* GetRoot() = 0;
};
template <typename T>
class IView : public virtual IView<void> {
public:
    virtual void Init(T& controller) = 0;
};

class IPhysics2DClick {
public:
    virtual ~IPhysics2DClick() = default;
    virtual bool IsPointerDown() const = 0;
    virtual void SetPointerDown(bool down) = 0;
    virtual void OnClick(Vec3 point) = 0;
    virtual void OnPointerDown(Vec3 point) = 0;
    virtual void OnPointerUp(Vec3 point) = 0;
    virtual Object* ClickObject() const = 0;
};

/// Pointer routing for world-space clickables; declared only.
class IEventManager : public virtual IModule {
public:
    virtual bool IsPointerHandledByUI() const = 0;
    virtual void Register(IPhysics2DClick& physics2DClick) = 0;
    virtual bool IsPhysics2DClicked() = 0;
};

/// The window manager. Windows are named by their class.
class IWindowsManager : public virtual IModule {
public:
    virtual IWindow* ShowWindow(std::type_index type, std::any args) = 0;
    virtual IPromisePtr<std::any> ShowWindowForResult(std::type_index type, std::any args) = 0;
    virtual IWindow* HideWindow(std::type_index type) = 0;
    virtual IWindow* GetTopWindow() = 0;
    virtual IWindow* FindWindow(std::type_index type) = 0;
    virtual IWindow* GetBottomWindow() = 0;
    virtual std::vector<IWindow*> GetWindowStack() = 0;
    virtual void HideTopFullScreenWindow() = 0;
    virtual void HideAll() = 0;
    virtual void SetStack(const std::vector<IWindow*>& windows) = 0;
    virtual void SetStackOfTypes(const std::vector<std::type_index>& types) = 0;
    virtual bool IsShowingAnimation() = 0;
    virtual void SetTopBarShown(bool visible) = 0;
    virtual IRootCanvas* GetRootCanvas(CanvasType type) = 0;

    template <typename T>
    IWindow* Show() {
        return ShowWindow(typeid(T), {});
    }
    template <typename T, typename R>
    IPromisePtr<R> Show() {
        return service_detail::AnyCast<R>(ShowWindowForResult(typeid(T), {}));
    }
    template <typename T, typename A>
    IWindow* Show(const A& args) {
        return ShowWindow(typeid(T), std::any(args));
    }
    template <typename T, typename A, typename R>
    IPromisePtr<R> Show(const A& args) {
        return service_detail::AnyCast<R>(ShowWindowForResult(typeid(T), std::any(args)));
    }
    template <typename T>
    IWindow* Hide() {
        return HideWindow(typeid(T));
    }
    template <typename T>
    T* GetWindow() {
        return dynamic_cast<T*>(FindWindow(typeid(T)));
    }
    /// The stack given by window types, bottom first.
    template <typename... W>
    void SetStack() {
        SetStackOfTypes({std::type_index(typeid(W))...});
    }
};

} // namespace bm
