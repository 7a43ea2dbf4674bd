/*
 * Ties the accept button to the agreement toggle and turns the player's press into the window's
 * boolean result.
 */
#include "ui/stock/PrivacyPolicyWindow.h"

namespace bm {

void PrivacyPolicyWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    Ref<PrivacyPolicyWindow> self = this;
    if (acceptButton)
        acceptButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnAccepClick();
        });
    if (agreementToggle)
        agreementToggle->onValueChanged.Subscribe(this, [self](bool on) {
            if (auto* w = self.Get(); w && w->acceptButton) w->acceptButton->SetInteractable(on);
        });
}

void PrivacyPolicyWindow::OnStartShowing(const Args& args) {
    if (privacyText && privacyText->GetText()) privacyText->GetText()->SetText(args.messageBody);
    if (agreementToggle) agreementToggle->SetValue(args.acceptedByDefault);
    // Set directly too, so that the button matches the default without relying on SetValue to
    // raise onValueChanged.
    if (acceptButton) acceptButton->SetInteractable(args.acceptedByDefault);
}

void PrivacyPolicyWindow::OnHidden() {
    // Covered or hidden by someone else before the player answered: back it comes.
    if (WaitingForAnswer()) Show();
}

void PrivacyPolicyWindow::OnAccepClick() {
    // The answer comes before Hide: OnHidden shows the window again while an answer is still
    // awaited.
    Resolve(true);
    Hide();
}

void PrivacyPolicyWindow::OnDenyClick() {
    Resolve(false);
    Hide();
}

} // namespace bm
