#pragma once
// Small components that window templates put on buttons, texts and images.
// Their animations run on real frame time, so they go on while the game is
// paused. Every callback they hand out holds them weakly: an answer that
// arrives after the component is gone falls silent.
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "ui/util/AnimationCurve.h"

namespace bm {

/// Scales its object by a curve in an endless loop.
class CustomLoopAnimation : public Component {
public:
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
    float time = 0;
    static void Describe(Fields<CustomLoopAnimation>& f) {
        f.Inherit<Component>();
        f("curve", &CustomLoopAnimation::curve)("duration", &CustomLoopAnimation::duration);
    }
    void Pause();
    void Resume() { SetEnabled(true); }
    void Update() override;
};

/// A button that runs a promise-returning action and ignores clicks until the
/// promise settles, showing its loading group meanwhile.
class AsyncButton : public Component {
public:
    Ref<Object> loadingGroup;
    Ref<Object> mainGroup;
    Ref<Button> button;
    static void Describe(Fields<AsyncButton>& f) {
        f.Inherit<Component>();
        f("loadingGroup", &AsyncButton::loadingGroup)("mainGroup", &AsyncButton::mainGroup)("button",
                                                                                            &AsyncButton::button);
    }
    void Init(std::function<IPromisePtr<>()> action) { promise = std::move(action); }
    Button* GetButton();
    bool Loading() const { return loading; }
    void OnClick();

    void Awake() override;
    void OnEnable() override;

private:
    void ShowLoading(bool on);
    std::function<IPromisePtr<>()> promise;
    bool loading = false;
};

/// An on/off element with two state objects and a change event.
class SimpleToggle : public Component, public PointerClickHandler {
public:
    bool isOn = false;
    Event<bool> onValueChanged;
    Ref<Object> enabledStateObject;
    Ref<Object> disabledStateObject;
    static void Describe(Fields<SimpleToggle>& f) {
        f.Inherit<Component>();
        f("isOn", &SimpleToggle::isOn)("enabledStateObject", &SimpleToggle::enabledStateObject);
        f("disabledStateObject", &SimpleToggle::disabledStateObject);
        f.Op("Toggle", &SimpleToggle::Toggle);
    }
    bool IsOn() const { return isOn; }
    Event<bool>& OnValueChanged() { return onValueChanged; }
    /// Flips, raises the change with the new state, then updates the state objects.
    void Toggle();
    /// Stores the state without raising anything.
    void SetValue(bool on);
    void OnPointerClick(PointerEventData&) override { Toggle(); }
    void Awake() override { UpdateStates(); }

private:
    void UpdateStates();
};

/// Opens the link under the pointer inside a rich text.
class HyperLink : public Component, public PointerClickHandler {
public:
    bool openLinkOnClick = true;
    Event<const std::string&> onLinkClicked;
    Ref<bm::Text> text;
    static void Describe(Fields<HyperLink>& f) {
        f.Inherit<Component>();
        f("openLinkOnClick", &HyperLink::openLinkOnClick)("text", &HyperLink::text);
    }
    Event<const std::string&>& OnLinkClicked() { return onLinkClicked; }
    bm::Text* GetText();
    void OnPointerClick(PointerEventData&) override;
};

/// An image filled from a texture promise, with a spinner while it waits and
/// a fallback texture when there is nothing, or nothing came.
class DownloadabeRawImage : public Component {
public:
    Ref<Object> loadingIcon;
    Ref<bm::Texture> fallbackTexture;
    Ref<RawImage> image;
    static void Describe(Fields<DownloadabeRawImage>& f) {
        f.Inherit<Component>();
        f("loadingIcon", &DownloadabeRawImage::loadingIcon)("fallbackTexture", &DownloadabeRawImage::fallbackTexture);
        f("image", &DownloadabeRawImage::image);
    }
    /// Only the latest call's promise may fill the image.
    void SetUp(IPromisePtr<TexturePtr> texture);
    void SetTexture(const bm::Texture* texture);
    RawImage* GetImage();
    void Update() override;

private:
    void ShowFallback();
    uint64_t generation = 0;
    TexturePtr held; // keeps a delivered texture alive while shown
};

/// A reminder icon on a button: shown unless the button was clicked within
/// the last `durationHours` hours. The click time is kept in the preferences.
class ClickReminder : public Component {
public:
    Ref<Button> button;
    int durationHours = 24;
    Ref<Object> reminderIcon;
    static void Describe(Fields<ClickReminder>& f) {
        f.Inherit<Component>();
        f("button", &ClickReminder::button)("durationHours", &ClickReminder::durationHours);
        f("reminderIcon", &ClickReminder::reminderIcon);
    }
    std::string Key() const { return GetObject().name + "_reminder"; }
    void Start() override;
    void OnClick();
};

namespace ui {
/// A label that shows the translation of its key and follows language changes.
class LocalizedText : public Component {
public:
    std::string key;
    Ref<bm::Text> text;
    static void Describe(Fields<LocalizedText>& f) {
        f.Inherit<Component>();
        f("key", &LocalizedText::key)("text", &LocalizedText::text);
    }
    void Translate();
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    ILocalizationManager* texts = nullptr;
    EventToken token;
};
} // namespace ui

/// Shows the reward-currency balance and follows it.
class WalletView : public Component {
public:
    Ref<bm::Text> amountText;
    static void Describe(Fields<WalletView>& f) {
        f.Inherit<Component>();
        f("amountText", &WalletView::amountText);
    }
    void Awake() override;
    void OnDestroy() override;

private:
    IWalletManager* wallet = nullptr;
    EventToken token;
};

/// Turns its object about its forward axis at a constant speed.
class Rotator : public Component {
public:
    float speed = 360;
    static void Describe(Fields<Rotator>& f) {
        f.Inherit<Component>();
        f("speed", &Rotator::speed);
    }
    void Update() override;
};

} // namespace bm
