#pragma once
// The cover that hides scene changes. While shown it swallows every touch.
// A fade steps its alpha by seven times the frame's game time; a call that
// loses out to a running fade never runs its action.
#include "engine/widgets/Canvas.h"
#include "foundation/core/Singleton.h"

namespace bm {

class FadeController : public Singleton<FadeController> {
public:
    Ref<CanvasGroup> canvasGroup;

    static void Show(Action whenCovered = {});
    static void Hide(Action whenClear = {});
    void ShowFade(Action whenCovered = {});
    void HideFade(Action whenClear = {});
    bool isFading() const { return fadeIn.IsRunning() || fadeOut.IsRunning(); }

    void Awake() override;

    static void Describe(Fields<FadeController>& f) { f("canvasGroup", &FadeController::canvasGroup); }

private:
    Routine FadeIn(Action whenCovered);
    Routine FadeOut(Action whenClear);
    CanvasGroup* Group() const { return canvasGroup.Get() ? canvasGroup.Get() : GetObject().Get<CanvasGroup>(); }
    RoutineHandle fadeIn, fadeOut;
};

} // namespace bm
