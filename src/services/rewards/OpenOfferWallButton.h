#pragma once
// The button that opens an outside offer wall. It shows its loading look while
// no offer is available and its ready look while one is; without an offer-wall
// module, which is always the case in this game, it hides itself as soon as the
// modules are up.
#include "engine/widgets/Selectable.h"
#include "framework/contracts/ServiceModules.h"

namespace bm {

class OpenOfferWallButton : public Component {
public:
    Ref<Object> loadingState;
    Ref<Object> readyState;
    Ref<Button> openOfferButton;

    static void Describe(Fields<OpenOfferWallButton>& f) {
        f("loadingState", &OpenOfferWallButton::loadingState)("readyState", &OpenOfferWallButton::readyState);
        f("openOfferButton", &OpenOfferWallButton::openOfferButton);
    }

    void Start() override;
    /// Opens the wall while an offer is shown as ready.
    void Open();
    void OnDestroy() override { offerWall = nullptr; }

private:
    void Watch(IOfferWall* wall);
    void Apply(bool available);

    IOfferWall* offerWall = nullptr;
};

} // namespace bm
