#pragma once
// The toolkit's message pop-up (a localization key, okay and optional cancel)
// and its self-closing toast.
#include "engine/widgets/Text.h"
#include "ui/windows/Window.h"

namespace bm {

class PopUpWindow : public WindowWithArgs<std::string> {
public:
    Ref<Text> messageText;
    Ref<Button> okayButton;
    Ref<Button> cancelButton;

    static void Describe(Fields<PopUpWindow>& f) {
        f.Inherit<Window>();
        f("messageText", &PopUpWindow::messageText)("okayButton", &PopUpWindow::okayButton);
        f("cancelButton", &PopUpWindow::cancelButton);
    }

    void Init(WindowsManager& manager) override;
    using WindowWithArgs<std::string>::OnStartShowing;
    void OnStartShowing(const std::string& key) override;
    /// An okay callback for this pop-up's current request. Given while the
    /// show still waits in the queue, it is kept for that show.
    void OnOkay(std::function<void()> callback);
    void OnOkayClicked();
    bool HasOkayCallback() const { return static_cast<bool>(onOkay); }

private:
    std::function<void()> onOkay;
    std::function<void()> pendingOkay;
};

class PopUpMessage : public WindowWithArgs<std::string> {
public:
    float showDuration = 1;
    Ref<Text> messageText;

    static void Describe(Fields<PopUpMessage>& f) {
        f.Inherit<Window>();
        f("showDuration", &PopUpMessage::showDuration)("messageText", &PopUpMessage::messageText);
    }
    using WindowWithArgs<std::string>::OnStartShowing;
    void OnStartShowing(const std::string& key) override;

private:
    Routine HideLater(float seconds);
};

} // namespace bm
