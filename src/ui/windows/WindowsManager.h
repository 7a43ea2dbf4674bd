#pragma once
// The window manager module: one instance of every window class, made hidden
// from the templates of a resources folder; one first-in-first-out queue of
// show and hide requests that advances one request at a time and only while
// no animation runs; a stack of open windows, full-screen pages with the
// pop-ups above them. Showing and hiding are animated on the root canvases.
#include "framework/modules/Module.h"
#include "ui/util/AnimationCurve.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/Window.h"

#include <deque>
#include <functional>
#include <map>
#include <typeindex>

namespace bm {

class WindowsManager : public BehaviourModule, public IWindowsManager {
public:
    std::string windowsResourcesFolder = "Windows";
    AnimationCurve animationScaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve animationAlphaCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Ref<Object> topBarObject;
    float animationDuration = 0.5f;

    static void Describe(Fields<WindowsManager>& f) {
        f.Inherit<Component>();
        f("windowsResourcesFolder", &WindowsManager::windowsResourcesFolder);
        f("animationScaleCurve", &WindowsManager::animationScaleCurve);
        f("animationAlphaCurve", &WindowsManager::animationAlphaCurve);
        f("topBarObject", &WindowsManager::topBarObject)("animationDuration", &WindowsManager::animationDuration);
    }

    // IWindowsManager
    IWindow* ShowWindow(std::type_index type, std::any args) override;
    IPromisePtr<std::any> ShowWindowForResult(std::type_index type, std::any args) override;
    IWindow* HideWindow(std::type_index type) override;
    IWindow* GetTopWindow() override { return windowStack.empty() ? nullptr : windowStack.back(); }
    IWindow* FindWindow(std::type_index type) override;
    IWindow* GetBottomWindow() override { return windowStack.empty() ? nullptr : windowStack.front(); }
    /// Top first.
    std::vector<IWindow*> GetWindowStack() override;
    void HideTopFullScreenWindow() override;
    void HideAll() override;
    void SetStack(const std::vector<IWindow*>& windows) override;
    void SetStackOfTypes(const std::vector<std::type_index>& types) override;
    bool IsShowingAnimation() override { return showRunning || hideRunning; }
    void SetTopBarShown(bool visible) override;
    IRootCanvas* GetRootCanvas(CanvasType type) override { return &FindCanvas(type); }

    using IWindowsManager::Hide;
    using IWindowsManager::SetStack;
    using IWindowsManager::Show;
    // What the windows themselves call.
    void Show(Window* window);
    void Hide(Window* window);
    void OnBackClick(Window* window);

    /// Collects canvases and top bar and makes every window; the module's
    /// initialisation runs it once.
    void SetUpWindows();
    RootCanvas& FindCanvas(CanvasType type);
    size_t QueuedRequests() const { return actionQueue.size(); }
    const std::vector<Window*>& Registered() const { return registrationOrder; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    friend class WindowAnimation;
    Window* Lookup(std::type_index type);
    void Enqueue(std::function<void()> action);
    void Advance();
    void ShowSingle(Window* w);
    void ShowFullScreen(Window* w);
    void DoHideTopFullScreenWindow();
    void HidePopUp(Window* w);
    void HideSingle(Window* w);
    void DoHideAll();
    void ShowCurrentStack();
    void StartShowAnimation(const std::vector<Window*>& windows);
    void StartHideAnimation(const std::vector<Window*>& windows);
    Routine Animate(RootCanvas* canvas, bool show, std::vector<Window*> windows);
    void ResetTopBarPos();

    std::vector<Window*> windowStack; // bottom first
    std::map<std::type_index, Window*> windowInstances;
    std::vector<Window*> registrationOrder;
    std::vector<Window*> windowBuffer;
    std::vector<Window*> windowShowBuffer;
    std::deque<std::function<void()>> actionQueue;
    std::vector<Ref<RootCanvas>> canvases;
    ITopBar* topBar = nullptr;
    Ref<Component> topBarComponent;
    Vec3 topBarStartPos{0};
    Ref<Object> topBarParent;
    bool showRunning = false;
    bool hideRunning = false;
    bool backPressed = false;
    bool setUp = false;
    EventToken backToken;
};

} // namespace bm
