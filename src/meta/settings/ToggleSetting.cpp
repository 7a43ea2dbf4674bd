/*
 * Keeps a two-knob switch in step with its flag and opens the link under a tap.
 */
#include "meta/settings/ToggleSetting.h"

#include "engine/device/UrlOpener.h"
#include "engine/scene/Input.h"
#include "engine/scene/Object.h"

namespace bm {

void ToggleSetting::SetState(bool state, bool raise) {
    isOn = state;
    if (Image* on = knobOn.Get()) on->GetObject().SetActive(isOn);
    bool onShown = knobOn && knobOn->GetObject().ActiveSelf();
    if (Image* off = knobOff.Get()) off->GetObject().SetActive(!onShown);
    // Raised last, so listeners find the flag and knobs already updated.
    if (raise) onToggleChanged.Raise(state);
}

void RichTextLink::Awake() {
    if (!text) text = Ref<Text>(GetObject().Get<Text>());
}

void RichTextLink::OnPointerClick(PointerEventData&) {
    Text* t = text.Get();
    if (!t) return;
    std::string id = t->LinkAt(Input::PointerPosition());
    // A tap beside the links yields an empty id and opens nothing.
    if (!id.empty()) UrlOpener::Open(id);
}

} // namespace bm
