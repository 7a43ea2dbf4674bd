/*
 * Passes a window's show and hide calls to the manager that Init stored; without a manager they do
 * nothing. The manager's animation later calls back into SetShown as a show starts and SetHidden
 * as a hide ends, and these two flip the shown state and the visibility. SetHidden also settles
 * the promise given to callers who wait for the window to close.
 */
#include "ui/windows/Window.h"

#include "framework/app/App.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

namespace {
ILocalizationManager* Texts() {
    IApp* app = App<>::Core();
    return app ? app->GetModule<ILocalizationManager>() : nullptr;
}
} // namespace

std::string LocalizedText(const std::string& key) {
    ILocalizationManager* texts = Texts();
    return texts ? texts->GetText(key) : key;
}

std::string LocalizedText(const std::string& key, const std::vector<Node>& args) {
    ILocalizationManager* texts = Texts();
    return texts ? texts->GetText(key, args) : key;
}

void Window::Show() {
    if (WindowsManager* m = Manager()) m->Show(this);
}

void Window::Hide() {
    if (WindowsManager* m = Manager()) m->Hide(this);
}

Ref<RectTransform> Window::GetRectTransform() const { return Get<RectTransform>(); }

// Made on the first request and shared by later callers until a hide settles it.
IPromisePtr<> Window::HidePromise() const {
    if (!hidePromise) hidePromise = Promise<>::Create();
    return hidePromise;
}

Ref<Canvas> Window::GetCanvas() {
    if (!canvas) {
        Canvas* c = Get<Canvas>();
        canvas = c ? c : GetObject().Add<Canvas>();
    }
    return canvas;
}

WindowsManager* Window::Manager() const { return dynamic_cast<WindowsManager*>(windowsManager.Get()); }

std::string Window::ShortName() const {
    const TypeEntry* e = TypeRegistry::Get().Of(*this);
    return e ? e->shortName : std::string(typeid(*this).name());
}

void Window::Init(WindowsManager& manager) {
    defaultLocalPosition = GetTransform().LocalPosition();
    windowsManager = static_cast<Component*>(&manager);
    if (closeButton) {
        Ref<Window> self = this;
        closeButton->onClick.Subscribe(this, [self] {
            if (Window* w = self.Get())
                if (WindowsManager* m = w->Manager()) m->OnBackClick(w);
        });
    }
}

void Window::SetCloseButtonActive(bool active) {
    if (closeButton) closeButton->GetObject().SetActive(active);
}

void Window::SetShown() {
    if (!isFullScreen) GetObject().SetAsLastSibling();
    // Hiding a keepAlive window only disables its canvas, so the canvas has to be enabled again
    // here.
    if (keepAlive) {
        GetObject().SetActive(true);
        GetCanvas()->SetEnabled(true);
    } else {
        GetObject().SetActive(true);
    }
    shown = true;
    GetTransform().SetLocalPosition(defaultLocalPosition);
    if (auto* r = Get<RectTransform>()) r->Apply();
}

void Window::SetHidden() {
    if (keepAlive)
        GetCanvas()->SetEnabled(false);
    else
        GetObject().SetActive(false);
    shown = false;
    if (hidePromise) {
        // Moved out and cleared before resolving, so a callback that asks for HidePromise gets a
        // new pending one.
        auto p = std::move(hidePromise);
        hidePromise.reset();
        p->Resolve();
    }
}

} // namespace bm
