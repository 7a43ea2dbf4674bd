/*
 * Drives the small widgets of a window: looping scales, spinners, buttons that wait for an answer,
 * toggles, links, reminders and labels fed by modules. Clicks and promise answers come in as
 * callbacks that hold a weak Ref to the component and check it before touching anything. Labels
 * that need a module wait for the app to reach the right state, then read the current value and
 * subscribe to changes. References left unset are, for several components, looked up on the same
 * object at first use and cached.
 */
#include "ui/behaviours/Behaviours.h"

#include "engine/core/Clock.h"
#include "engine/device/Preferences.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "framework/app/App.h"

#include <charconv>

namespace bm {

namespace {
// Only the local Z angle changes. Callers pass speed times frame time, so the turn per second
// doesn't depend on the frame rate.
void Spin(Transform& t, float degrees) {
    Vec3 e = t.LocalEulerAngles();
    e.z += degrees;
    t.SetLocalEulerAngles(e);
}
// A template may leave a slot unset; the null check lets callers switch optional objects without
// testing them first.
void SetActive(const Ref<Object>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

// ---- CustomLoopAnimation ------------------------------------------------------

void CustomLoopAnimation::Pause() {
    // The last Update may have left any scale of the curve, so scale 1 is restored before updates
    // stop. The phase in time is kept, and Resume goes on from there.
    GetTransform().SetLocalScale(Vec3(1));
    SetEnabled(false);
}

void CustomLoopAnimation::Update() {
    GetTransform().SetLocalScale(Vec3(curve.Evaluate(time)));
    // time is a phase from 0 to 1, not seconds: with a duration of 2, a frame of 0.5 s adds 0.25.
    // A duration of zero or less adds 1, which wraps at once and holds the curve at its start
    // instead of dividing by zero.
    time += duration > 0 ? Time::UnscaledDelta() / duration : 1;
    if (time >= 1) time = 0;
}

// ---- AsyncButton --------------------------------------------------------------

Button* AsyncButton::GetButton() {
    if (!button) button = Get<Button>();
    return button.Get();
}

void AsyncButton::Awake() {
    Ref<AsyncButton> self = this;
    if (Button* b = GetButton())
        b->onClick.Subscribe(this, [self] {
            if (auto* a = self.Get()) a->OnClick();
        });
}

void AsyncButton::OnEnable() {
    SetActive(loadingGroup, false);
    SetActive(mainGroup, true);
    if (auto* loop = Get<CustomLoopAnimation>()) loop->Resume();
}

void AsyncButton::ShowLoading(bool on) {
    SetActive(loadingGroup, on);
    SetActive(mainGroup, !on);
    if (auto* loop = Get<CustomLoopAnimation>()) {
        if (on)
            loop->Pause();
        else
            loop->Resume();
    }
}

void AsyncButton::OnClick() {
    if (!promise || loading) return;
    // Set before the action runs, so a click raised from inside the action is already ignored.
    loading = true;
    IPromisePtr<> p;
    try {
        p = promise();
    } catch (...) {
        // An action that throws must not leave the button dead.
        loading = false;
        throw;
    }
    // Comes after the action has returned, so a throw leaves the groups untouched, and before
    // Always is attached, so a promise that answers at once still has its reset applied last.
    ShowLoading(true);
    // A null promise means there is nothing to wait for; the button is ready again at once.
    if (!p) {
        loading = false;
        ShowLoading(false);
        return;
    }
    Ref<AsyncButton> self = this;
    p->Always([self] {
        if (auto* a = self.Get()) {
            a->loading = false;
            a->ShowLoading(false);
        }
    });
}

// ---- SimpleToggle -------------------------------------------------------------

void SimpleToggle::UpdateStates() {
    SetActive(enabledStateObject, isOn);
    SetActive(disabledStateObject, !isOn);
}

void SimpleToggle::Toggle() {
    isOn = !isOn;
    // Listeners run before the state objects change. If one calls SetValue(false) while the toggle
    // goes on, UpdateStates below reads isOn afresh and shows the off state.
    onValueChanged.Raise(isOn);
    UpdateStates();
}

void SimpleToggle::SetValue(bool on) {
    isOn = on;
    UpdateStates();
}

// ---- HyperLink ----------------------------------------------------------------

bm::Text* HyperLink::GetText() {
    if (!text) text = Get<bm::Text>();
    return text.Get();
}

void HyperLink::OnPointerClick(PointerEventData&) {
    bm::Text* t = GetText();
    if (!t) return;
    std::string id = t->LinkAt(Input::PointerPosition());
    if (id.empty()) return;
    // Raised whether or not the link is then opened, so with openLinkOnClick off a listener can
    // handle the id itself.
    onLinkClicked.Raise(id);
    // The opener takes the address as one argument and refuses other schemes.
    if (openLinkOnClick) UrlOpener::Open(id);
}

// ---- DownloadabeRawImage ------------------------------------------------------

RawImage* DownloadabeRawImage::GetImage() {
    if (!image) image = Get<RawImage>();
    return image.Get();
}

void DownloadabeRawImage::SetTexture(const bm::Texture* texture) {
    if (RawImage* i = GetImage()) i->texture = texture;
}

void DownloadabeRawImage::ShowFallback() {
    held.reset();
    if (RawImage* i = GetImage()) {
        i->SetEnabled(true);
        i->texture = fallbackTexture;
    }
    SetActive(loadingIcon, false);
}

void DownloadabeRawImage::SetUp(IPromisePtr<TexturePtr> texture) {
    // Each call takes a new number, a null promise included. If A is set up as 1 and B as 2, a
    // late answer from A finds generation at 2 and is dropped, whether it succeeded or failed.
    uint64_t mine = ++generation;
    if (!texture) {
        ShowFallback();
        return;
    }
    // The waiting look is set before the handlers are attached; otherwise a promise that answers
    // at once would have its result hidden again.
    SetActive(loadingIcon, true);
    if (RawImage* i = GetImage()) i->SetEnabled(false);
    Ref<DownloadabeRawImage> self = this;
    texture->Done([self, mine](const TexturePtr& t) {
        auto* d = self.Get();
        if (!d || d->generation != mine) return; // a newer SetUp owns the image
        if (!t) {
            d->ShowFallback();
            return;
        }
        d->held = t;
        if (RawImage* i = d->GetImage()) {
            i->SetEnabled(true);
            i->texture = t.get();
        }
        SetActive(d->loadingIcon, false);
    });
    texture->Catch([self, mine](const Exception&) {
        auto* d = self.Get();
        if (d && d->generation == mine) d->ShowFallback();
    });
}

void DownloadabeRawImage::Update() {
    // 360 degrees per second is one turn a second: a frame of 0.25 s turns the icon by 90.
    if (loadingIcon && loadingIcon->ActiveInHierarchy()) Spin(loadingIcon->GetTransform(), 360 * Time::UnscaledDelta());
}

// ---- ClickReminder ------------------------------------------------------------

void ClickReminder::Start() {
    Ref<ClickReminder> self = this;
    if (button)
        button->onClick.Subscribe(this, [self] {
            if (auto* r = self.Get()) r->OnClick();
        });
    // The key is built from the object's name, so reminders on objects of the same name share one
    // click time.
    std::string stored = Preferences::Shared().GetString(Key());
    int64_t ticks = 0;
    // The whole string must be a number: "12x" stops early and counts as unparsed, as does a
    // missing value, and then the reminder shows.
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), ticks);
    bool parsed = ec == std::errc() && end == stored.data() + stored.size() && !stored.empty();
    // 24 hours become 86400 seconds, then ticks. Widening to int64_t before multiplying keeps the
    // product out of int range limits. At exactly the limit the icon is still hidden.
    bool show = !parsed || WallClock::UtcTicks() - ticks > int64_t(durationHours) * 3600 * WallClock::TicksPerSecond;
    SetActive(reminderIcon, show);
}

void ClickReminder::OnClick() {
    SetActive(reminderIcon, false);
    // UTC ticks as decimal text: it reads back the same whatever the culture.
    Preferences::Shared().SetString(Key(), std::to_string(WallClock::UtcTicks()));
    Preferences::Shared().Flush();
}

// ---- LocalizedText ------------------------------------------------------------

namespace ui {

void LocalizedText::Translate() {
    if (!text) text = Get<bm::Text>();
    IApp* app = App<>::Core();
    // The lookup is repeated until it succeeds, since Translate may run before Start has stored
    // the manager. Without one, the raw key is shown.
    if (!texts && app) texts = app->GetModule<ILocalizationManager>();
    if (text) text->SetText(texts ? texts->GetText(key) : key);
}

void LocalizedText::Start() {
    Ref<LocalizedText> self = this;
    App<>::WaitForState(AppState::CoreModulesInitialized, [self] {
        auto* l = self.Get();
        if (!l) return;
        IApp* app = App<>::Core();
        l->texts = app ? app->GetModule<ILocalizationManager>() : nullptr;
        if (l->texts)
            l->token = l->texts->OnLanguageChanged().Subscribe(l, [self] {
                if (auto* x = self.Get()) x->Translate();
            });
    });
}

void LocalizedText::OnEnable() {
    Ref<LocalizedText> self = this;
    App<>::WaitForState(AppState::CoreModulesInitialized, [self] {
        // The label may have been hidden during the wait; it is then skipped, and the next
        // OnEnable translates it.
        if (auto* l = self.Get(); l && l->IsActiveAndEnabled()) l->Translate();
    });
}

// Both subscriptions are tied to their component and fall silent with it; the
// module behind them may be gone first when the program ends.
void LocalizedText::OnDestroy() { texts = nullptr; }

} // namespace ui

// ---- WalletView ---------------------------------------------------------------

void WalletView::Awake() {
    Ref<WalletView> self = this;
    App<>::InitPromise()->Done(std::function<void()>([self] {
        auto* v = self.Get();
        IApp* app = App<>::Core();
        if (!v || !app) return;
        v->wallet = app->GetModule<IWalletManager>();
        if (!v->wallet) return;
        auto show = [self](const int32_t& credits) {
            if (auto* x = self.Get(); x && x->amountText) x->amountText->SetText(std::to_string(credits));
        };
        // The current balance is written once by hand, then the same function follows later
        // changes.
        show(v->wallet->Credits().Value());
        v->token = v->wallet->Credits().OnValueChanged().Subscribe(v, show);
    }));
}

void WalletView::OnDestroy() { wallet = nullptr; }

// ---- Rotator ------------------------------------------------------------------

void Rotator::Update() { Spin(GetTransform(), speed * Time::UnscaledDelta()); }

} // namespace bm
