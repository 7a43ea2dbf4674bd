/*
 * Turns a pixel area into anchor fractions of the screen, checking each frame and applying only
 * when the area has changed.
 */
#include "foundation/kit/SafeArea.h"

#include "engine/scene/Input.h"
#include "engine/scene/Object.h"

namespace bm {

void SafeArea::Start() {
    rectTransform = Ref<RectTransform>(GetObject().Get<RectTransform>());
    Update();
}

void SafeArea::Update() {
    Vec2 screen = Input::ScreenSize();
    // Both sizes are divisors in `Apply`, so an empty screen is skipped and tried again next
    // frame.
    if (screen.x <= 0 || screen.y <= 0) return;
    Rect base = simulateInEditor ? safeAreaSimulation : Rect{0, 0, screen.x, screen.y};
    const Rect& p = globalSafeAreaPadding;
    // Padding is added to origin and size separately: {10, 20, -20, -40} on a 1000 by 2000 screen
    // gives {10, 20, 980, 1960}, so anchors from 0.01 to 0.99 on both axes.
    Rect area{base.x + p.x, base.y + p.y, base.width + p.width, base.height + p.height};
    if (area != lastSafeArea) Apply(area, screen);
}

void SafeArea::Apply(Rect area, Vec2 screen) {
    if (RectTransform* r = rectTransform.Get())
        r->SetAnchors({area.x / screen.x, area.y / screen.y},
                      {(area.x + area.width) / screen.x, (area.y + area.height) / screen.y});
    lastSafeArea = area;
}

} // namespace bm
