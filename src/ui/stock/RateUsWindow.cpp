/*
 * Binds each star and the not-now button to one action, all of which end by hiding the window.
 */
#include "ui/stock/RateUsWindow.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/UrlOpener.h"
#include "ui/stock/MoreWindows.h"

namespace bm {

void RateUsWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    Ref<RateUsWindow> self = this;
    // Empty references are skipped. The handler holds a Ref to the window and looks it up on each
    // click, so a click after the window is gone does nothing.
    auto bind = [&](const Ref<Button>& button, void (RateUsWindow::*action)()) {
        if (Button* b = button.Get())
            b->onClick.Subscribe(this, [self, action] {
                if (RateUsWindow* w = self.Get()) (w->*action)();
            });
    };
    for (const auto& star : nonRatingStars) bind(star, &RateUsWindow::Thank);
    for (const auto& star : ratingStars) bind(star, &RateUsWindow::RateInStore);
    bind(notDecidedButton, &RateUsWindow::Hide);
}

void RateUsWindow::Thank() {
    OnGameRated.Raise();
    Hide();
}

void RateUsWindow::RateInStore() {
    OnGameRated.Raise();
    // Off Android the rating still counts and the window still closes; just the store page is left
    // out.
    if (DeviceInfo::Platform() == RuntimePlatform::Android)
        UrlOpener::Open(AppRedirectWindow::StoreAddressFor(storePageAddress, DeviceInfo::ApplicationId()));
    else
        Log::Error("Platform not supported");
    Hide();
}

} // namespace bm
