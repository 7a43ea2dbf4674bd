#include "ui/stock/PopUpWindow.h"

#include "ui/util/UnscaledWait.h"

namespace bm {

void PopUpWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    Ref<PopUpWindow> self = this;
    if (okayButton)
        okayButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnOkayClicked();
        });
    if (cancelButton)
        cancelButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->Hide();
        });
}

void PopUpWindow::OnStartShowing(const std::string& key) {
    // A show drops the callback of the previous request; one given for this
    // request while it waited in the queue takes its place.
    onOkay = std::move(pendingOkay);
    pendingOkay = {};
    if (cancelButton) cancelButton->GetObject().SetActive(static_cast<bool>(onOkay));
    if (messageText) messageText->SetText(LocalizedText(key));
}

void PopUpWindow::OnOkay(std::function<void()> callback) {
    if (cancelButton && IsShown()) cancelButton->GetObject().SetActive(true);
    if (IsShown())
        onOkay = std::move(callback);
    else
        pendingOkay = std::move(callback);
}

void PopUpWindow::OnOkayClicked() {
    auto callback = std::move(onOkay);
    onOkay = {};
    if (callback) callback();
    Hide();
}

void PopUpMessage::OnStartShowing(const std::string& key) {
    if (messageText) messageText->SetText(LocalizedText(key));
    // A routine of the toast itself: it ends with the toast, never after it.
    StartRoutine(HideLater(showDuration));
}

Routine PopUpMessage::HideLater(float seconds) {
    co_await WaitUnscaled(seconds);
    Hide();
}

} // namespace bm
