#pragma once
// The button of every game screen: after the ordinary click it plays the
// shell's click sound and raises the shell's click event, also when the
// button is not interactable.
#include "engine/widgets/Selectable.h"

namespace bm {

class ButtonEx : public Button {
public:
    void OnPointerClick(PointerEventData& e) override;
    static void Describe(Fields<ButtonEx>& f) { f.Inherit<Button>(); }
};

} // namespace bm
