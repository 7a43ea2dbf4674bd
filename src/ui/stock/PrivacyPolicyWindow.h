#pragma once
// The consent window that start-up waits on. It has no way out but accepting:
// hidden without an answer by anything, it shows itself again, so that the
// boot never waits for good.
#include "engine/widgets/Text.h"
#include "ui/behaviours/Behaviours.h"
#include "ui/windows/Window.h"

namespace bm {

struct PrivacyPolicyArgs {
    bool acceptedByDefault = false;
    std::string messageBody;
};

class PrivacyPolicyWindow : public WindowWithArgsAndResult<PrivacyPolicyArgs, bool> {
public:
    using Args = PrivacyPolicyArgs;
    Ref<Button> acceptButton;
    Ref<SimpleToggle> agreementToggle;
    Ref<HyperLink> privacyText;

    static void Describe(Fields<PrivacyPolicyWindow>& f) {
        f.Inherit<Window>();
        f("acceptButton", &PrivacyPolicyWindow::acceptButton)("agreementToggle", &PrivacyPolicyWindow::agreementToggle);
        f("privacyText", &PrivacyPolicyWindow::privacyText);
    }
    void Init(WindowsManager& manager) override;
    using WindowWithArgs<Args>::OnStartShowing;
    void OnStartShowing(const Args& args) override;
    void OnHidden() override;
    void OnAccepClick();
    /// Wired to no button.
    void OnDenyClick();
};

} // namespace bm
