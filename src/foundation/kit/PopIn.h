#pragma once
// The pop-in and pop-out that panels, badges and head-up texts share: a
// panel grows in from nothing as its canvas group fades up, and shrinks away
// as it fades out. Either part may be absent; the other still runs.
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"

namespace bm::hud {

/// Scale 0 and alpha 0: out of sight until popped in.
void Stage(Object* panel, CanvasGroup* group);
/// Scale to 1 in 0.3 s (back-out) while the group fades to 1 in 0.1 s, after a delay.
void PopIn(Object* panel, CanvasGroup* group, float delay = 0);
/// Scale to 0 in 0.3 s (back-in) and fade to 0 in 0.1 s, after a delay.
void PopOut(Object* panel, CanvasGroup* group, float delay = 0, bool deactivate = false);
/// The countdown texts' beat: squash, stretch, back to 1, 0.05 s each.
void Pulse(Object* text);

} // namespace bm::hud
