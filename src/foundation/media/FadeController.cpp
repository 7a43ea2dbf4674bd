#include "foundation/media/FadeController.h"

#include "engine/scene/Time.h"

namespace bm {

void FadeController::Awake() {
    Singleton<FadeController>::Awake();
    if (CanvasGroup* g = Group()) g->SetAlpha(0);
}

void FadeController::Show(Action whenCovered) { Instance().ShowFade(std::move(whenCovered)); }
void FadeController::Hide(Action whenClear) { Instance().HideFade(std::move(whenClear)); }

void FadeController::ShowFade(Action whenCovered) {
    CanvasGroup* g = Group();
    if (!g) {
        // No cover to show: the screen counts as covered at once.
        if (whenCovered) whenCovered();
        return;
    }
    if (fadeOut.IsRunning()) StopRoutine(fadeOut);
    fadeOut = {};
    g->blocksRaycasts = true;
    if (!GetObject().ActiveSelf()) {
        g->SetAlpha(0);
        GetObject().SetActive(true);
    }
    if (fadeIn.IsRunning()) return;
    fadeIn = StartRoutine(FadeIn(std::move(whenCovered)));
}

void FadeController::HideFade(Action whenClear) {
    CanvasGroup* g = Group();
    if (!g) {
        // No cover was ever shown, so the screen counts as clear at once.
        if (whenClear) whenClear();
        return;
    }
    if (!GetObject().ActiveSelf()) return;
    if (fadeIn.IsRunning()) StopRoutine(fadeIn);
    fadeIn = {};
    g->SetAlpha(1);
    g->blocksRaycasts = false;
    if (fadeOut.IsRunning()) return;
    fadeOut = StartRoutine(FadeOut(std::move(whenClear)));
}

Routine FadeController::FadeIn(Action whenCovered) {
    while (Group()->Alpha() < 1) {
        co_await Wait::NextFrame();
        Group()->SetAlpha(Group()->Alpha() + 7 * Time::Delta());
    }
    Group()->SetAlpha(1);
    fadeIn = {};
    if (whenCovered) whenCovered();
}

Routine FadeController::FadeOut(Action whenClear) {
    while (Group()->Alpha() > 0) {
        co_await Wait::NextFrame();
        Group()->SetAlpha(Group()->Alpha() - 7 * Time::Delta());
    }
    Group()->SetAlpha(0);
    fadeOut = {};
    // The cover is off by the time the action runs; switching the object off
    // only stops this routine at its next wait, and there is none.
    GetObject().SetActive(false);
    if (whenClear) whenClear();
}

} // namespace bm
