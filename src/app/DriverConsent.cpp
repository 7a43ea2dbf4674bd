// The driver's consent step, apart from the probe: the toolkit's windows and
// the device's window share a name.
#include "app/DriverProbe.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "foundation/media/MainController.h"
#include "ui/stock/PrivacyPolicyWindow.h"

namespace bm {
namespace {
/// The privacy window while it waits for an answer.
PrivacyPolicyWindow* ShownPrivacyWindow() {
    for (PrivacyPolicyWindow* w : World::FindAll<PrivacyPolicyWindow>())
        if (w->IsShown()) return w;
    return nullptr;
}

} // namespace

bool DriverProbe::MenuTakesTouches() {
    for (SplashScreenController* s : World::FindAll<SplashScreenController>())
        if (Object* o = s->splashScreen.Get(); o && o->ActiveInHierarchy()) return false;
    if (!SceneManager::IsLoaded("Menu")) return false;
    // The menu's own buttons, or those of a popup that opens over it at start.
    for (Button* b : World::FindAll<Button>())
        if (EventSystem::WouldReceiveTouch(*b)) return true;
    return false;
}

std::string DriverProbe::Consent(const RunUntilFn& runUntil, const std::function<void(Vec2)>& tap) {
    constexpr double Limit = 30;
    runUntil(Limit, [] { return ShownPrivacyWindow() || MenuTakesTouches(); });
    if (PrivacyPolicyWindow* w = ShownPrivacyWindow()) {
        // Agree first: the accept button takes a touch only once the box is ticked.
        Ref<PrivacyPolicyWindow> window(w);
        auto acceptable = [window] {
            PrivacyPolicyWindow* pw = window.Get();
            Button* accept = pw ? pw->acceptButton.Get() : nullptr;
            return accept && accept->IsInteractable() && EventSystem::WouldReceiveTouch(*accept);
        };
        if (!runUntil(2, acceptable)) {
            Ref<SimpleToggle> agree = w->agreementToggle;
            auto touchable = [&] {
                SimpleToggle* t = agree.Get();
                return t && EventSystem::WouldReceiveTouch(*t);
            };
            if (!runUntil(Limit, touchable)) return "the privacy window's agreement box would not receive a touch";
            if (auto at = CentreOf(*agree.Get())) tap(*at);
            if (!runUntil(Limit, acceptable)) return "the privacy window's accept button would not receive a touch";
        }
        if (PrivacyPolicyWindow* pw = window.Get(); pw && pw->acceptButton)
            if (auto at = CentreOf(*pw->acceptButton.Get())) tap(*at);
        if (!runUntil(Limit, [] { return !ShownPrivacyWindow(); })) return "the privacy window stayed after accepting";
    }
    if (!runUntil(Limit, [] { return MenuTakesTouches(); }))
        return "the splash did not give way to a menu that takes touches";
    return {};
}

} // namespace bm
