/*
 * Implements several independent stock windows and the loading screen. Most follow one pattern:
 * the window is filled from its arguments when it starts showing, and button or promise callbacks
 * then act on it through a Ref, doing nothing if the window is gone by then.
 */
#include "ui/stock/MoreWindows.h"

#include "engine/core/Encoding.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

#include <algorithm>

namespace bm {

// ---- EnterTextWindow ----------------------------------------------------------

void EnterTextWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    Ref<EnterTextWindow> self = this;
    if (confirmButton)
        confirmButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnConfirmClick();
        });
}

void EnterTextWindow::OnStartShowing(const EnterTextArgs& args) {
    if (title) title->SetText(LocalizedText(args.titleKey));
    if (textField) {
        textField->SetText(args.originalText);
        textField->characterLimit = args.characherLimit;
    }
}

void EnterTextWindow::OnConfirmClick() {
    std::string entered = textField ? textField->text : std::string();
    // The length is in UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two. Text that is too short leaves the window open and unanswered, so the player
    // can go on editing.
    if (static_cast<int>(Utf16Length(entered)) < Arguments().minCharsAmount) {
        if (WindowsManager* m = Manager()) m->Show<PopUpMessage>(std::string("#too_short"));
        return;
    }
    Resolve(entered);
    Hide();
}

// ---- ProcessWindow ------------------------------------------------------------

void ProcessWindow::OnStartShowing(const IPromisePtr<>& promise) {
    // Every part is set again on each show, because an earlier failure leaves the error panel on
    // and the other panels off.
    if (errorPanel) errorPanel->SetActive(false);
    // The window cannot be closed with its button while the process runs; only a failure brings
    // the button back.
    SetCloseButtonActive(false);
    if (progressIcon) progressIcon->GetObject().SetActive(true);
    if (processPanel) processPanel->SetActive(true);
    if (!promise) return;
    Ref<ProcessWindow> self = this;
    promise->Done([self] {
        if (auto* w = self.Get()) w->Hide();
    });
    // Success hides the window, but a failure keeps it open with the error in place of the
    // progress.
    promise->Catch([self](const Exception&) {
        auto* w = self.Get();
        if (!w) return;
        if (w->progressIcon) w->progressIcon->GetObject().SetActive(false);
        if (w->errorPanel) w->errorPanel->SetActive(true);
        w->SetCloseButtonActive(true);
        if (w->processPanel) w->processPanel->SetActive(false);
    });
}

void ProcessWindow::Update() {
    if (!progressIcon) return;
    Transform& t = progressIcon->GetTransform();
    Vec3 e = t.LocalEulerAngles();
    // One full turn a second, or 6 degrees in a frame of 1/60 s. Unscaled time keeps the icon
    // turning while game time is stopped.
    e.z += 360 * Time::UnscaledDelta();
    t.SetLocalEulerAngles(e);
}

// ---- LanguageSelectorWindow ---------------------------------------------------

void LanguageButton::OnSetUp(const LanguageView& view) {
    if (icon) {
        icon->sprite = view.Icon;
        // No picture for this language: no blank square either.
        icon->GetObject().SetActive(static_cast<bool>(view.Icon));
    }
    if (languageName) languageName->SetText(view.Language);
    if (selectionFrame) selectionFrame->SetActive(view.IsCurrentLanguage);
}

void LanguageSelectorWindow::OnStartShowing(ILocalizationManager* const&) { UpdateContnent(); }

// Rebuilds the whole list both on showing and after a choice. The set reuses its buttons and keeps
// a single copy of the click handler, so repeated calls do not multiply clicks.
void LanguageSelectorWindow::UpdateContnent() {
    ILocalizationManager* texts = Arguments();
    languageViews.clear();
    if (!texts || !languageButtonSet) return;
    SystemLanguage current = texts->CurrentLanguage();
    for (const SystemLanguage& l : texts->GetAvailableLanguages())
        languageViews.push_back({l, texts->GetLanguageIcon(l), l == current});
    languageButtonSet->SetUp<LanguageButton>(languageViews, *this, &LanguageSelectorWindow::OnLanguageClicked);
}

void LanguageSelectorWindow::OnLanguageClicked(ElementFor<LanguageView>& clicked) {
    if (!Arguments()) return;
    Arguments()->SetLanguage(clicked.Value().Language);
    // The current language has changed, so the views are built again to move the selection frame.
    UpdateContnent();
}

// ---- AppRedirectWindow --------------------------------------------------------

void AppRedirectWindow::OnAppInitialized() {
    IApp* app = bm::App<>::Core();
    auto* auth = app ? app->GetModule<ICloudAuthentication>() : nullptr;
    // Without the sign-in module there is no redirection to wait for, so nothing is subscribed.
    if (!auth) return;
    Ref<AppRedirectWindow> self = this;
    if (openStoreButton)
        openStoreButton->onClick.Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnOpenStoreClick();
        });
    auth->OnAppRedirectionReceived().Subscribe(this, [self](const std::string& bundle) {
        if (auto* w = self.Get()) {
            // Stored before Show, so the window does not appear with the bundle of an earlier
            // redirection.
            w->newBundleId = bundle;
            w->Show();
        }
    });
}

// Keeps letters, digits and . _ - ~ and writes every other byte as % and two hex digits: "a&b"
// becomes "a%26b", as & is 0x26. The page is used as it is and must already end where the value
// begins.
std::string AppRedirectWindow::StoreAddressFor(const std::string& page, const std::string& bundleId) {
    // The identifier came from the back end: it goes in as one query value.
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    // Read as unsigned: a negative char would be invalid for isalnum and would index outside the
    // hex table.
    for (unsigned char c : bundleId) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return page + encoded;
}

void AppRedirectWindow::OnOpenStoreClick() { UrlOpener::Open(StoreAddress()); }

// ---- LoadingScreen ------------------------------------------------------------

IPromisePtr<> LoadingScreen::Show() {
    // Only the visible fill is reset; Update then eases it from 0 toward the current progress.
    if (loadingBar) loadingBar->SetFillAmount(0);
    GetObject().SetActive(true);
    // There is no animation to wait for, so the promise is already resolved.
    return Promise<>::Resolved();
}

IPromisePtr<> LoadingScreen::Hide() {
    GetObject().SetActive(false);
    return Promise<>::Resolved();
}

void LoadingScreen::SetVersion(const std::string& version) {
    if (versionText) versionText->SetText(version);
}

void LoadingScreen::Update() {
    if (!loadingBar) return;
    // The share of the remaining distance covered this frame: 0.02 s gives 0.1, so a bar at 0
    // heading for 0.5 moves to 0.05. The cap makes frames of 0.2 s or longer land on the target
    // instead of passing it.
    float k = std::min(1.f, 5 * Time::Delta());
    float fill = loadingBar->FillAmount();
    loadingBar->SetFillAmount(fill + (currentLoadingProgress - fill) * k);
}

} // namespace bm
