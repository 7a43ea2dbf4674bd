/*
 * Declares four windows and a loading screen: the references each one names in Describe, the
 * argument it takes when shown, and the little state its calls share. Windows with an argument get
 * it through OnStartShowing, and the text window also declares a string as its result. The
 * redirect window builds its store address in a static method, which the rating window uses as
 * well. The loading screen implements an interface whose Show and Hide return promises that a
 * caller can wait on.
 */
#pragma once
// The rest of the stock windows: text entry, a window that waits on a
// promise, the language selector, the redirect to another package's store
// page, and the loading screen of the framework's scene boot.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "ui/elements/ElementSet.h"
#include "ui/windows/Window.h"

namespace bm {

// A caller that sets just titleKey gets bounds of 3 and 12 and an empty original text.
struct EnterTextArgs {
    std::string titleKey;
    int characherLimit = 12;
    int minCharsAmount = 3;
    std::string originalText;
};

class EnterTextWindow : public WindowWithArgsAndResult<EnterTextArgs, std::string> {
public:
    Ref<InputField> textField;
    Ref<bm::Text> title;
    Ref<Button> confirmButton;
    static void Describe(Fields<EnterTextWindow>& f) {
        f.Inherit<Window>();
        f("textField", &EnterTextWindow::textField)("title", &EnterTextWindow::title);
        f("confirmButton", &EnterTextWindow::confirmButton);
    }
    void Init(WindowsManager& manager) override;
    using WindowWithArgs<EnterTextArgs>::OnStartShowing;
    // Declaring this override would hide the base's other overloads of the same name; the
    // using-declaration above keeps them callable on this class.
    void OnStartShowing(const EnterTextArgs& args) override;
    void OnConfirmClick();
};

class ProcessWindow : public WindowWithArgs<IPromisePtr<>> {
public:
    Ref<Object> errorPanel;
    Ref<RectTransform> progressIcon;
    Ref<Object> processPanel;
    static void Describe(Fields<ProcessWindow>& f) {
        f.Inherit<Window>();
        f("errorPanel", &ProcessWindow::errorPanel)("progressIcon", &ProcessWindow::progressIcon);
        f("processPanel", &ProcessWindow::processPanel);
    }
    using WindowWithArgs<IPromisePtr<>>::OnStartShowing;
    void OnStartShowing(const IPromisePtr<>& promise) override;
    void Update() override;
};

struct LanguageView {
    // It has no initializer, unlike the flag below, so code that builds a view has to set it
    // before it is read.
    SystemLanguage Language;
    Ref<Sprite> Icon;
    bool IsCurrentLanguage = false;
};

class LanguageButton : public ElementFor<LanguageView> {
public:
    Ref<Image> icon;
    Ref<bm::Text> languageName;
    Ref<Object> selectionFrame;
    static void Describe(Fields<LanguageButton>& f) {
        f.Inherit<Element>();
        f("icon", &LanguageButton::icon)("languageName", &LanguageButton::languageName);
        f("selectionFrame", &LanguageButton::selectionFrame);
    }

protected:
    // The element itself does nothing on a click; the window has its own OnLanguageClicked, which
    // takes the clicked element.
    void OnClicked() override {}
    void OnSetUp(const LanguageView& view) override;
};

class LanguageSelectorWindow : public WindowWithArgs<ILocalizationManager*> {
public:
    Ref<ElementSet> languageButtonSet;
    static void Describe(Fields<LanguageSelectorWindow>& f) {
        f.Inherit<Window>();
        f("languageButtonSet", &LanguageSelectorWindow::languageButtonSet);
    }
    using WindowWithArgs<ILocalizationManager*>::OnStartShowing;
    // The argument is a raw pointer, so the window does not own the manager and the caller keeps
    // it alive. The const applies to the pointer, not to the manager behind it.
    void OnStartShowing(ILocalizationManager* const& texts) override;
    void UpdateContnent();

private:
    void OnLanguageClicked(ElementFor<LanguageView>& clicked);
    std::vector<LanguageView> languageViews;
};

class AppRedirectWindow : public Window {
public:
    Ref<Button> openStoreButton;
    /// The store's details page up to the package identifier's query value.
    std::string storePageAddress = "https://play.google.com/store/apps/details?id=";
    static void Describe(Fields<AppRedirectWindow>& f) {
        f.Inherit<Window>();
        f("openStoreButton", &AppRedirectWindow::openStoreButton)("storePageAddress",
                                                                  &AppRedirectWindow::storePageAddress);
    }
    void OnAppInitialized() override;
    void OnOpenStoreClick();
    /// The address opened: the identifier goes in as one percent-encoded query value.
    std::string StoreAddress() const { return StoreAddressFor(storePageAddress, newBundleId); }
    static std::string StoreAddressFor(const std::string& page, const std::string& bundleId);
    const std::string& NewBundleId() const { return newBundleId; }

private:
    // StoreAddress() reads this on each call and caches nothing, so a changed identifier shows up
    // in the next address.
    std::string newBundleId;
};

class LoadingScreen : public Component, public ILoadingScreen {
public:
    Ref<Image> loadingBar;
    Ref<bm::Text> versionText;
    static void Describe(Fields<LoadingScreen>& f) {
        f.Inherit<Component>();
        f("loadingBar", &LoadingScreen::loadingBar)("versionText", &LoadingScreen::versionText);
    }
    IPromisePtr<> Show() override;
    IPromisePtr<> Hide() override;
    // Stores the number and redraws nothing in this call. It is not clamped, so a value outside 0
    // to 1 is kept as given.
    void SetLoadProgress(float progress) override { currentLoadingProgress = progress; }
    void SetVersion(const std::string& version) override;
    void Update() override;

private:
    float currentLoadingProgress = 0;
};

} // namespace bm
