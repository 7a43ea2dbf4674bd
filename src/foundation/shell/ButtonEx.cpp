/*
 * Passes a click on to the shell once the base button has handled it; without a shell only the
 * ordinary click remains.
 */
#include "foundation/shell/ButtonEx.h"

#include "foundation/shell/MobileController.h"

namespace bm {

void ButtonEx::OnPointerClick(PointerEventData& e) {
    Button::OnPointerClick(e);
    if (MobileController* shell = MobileController::Shell()) {
        shell->PlayClickSound();
        shell->onButtonExClicked.Raise(&GetObject());
    }
}

} // namespace bm
