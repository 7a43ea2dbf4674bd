/*
 * Starts separate tweens for a panel's scale and its group's alpha and returns at once, so the
 * caller does not wait for the motion. `Stage` sets the hidden state that `PopIn` grows from.
 */
#include "foundation/kit/PopIn.h"

#include "engine/tween/Tween.h"

namespace bm::hud {

namespace {
// Reads and writes through a reference, so a group that goes away during the fade is no longer
// touched.
Tween& Fade(CanvasGroup& g, float to, float seconds) {
    Ref<CanvasGroup> ref(&g);
    return Tweens::To<float>([ref] { return ref ? ref->alpha : 0.f; },
                             [ref](const float& v) {
                                 if (ref) ref->alpha = v;
                             },
                             to, seconds)
        .SetTarget(&g);
}
} // namespace

void Stage(Object* panel, CanvasGroup* group) {
    if (panel) panel->GetTransform().SetLocalScale(Vec3(0));
    if (group) group->alpha = 0;
}

// The panel is switched on immediately, even with a delay; only the zero scale and alpha from
// `Stage` keep it out of sight until then.
void PopIn(Object* panel, CanvasGroup* group, float delay) {
    if (panel) {
        panel->SetActive(true);
        Tweens::Scale(*panel, 1.f, 0.3f).SetEase(Ease::OutBack).SetDelay(delay);
    }
    if (group) Fade(*group, 1, 0.1f).SetDelay(delay);
}

// Switching off waits for the scale tween, at `delay` plus 0.3 s, well after the fade has ended.
// Without a panel, `deactivate` has no effect.
void PopOut(Object* panel, CanvasGroup* group, float delay, bool deactivate) {
    if (panel) {
        Ref<Object> ref(panel);
        auto& t = Tweens::Scale(*panel, 0.f, 0.3f).SetEase(Ease::InBack).SetDelay(delay);
        if (deactivate)
            t.OnComplete([ref] {
                if (ref) ref->SetActive(false);
            });
    }
    if (group) Fade(*group, 0, 0.1f).SetDelay(delay);
}

void Pulse(Object* text) {
    if (!text) return;
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(text);
    s.Append(Tweens::Scale(*text, Vec3(1.2f, 0.8f, 1), 0.05f));
    s.Append(Tweens::Scale(*text, Vec3(0.8f, 1.2f, 1), 0.05f));
    s.Append(Tweens::Scale(*text, Vec3(1), 0.05f));
}

} // namespace bm::hud
