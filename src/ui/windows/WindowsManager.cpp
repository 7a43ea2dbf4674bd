/*
 * Turns calls to show and hide windows into closures on a queue, which edit the window stack and
 * start animation routines. A request passes through Enqueue, and Advance runs it once nothing
 * animates, either within the same call or from a later Update. Animate then moves the windows
 * into a canvas container, scales and fades it, and hands them back to the canvas. SetUpWindows
 * has to come first, since lookups find only the windows it registered.
 */
#include "ui/windows/WindowsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "platform/DialogQueue.h"

#include <algorithm>

namespace bm {

namespace {
std::string Bold(const std::string& s) { return "<b>" + s + "</b>"; }
void Reparent(Object& o, Object& parent) { o.SetParent(&parent, true); }
} // namespace

void WindowsManager::Awake() {
    Ref<WindowsManager> self = this;
    backToken = EventSystem::BackPressed().Subscribe(this, [self] {
        // A dialog over the windows takes the back key for itself.
        if (DialogQueue::HasPending()) return;
        if (auto* m = self.Get()) m->backPressed = true;
    });
}

void WindowsManager::OnDestroy() { EventSystem::BackPressed().Unsubscribe(backToken); }

IPromisePtr<> WindowsManager::GetInitPromise() {
    SetUpWindows();
    return Promise<>::Resolved();
}

void WindowsManager::SetUpWindows() {
    if (setUp) return;
    setUp = true;
    // Root canvases, in hierarchy order.
    for (RootCanvas* c : GetObject().GetAllInChildren<RootCanvas>()) {
        canvases.push_back(c);
        c->ApplySafeArea();
    }
    // Top bar.
    if (topBarObject) {
        for (auto& c : topBarObject->Components())
            if (auto* bar = dynamic_cast<ITopBar*>(c.get()); bar && !c->IsDestroyed()) {
                // The interface pointer cannot tell when the bar is destroyed, so the component
                // behind it is kept in a Ref and later uses check both.
                topBar = bar;
                topBarComponent = c.get();
                break;
            }
        if (topBar) {
            topBar->Init();
            if (auto r = topBar->GetRectTransform()) {
                topBarStartPos = r->GetTransform().LocalPosition();
                if (Object* p = r->GetObject().Parent()) topBarParent = p;
            }
            topBar->SetShown(false);
        }
    }
    // Templates: the first template of a class wins, and the folder's own
    // templates come before those of its sub-folders, so that a copy left in
    // a sub-folder never replaces the template beside the others.
    std::vector<std::string> paths = Resources::List(windowsResourcesFolder);
    // Depth is the number of slashes: Windows/A/B with two comes after Windows/C with one, and the
    // stable sort keeps the listed order among equals.
    std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') < std::count(b.begin(), b.end(), '/');
    });
    for (const std::string& path : paths) {
        Object* prototype = Resources::Template(path);
        if (!prototype || !prototype->Get<Window>()) continue;
        Window* proto = prototype->Get<Window>();
        std::type_index type = typeid(*proto);
        if (windowInstances.count(type)) {
            Log::Error("Ignoring window " + prototype->name + " of type " + proto->ShortName() +
                       ". Already added! Remove the duplicate from Resources/" + windowsResourcesFolder);
            continue;
        }
        Object* instance = Resources::Instantiate(path, nullptr, GetObject().GetScene());
        if (!instance) continue;
        instance->name = prototype->name;
        Window* window = instance->Get<Window>();
        try {
            window->Init(*this);
        } catch (...) {
            // A window whose Init throws stays in the scene inactive and is not registered, which
            // leaves its class open to a later template.
            Log::Exception(ExceptionMessage(std::current_exception()));
            Log::Error("Window " + Bold(instance->name) + " not initialized! Exception was thrown. Ignoring...");
            instance->SetActive(false);
            continue;
        }
        RectTransform* protoRect = prototype->Get<RectTransform>();
        Vec2 anchored = protoRect ? protoRect->anchoredPosition : Vec2(0);
        Vec2 size = protoRect ? protoRect->sizeDelta : Vec2(0);
        RootCanvas& canvas = FindCanvas(window->GetCanvasType());
        Reparent(*instance, canvas.GetRectTransform().GetObject());
        instance->GetTransform().SetLocalScale(Vec3(1));
        if (auto* r = instance->Get<RectTransform>()) {
            if (window->IsFullScreen()) anchored = size = Vec2(0);
            // Through the setters: a bare Apply would take the position the
            // re-parenting left on the transform as the anchored position.
            r->SetSizeDelta(size);
            r->SetAnchoredPosition(anchored);
        }
        // Recorded after the placement above, because SetShown returns the window to this spot.
        // SetHidden is called directly, so the first hiding runs neither OnStartHiding nor
        // OnHidden.
        window->RecordDefaultPosition();
        window->SetHidden();
        windowInstances[type] = window;
        registrationOrder.push_back(window);
    }
    Ref<WindowsManager> self = this;
    bm::App<>::InitPromise()->Done(std::function<void()>([self] {
        if (auto* m = self.Get())
            for (Window* w : m->registrationOrder) {
                try {
                    w->OnAppInitialized();
                } catch (...) { Log::Exception(ExceptionMessage(std::current_exception())); }
            }
    }));
}

// Returns the first live canvas of the type. Without one it builds a parentless default and
// remembers it, so the next call for that type finds it.
RootCanvas& WindowsManager::FindCanvas(CanvasType type) {
    for (auto& c : canvases)
        if (c && c->Type() == type) return *c;
    std::string name(EnumNames<CanvasType>::names[static_cast<size_t>(type)]);
    Object& o = Object::Create(name, nullptr, GetObject().GetScene());
    o.Add<RectTransform>();
    o.Add<Canvas>();
    auto* root = o.Add<RootCanvas>();
    root->type = type;
    canvases.push_back(root);
    Log::Warning("Canvas root of type " + name + " not found. Creating default one");
    return *root;
}

Window* WindowsManager::Lookup(std::type_index type) {
    auto it = windowInstances.find(type);
    if (it != windowInstances.end()) return it->second;
    const TypeEntry* e = TypeRegistry::Get().Find(type);
    std::string name = e ? e->shortName : std::string(type.name());
    Log::Error("Error trying to get window of type " + name + ". Not found! Put window prefab with script " + name +
               " attached to it inside Resources/" + windowsResourcesFolder);
    return nullptr;
}

IWindow* WindowsManager::FindWindow(std::type_index type) { return Lookup(type); }

IWindow* WindowsManager::ShowWindow(std::type_index type, std::any args) {
    Window* w = Lookup(type);
    if (w && args.has_value()) w->SetAnyArgs(args);
    Show(w);
    return w;
}

IPromisePtr<std::any> WindowsManager::ShowWindowForResult(std::type_index type, std::any args) {
    Window* w = Lookup(type);
    if (!w) return nullptr;
    // Has to precede Show, which may start the window within the call: its answer must reach the
    // new promise. A window that gives no answer yields null here but is shown all the same.
    IPromisePtr<std::any> result = w->NewAnyResult();
    if (args.has_value()) w->SetAnyArgs(args);
    Show(w);
    return result;
}

IWindow* WindowsManager::HideWindow(std::type_index type) {
    Window* w = Lookup(type);
    if (w) Hide(w);
    return w;
}

std::vector<IWindow*> WindowsManager::GetWindowStack() { return {windowStack.rbegin(), windowStack.rend()}; }

// ---- requests -----------------------------------------------------------------

void WindowsManager::Enqueue(std::function<void()> action) { actionQueue.push_back(std::move(action)); }

// Runs at most one request. An action that starts no animation, such as showing a window already
// shown, leaves the rest of the queue to the next call.
void WindowsManager::Advance() {
    if (IsShowingAnimation() || actionQueue.empty()) return;
    // Taken off the queue before it runs, so a nested Advance cannot run it again and a throw does
    // not leave it at the front.
    auto action = std::move(actionQueue.front());
    actionQueue.pop_front();
    try {
        action();
    } catch (...) { Log::Exception(ExceptionMessage(std::current_exception())); }
}

void WindowsManager::Update() {
    if (backPressed) {
        backPressed = false;
        if (!windowStack.empty()) {
            Window* top = windowStack.back();
            if (top->CanBeClosed()) {
                if (top->IsFullScreen()) {
                    HideTopFullScreenWindow();
                } else {
                    // Popped now rather than when the request runs, so another back press during
                    // an animation aims at the window below. HideSingle therefore leaves the stack
                    // alone.
                    windowStack.pop_back();
                    Ref<Window> w = top;
                    Enqueue([this, w] {
                        if (Window* x = w.Get()) HideSingle(x);
                    });
                }
            }
        }
    }
    Advance();
}

void WindowsManager::Show(Window* window) {
    if (!window) {
        Log::Error("Cannot show window! Argument is null");
        return;
    }
    // The request may wait behind animations, so it holds a Ref and does nothing if the window is
    // gone by then.
    Ref<Window> w = window;
    Enqueue([this, w] {
        Window* x = w.Get();
        if (!x) return;
        if (x->IsFullScreen())
            ShowFullScreen(x);
        else
            ShowSingle(x);
    });
    Advance();
}

// A full-screen window is hidden only while it is shown and the topmost page. With pages A, B and
// a pop-up on top, hiding B takes the pop-up along, and hiding A is ignored.
void WindowsManager::Hide(Window* window) {
    if (!window) return;
    if (window->IsFullScreen()) {
        auto top = std::find_if(windowStack.rbegin(), windowStack.rend(), [](Window* w) { return w->IsFullScreen(); });
        if (top != windowStack.rend() && *top == window && window->IsShown()) HideTopFullScreenWindow();
        return;
    }
    Ref<Window> w = window;
    Enqueue([this, w] {
        if (Window* x = w.Get()) HidePopUp(x);
    });
}

void WindowsManager::OnBackClick(Window* window) {
    if (!window) return;
    if (window->IsFullScreen()) {
        HideTopFullScreenWindow();
        return;
    }
    Ref<Window> w = window;
    Enqueue([this, w] {
        if (Window* x = w.Get()) HidePopUp(x);
    });
    Advance();
}

// The page is chosen when the request runs, not when it is made, so two calls in a row close two
// pages if the stack has them.
void WindowsManager::HideTopFullScreenWindow() {
    Enqueue([this] { DoHideTopFullScreenWindow(); });
    Advance();
}

void WindowsManager::HideAll() {
    Enqueue([this] { DoHideAll(); });
    Advance();
}

void WindowsManager::SetStack(const std::vector<IWindow*>& windows) {
    std::vector<Ref<Window>> list;
    for (IWindow* i : windows)
        if (auto* w = dynamic_cast<Window*>(i)) list.push_back(w);
    Enqueue([this, list] {
        windowStack.clear();
        for (auto& r : list)
            if (Window* w = r.Get()) windowStack.push_back(w);
        ShowCurrentStack();
    });
    Advance();
}

void WindowsManager::SetStackOfTypes(const std::vector<std::type_index>& types) {
    Enqueue([this, types] {
        windowStack.clear();
        for (auto& t : types)
            if (Window* w = Lookup(t)) windowStack.push_back(w);
        ShowCurrentStack();
    });
    Advance();
}

void WindowsManager::SetTopBarShown(bool visible) {
    if (topBar && topBarComponent) topBar->SetShown(visible);
}

// ---- actions ------------------------------------------------------------------

void WindowsManager::ShowSingle(Window* w) {
    if (w->IsShown()) return;
    windowStack.push_back(w);
    StartShowAnimation({w});
}

// Pop-ups above the current page leave the stack, while the page itself is hidden but keeps its
// place so that it can return. With stack A, p, q, showing page B animates q, p and A out and
// leaves A, B.
void WindowsManager::ShowFullScreen(Window* w) {
    if (w->IsShown()) return;
    windowBuffer.clear();
    while (!windowStack.empty() && !windowStack.back()->IsFullScreen()) {
        windowBuffer.push_back(windowStack.back());
        windowStack.pop_back();
    }
    if (!windowStack.empty()) windowBuffer.push_back(windowStack.back());
    StartHideAnimation(windowBuffer);
    windowStack.push_back(w);
    StartShowAnimation({w});
}

// Hides the topmost page with the pop-ups above it, then shows the page below with its own
// pop-ups. From stack A, p, B, q it hides q and B and shows A, p. With no page on the stack, only
// the pop-ups go.
void WindowsManager::DoHideTopFullScreenWindow() {
    windowBuffer.clear();
    while (!windowStack.empty() && !windowStack.back()->IsFullScreen()) {
        windowBuffer.push_back(windowStack.back());
        windowStack.pop_back();
    }
    if (windowStack.empty()) {
        StartHideAnimation(windowBuffer);
        return;
    }
    windowBuffer.push_back(windowStack.back());
    windowStack.pop_back();
    // Animate takes its list by value, so the buffer can be refilled for the show while the hide
    // still runs.
    StartHideAnimation(windowBuffer);
    if (windowStack.empty()) return;
    windowBuffer.clear();
    while (!windowStack.empty() && !windowStack.back()->IsFullScreen()) {
        windowBuffer.push_back(windowStack.back());
        windowStack.pop_back();
    }
    if (!windowStack.empty()) {
        windowBuffer.push_back(windowStack.back());
        windowStack.pop_back();
    }
    std::reverse(windowBuffer.begin(), windowBuffer.end());
    for (Window* w : windowBuffer) windowStack.push_back(w);
    StartShowAnimation(windowBuffer);
}

void WindowsManager::HidePopUp(Window* w) {
    // The shown state falls only when a hide animation ends, and requests wait for that, so a
    // repeated hide of the same pop-up stops here.
    if (!w->IsShown()) return;
    windowShowBuffer.assign({w});
    StartHideAnimation(windowShowBuffer);
    auto it = std::find(windowStack.rbegin(), windowStack.rend(), w);
    // A reverse iterator's base lies one element further up: in A, p, q with p found, base gives
    // q, and stepping on once first gives p.
    if (it != windowStack.rend()) windowStack.erase(std::next(it).base());
}

void WindowsManager::HideSingle(Window* w) { StartHideAnimation({w}); }

// Goes by the shown state rather than the stack, so shown windows without a stack entry are hidden
// too.
void WindowsManager::DoHideAll() {
    windowBuffer.clear();
    for (Window* w : registrationOrder)
        if (w->IsShown()) windowBuffer.push_back(w);
    windowStack.clear();
    StartHideAnimation(windowBuffer);
}

// Shows only the topmost page and what lies above it. Stack A, p, B, q is walked as q, B, stops at
// the page and is reversed to B, q; A and p stay on the stack for when B closes.
void WindowsManager::ShowCurrentStack() {
    if (windowStack.empty()) return;
    windowShowBuffer.assign(windowStack.rbegin(), windowStack.rend());
    windowBuffer.clear();
    for (Window* w : windowShowBuffer) {
        windowBuffer.push_back(w);
        if (w->IsFullScreen()) break;
    }
    std::reverse(windowBuffer.begin(), windowBuffer.end());
    StartShowAnimation(windowBuffer);
}

// ---- animation ----------------------------------------------------------------

void WindowsManager::StartShowAnimation(const std::vector<Window*>& windows) {
    if (windows.empty()) return;
    // Busy before the first hook runs; the routine clears it, also when it ends at once.
    showRunning = true;
    // The first window's canvas type selects the root canvas for the whole list. An empty list has
    // returned by now with the flag untouched, so it does not hold up the queue.
    StartRoutine(Animate(&FindCanvas(windows.front()->GetCanvasType()), true, windows));
}

void WindowsManager::StartHideAnimation(const std::vector<Window*>& windows) {
    if (windows.empty()) return;
    hideRunning = true;
    StartRoutine(Animate(&FindCanvas(windows.front()->GetCanvasType()), false, windows));
}

void WindowsManager::ResetTopBarPos() {
    if (!topBar || !topBarComponent) return;
    auto r = topBar->GetRectTransform();
    if (!r) return;
    // The parent is restored first, because the local scale and position set next are relative to
    // it.
    if (topBarParent) Reparent(r->GetObject(), *topBarParent);
    r->GetTransform().SetLocalScale(Vec3(1));
    r->GetTransform().SetLocalPosition(topBarStartPos);
    r->Apply();
}

namespace {
/// Runs a window hook; a throw is logged and the animation goes on.
template <typename F>
void Safely(F&& f) {
    try {
        f();
    } catch (...) { Log::Exception(ExceptionMessage(std::current_exception())); }
}
} // namespace

// Runs one direction of the animation for a list of windows. A show and a hide can overlap, since
// each has its own container and its own running flag.
Routine WindowsManager::Animate(RootCanvas* canvasPtr, bool show, std::vector<Window*> list) {
    Ref<RootCanvas> canvas = canvasPtr;
    // Windows may be destroyed while the routine waits for a frame, so they are held by Ref; the
    // raw pointers passed in are used only before the first wait.
    std::vector<Ref<Window>> windows(list.begin(), list.end());
    RootCanvas::Container& container = show ? canvasPtr->ShowContainer() : canvasPtr->HideContainer();
    Ref<RectTransform> containerRect = container.rectTransform;
    Ref<CanvasGroup> group = container.canvasGroup;
    containerRect->GetTransform().SetLocalScale(Vec3(1));
    containerRect->GetObject().SetAsLastSibling();
    // A lone window scales about its own position, several together about the container's origin.
    if (windows.size() == 1)
        containerRect->GetTransform().SetPosition(list.front()->GetTransform().Position());
    else
        containerRect->GetTransform().SetLocalPosition(Vec3(0));

    bool topBarShown = false, topBarHidden = false, handled = false;
    for (auto& r : windows) {
        Window* w = r.Get();
        if (!w) continue;
        if (show) {
            Safely([&] { w->SetShown(); });
            Safely([&] { w->OnStartShowing(); });
            if (w->IsFullScreen() && !handled && topBar && topBarComponent) {
                auto bar = topBar->GetRectTransform();
                if (w->ShowTopBar() && !topBar->IsShown()) {
                    topBarShown = true;
                    topBar->SetShown(true);
                    if (bar) {
                        Reparent(bar->GetObject(), containerRect->GetObject());
                        bar->GetTransform().SetLocalScale(Vec3(1));
                    }
                    handled = true;
                } else if (!w->ShowTopBar() && topBar->IsShown()) {
                    topBarHidden = true;
                    // The leaving bar joins the hide container to scale and fade with the windows
                    // going out; it is marked hidden only after the last frame.
                    if (bar) Reparent(bar->GetObject(), canvasPtr->HideContainer().rectTransform->GetObject());
                    handled = true;
                }
            }
        } else {
            Safely([&] { w->OnStartHiding(); });
        }
        Reparent(w->GetObject(), containerRect->GetObject());
        w->GetTransform().SetLocalScale(Vec3(1));
    }

    float t = 0;
    if (animationDuration > 0) {
        // With a duration of 0.5 s and frames of 0.125 s, t runs 0, 0.25, 0.5, 0.75, 1, and a hide
        // reads the curves from 1 down to 0. A duration of zero skips the loop and finishes
        // without waiting.
        while (t <= 1) {
            float v = show ? t : 1 - t;
            if (containerRect) containerRect->GetTransform().SetLocalScale(Vec3(animationScaleCurve.Evaluate(v)));
            if (group) group->SetAlpha(animationAlphaCurve.Evaluate(v));
            t += Time::UnscaledDelta() / animationDuration;
            co_await Wait::NextFrame();
        }
    }

    // Back to full size before the windows leave, so that none of them takes
    // a scale of nothing with it.
    if (containerRect) containerRect->GetTransform().SetLocalScale(Vec3(1));
    for (auto& r : windows) {
        Window* w = r.Get();
        if (!w) continue;
        if (RootCanvas* c = canvas.Get()) Reparent(w->GetObject(), c->GetRectTransform().GetObject());
        if (show) {
            w->GetObject().SetAsLastSibling();
            w->GetTransform().SetLocalScale(Vec3(1));
            Safely([&] { w->OnShown(); });
            if (topBarShown) {
                topBarShown = false;
                ResetTopBarPos();
            }
            if (topBarHidden) {
                topBarHidden = false;
                SetTopBarShown(false);
                ResetTopBarPos();
            }
        } else {
            Safely([&] { w->SetHidden(); });
            Safely([&] { w->OnHidden(); });
        }
    }
    // Cleared after the hooks, so a request made from OnShown or OnHidden is queued instead of
    // starting inside the loop above. When a show and a hide overlap, the queue waits for both
    // flags to fall.
    if (show)
        showRunning = false;
    else
        hideRunning = false;
    // The next request may start in the frame this animation ended.
}

} // namespace bm
