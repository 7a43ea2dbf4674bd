#pragma once
// Two small pieces of the settings and consent screens: an on/off switch that
// shows one of two knobs and tells its listeners when it flips, and a rich
// text whose links open in the browser when tapped.
#include "engine/scene/Component.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"

namespace bm {

class ToggleSetting : public Component {
public:
    bool isOn = false;
    Ref<Image> knobOn, knobOff;
    Event<bool> onToggleChanged;

    bool IsOn() const { return isOn; }
    void SetState(bool state, bool raise);
    void OnClick() { SetState(!isOn, true); }

    static void Describe(Fields<ToggleSetting>& f) {
        f.Inherit<Component>();
        f("isOn", &ToggleSetting::isOn)("knobOn", &ToggleSetting::knobOn)("knobOff", &ToggleSetting::knobOff);
        f.Op("OnClick", &ToggleSetting::OnClick);
    }
};

class RichTextLink : public Component, public PointerClickHandler {
public:
    Ref<Text> text;

    void Awake() override;
    void OnPointerClick(PointerEventData& data) override;

    static void Describe(Fields<RichTextLink>& f) { f.Inherit<Component>(); }
};

} // namespace bm
