/*
 * Keeps the loading and ready looks in step with the offer wall's availability and opens the wall
 * on a click. Start waits for the modules, Watch subscribes and applies the value at hand, and
 * Open checks the state again before it shows the wall.
 */
#include "services/rewards/OpenOfferWallButton.h"

#include "framework/app/App.h"

namespace bm {

void OpenOfferWallButton::Start() {
    if (Button* b = openOfferButton.Get()) b->onClick.Subscribe(this, [this] { Open(); });
    // The wait can outlast the button, so the callback holds a Ref and stops when it yields null.
    Ref<OpenOfferWallButton> self = this;
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        OpenOfferWallButton* button = self.Get();
        if (!button) return;
        IApp* app = App<>::Core();
        button->Watch(app ? app->GetModule<IOfferWall>() : nullptr);
    });
}

void OpenOfferWallButton::Watch(IOfferWall* wall) {
    offerWall = wall;
    if (!wall) {
        GetObject().SetActive(false);
        return;
    }
    // Tied to the button: the module's event outlives it.
    wall->IsOfferAvailable().OnValueChanged().Subscribe(this, [this](const bool& available) { Apply(available); });
    Apply(wall->IsOfferAvailable().Value());
}

void OpenOfferWallButton::Apply(bool available) {
    if (Object* o = loadingState.Get()) o->SetActive(!available);
    if (Object* o = readyState.Get()) o->SetActive(available);
}

void OpenOfferWallButton::Open() {
    Object* ready = readyState.Get();
    if (offerWall && ready && ready->ActiveSelf() && offerWall->IsOfferAvailable().Value()) offerWall->Show();
}

} // namespace bm
