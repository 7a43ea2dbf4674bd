#pragma once
// Asks the player for a rating: a row of stars and a not-now button. Every
// star counts as rated; the lower ones only thank, the higher ones also open
// the application's store page.
#include "engine/widgets/Selectable.h"
#include "ui/windows/Window.h"

#include <vector>

namespace bm {

class RateUsWindow : public Window {
public:
    /// Stars that thank without opening the store.
    std::vector<Ref<Button>> nonRatingStars;
    /// Stars that thank and open the store page.
    std::vector<Ref<Button>> ratingStars;
    /// Closes the window without rating.
    Ref<Button> notDecidedButton;
    /// Raised when any star is pressed.
    Event<> OnGameRated;
    /// The store's details page up to the application identifier's query value.
    std::string storePageAddress = "https://play.google.com/store/apps/details?id=";

    static void Describe(Fields<RateUsWindow>& f) {
        f.Inherit<Window>();
        f("nonRatingStars", &RateUsWindow::nonRatingStars)("ratingStars", &RateUsWindow::ratingStars);
        f("notDecidedButton", &RateUsWindow::notDecidedButton)("storePageAddress", &RateUsWindow::storePageAddress);
    }

    void Init(WindowsManager& manager) override;
    /// A low star: counts as rated, opens nothing.
    void Thank();
    /// A high star: counts as rated and opens the store page.
    void RateInStore();
};

} // namespace bm
