/*
 * Connects two buttons to one pending promise: ShowDialog creates it and either button settles it
 * through Answer, then hides the window. At most one question is open at a time.
 */
#include "ui/stock/DialogWindow.h"

namespace bm {

void DialogWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    Ref<DialogWindow> self = this;
    if (cancelButton)
        cancelButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnCancelClick();
        });
    if (yesButton)
        yesButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnYesClick();
        });
}

IPromisePtr<bool> DialogWindow::ShowDialog(const std::string& messageKey, const std::string& yesKey,
                                           const std::string& cancelKey) {
    auto old = std::move(promise);
    promise = Promise<bool>::Create();
    // The new promise is already in place here, so whatever the old caller does on hearing false
    // cannot settle the new question by mistake.
    if (old && old->IsPending()) old->Resolve(false);
    if (messageText) messageText->SetText(LocalizedText(messageKey));
    if (cancelText) cancelText->SetText(LocalizedText(cancelKey));
    if (yesText) yesText->SetText(LocalizedText(yesKey));
    return promise;
}

void DialogWindow::Answer(bool yes) {
    // The promise leaves the member before it is resolved, so a second click finds none and only
    // hides the window.
    if (auto p = std::move(promise)) {
        promise.reset();
        if (p->IsPending()) p->Resolve(yes);
    }
    Hide();
}

} // namespace bm
