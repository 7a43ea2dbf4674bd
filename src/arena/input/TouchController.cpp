/*
 * Turns pointer drags into avatar headings. SetPlayer has to come first, since drags are ignored
 * without a player, and each drag event is measured from the point OnBeginDrag stored, not from
 * the previous event.
 */
#include "arena/input/TouchController.h"

#include "arena/input/Steering.h"

namespace bm {

void RegisterTouchControllerTarget(Object& avatar, Quat pov) {
    if (TouchController* touch = TouchController::Instance()) touch->SetPlayer(avatar, pov);
}

void RegisterTouchTypes() { TypeRegistry::Get().Add<TouchController>("Arena.TouchController"); }

void TouchController::Start() { dpi = UsableDpi(dpi); }

void TouchController::SetPlayer(Object& avatar, Quat view) {
    player = Ref<Object>(&avatar);
    pov = view;
}

void TouchController::OnBeginDrag(PointerEventData& e) {
    if (!player) return;
    initialPosition = e.position;
}

void TouchController::OnDrag(PointerEventData& e) {
    Object* p = player.Get();
    if (!p) return;
    SteerAvatar(*p, SteerDirection(e.position - initialPosition, dpi, pov));
}

// OnEndDrag releases too, so one gesture may stop the avatar twice.
void TouchController::OnPointerUp(PointerEventData&) { Release(); }

void TouchController::Release() {
    if (Object* p = player.Get()) StopAvatar(*p);
}

} // namespace bm
