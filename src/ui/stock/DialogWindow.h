#pragma once
// A yes/cancel question. ShowDialog fills the texts and gives the answer's
// promise; the caller shows the window.
#include "engine/widgets/Text.h"
#include "ui/windows/Window.h"

namespace bm {

class DialogWindow : public Window {
public:
    Ref<Text> messageText, cancelText, yesText;
    Ref<Button> yesButton, cancelButton;

    static void Describe(Fields<DialogWindow>& f) {
        f.Inherit<Window>();
        f("messageText", &DialogWindow::messageText)("cancelText", &DialogWindow::cancelText);
        f("yesText", &DialogWindow::yesText)("yesButton", &DialogWindow::yesButton);
        f("cancelButton", &DialogWindow::cancelButton);
    }
    void Init(WindowsManager& manager) override;
    /// A second call answers the first one's promise with false.
    IPromisePtr<bool> ShowDialog(const std::string& messageKey, const std::string& yesKey,
                                 const std::string& cancelKey);
    void OnYesClick() { Answer(true); }
    void OnCancelClick() { Answer(false); }

private:
    void Answer(bool yes);
    PromisePtr<bool> promise;
};

} // namespace bm
