#pragma once
// The window protocol: a full-screen page or a pop-up, one instance per class,
// shown and hidden only through the window manager. Windows that take
// arguments or give an answer derive the generic forms below; the manager
// talks to every one of them through the type-erased hooks of Window.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "framework/contracts/ServiceInterfaces.h"

#include <any>
#include <stdexcept>

namespace bm {

template <>
struct EnumNames<CanvasType> {
    static constexpr std::array names{"Window", "HUD"};
};

class WindowsManager;

/// The text of a localization key through the application's texts module;
/// the key itself when there is none.
std::string LocalizedText(const std::string& key);
std::string LocalizedText(const std::string& key, const std::vector<Node>& args);

/// Raised into a result promise that a newer request replaced.
struct WindowDeclined : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window : public Component, public virtual IWindow {
public:
    CanvasType canvasType = CanvasType::Window;
    bool isFullScreen = false;
    bool showTopBar = false;
    bool keepAlive = false;
    Ref<Button> closeButton;

    static void Describe(Fields<Window>& f) {
        f.Inherit<Component>();
        f("canvasType", &Window::canvasType)("isFullScreen", &Window::isFullScreen)("showTopBar", &Window::showTopBar);
        f("keepAlive", &Window::keepAlive)("closeButton", &Window::closeButton);
    }

    void Show() override;
    void Hide() override;
    bool IsFullScreen() const override { return isFullScreen; }
    bool IsShown() const override { return shown; }
    Ref<RectTransform> GetRectTransform() const override;
    IPromisePtr<> HidePromise() const override;

    CanvasType GetCanvasType() const { return canvasType; }
    bool ShowTopBar() const { return showTopBar; }
    bool KeepAlive() const { return keepAlive; }
    bool CanBeClosed() const { return static_cast<bool>(closeButton); }
    /// The window's own canvas, added when it has none.
    Ref<Canvas> GetCanvas();

    /// Called once by the manager right after it made the instance.
    virtual void Init(WindowsManager& manager);
    /// Once the application has started all its modules.
    virtual void OnAppInitialized() {}
    virtual void OnStartShowing() {}
    virtual void OnShown() {}
    virtual void OnStartHiding() {}
    /// After the window went invisible and its hide promise resolved.
    virtual void OnHidden() {}

    /// The start of a show and the end of a hide; the animation calls them.
    void SetShown();
    void SetHidden();
    /// Takes the current local position as the one every show returns to.
    /// The manager calls it once the window sits laid out under its canvas:
    /// a parentless element's position is in screen pixels, which would put
    /// every window off centre.
    void RecordDefaultPosition() { defaultLocalPosition = GetTransform().LocalPosition(); }

    // The manager's type-erased side of the generic windows.
    /// Stores arguments given as std::any; false when they are of another type.
    virtual bool SetAnyArgs(const std::any&) { return false; }
    /// A new result request; none for a window that gives no answer.
    virtual IPromisePtr<std::any> NewAnyResult() { return nullptr; }
    /// The class name without its namespace, for log lines.
    std::string ShortName() const;

protected:
    void SetCloseButtonActive(bool active);
    WindowsManager* Manager() const;

private:
    bool shown = false;
    Vec3 defaultLocalPosition{0};
    mutable PromisePtr<> hidePromise;
    Ref<Component> windowsManager;
    Ref<Canvas> canvas;
};

template <typename A>
class WindowWithArgs : public Window, public virtual IWindowWithArgs<A> {
public:
    using IWindowWithArgs<A>::Show;
    void Show() override { Window::Show(); }
    void Show(const A& args) override {
        SetArgs(args);
        Window::Show();
    }
    void SetArgs(const A& args) override { arguments = args; }
    void OnStartShowing() final { OnStartShowing(arguments); }
    virtual void OnStartShowing(const A&) {}
    bool SetAnyArgs(const std::any& args) override {
        if (const A* a = std::any_cast<A>(&args)) {
            SetArgs(*a);
            return true;
        }
        return false;
    }
    const A& Arguments() const { return arguments; }

protected:
    A arguments{};
};

namespace window_detail {
/// The answer of a window whose request was replaced: false for yes/no
/// questions, a rejection for any other answer.
template <typename R>
void Decline(const PromisePtr<R>& p) {
    if (!p || !p->IsPending()) return;
    if constexpr (std::is_same_v<R, bool>)
        p->Resolve(false);
    else
        p->Reject(std::make_exception_ptr(WindowDeclined("the request was replaced by a newer one")));
}
template <typename R>
IPromisePtr<std::any> Erase(const IPromisePtr<R>& typed) {
    auto erased = Promise<std::any>::Create();
    typed->Done([erased](const R& r) { erased->Resolve(std::any(r)); });
    typed->Catch([erased](const Exception& e) { erased->Reject(e); });
    return erased;
}

/// The answer side shared by both result forms.
template <typename R>
class ResultHolder {
public:
    IPromisePtr<R> CurrentResult() {
        if (!promise) NewPromise();
        return promise;
    }
    void NewPromise() {
        // A replaced request still gets an answer, so that nobody waits for good.
        auto old = promise;
        promise = Promise<R>::Create();
        resolved = false;
        Decline(old);
    }
    void Resolve(const R& r) {
        if (resolved || !promise) return;
        resolved = true;
        promise->Resolve(r);
    }
    void Reject(const Exception& e) {
        if (resolved || !promise) return;
        resolved = true;
        promise->Reject(e);
    }
    bool Resolved() const { return resolved; }
    /// True while a request waits for this window's answer.
    bool Waiting() const { return promise && !resolved && promise->IsPending(); }

private:
    PromisePtr<R> promise;
    bool resolved = false;
};
} // namespace window_detail

template <typename R>
class WindowWithResult : public Window, public virtual IWindowWithResult<R> {
public:
    IPromisePtr<R> Result() override { return result.CurrentResult(); }
    void CreateNewResultPromise() override { result.NewPromise(); }
    IPromisePtr<std::any> NewAnyResult() override {
        CreateNewResultPromise();
        return window_detail::Erase<R>(Result());
    }

protected:
    void Resolve(const R& r) { result.Resolve(r); }
    void Reject(const Exception& e) { result.Reject(e); }
    bool Resolved() const { return result.Resolved(); }
    bool WaitingForAnswer() const { return result.Waiting(); }

private:
    window_detail::ResultHolder<R> result;
};

template <typename A, typename R>
class WindowWithArgsAndResult : public WindowWithArgs<A>, public virtual IWindowWithArgsAndResult<A, R> {
public:
    using WindowWithArgs<A>::Show;
    void Show() override { Window::Show(); }
    void Show(const A& args) override { WindowWithArgs<A>::Show(args); }
    void SetArgs(const A& args) override { WindowWithArgs<A>::SetArgs(args); }
    IPromisePtr<R> Result() override { return result.CurrentResult(); }
    void CreateNewResultPromise() override { result.NewPromise(); }
    IPromisePtr<std::any> NewAnyResult() override {
        CreateNewResultPromise();
        return window_detail::Erase<R>(Result());
    }

protected:
    void Resolve(const R& r) { result.Resolve(r); }
    void Reject(const Exception& e) { result.Reject(e); }
    bool Resolved() const { return result.Resolved(); }
    bool WaitingForAnswer() const { return result.Waiting(); }

private:
    window_detail::ResultHolder<R> result;
};

} // namespace bm
