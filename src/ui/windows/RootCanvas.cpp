/*
 * Builds the full-size containers that windows are parented to, fits the safe-area rectangle to
 * the screen, and handles top-bar visibility and click-to-close covers. Containers are made on
 * first request under whatever GetRectTransform returns then, so a safe-area rectangle assigned
 * later does not move them.
 */
#include "ui/windows/RootCanvas.h"

#include "engine/scene/Input.h"
#include "framework/app/App.h"

#include <cmath>

namespace bm {

Ref<Canvas> RootCanvas::GetCanvas() const { return Get<Canvas>(); }

RectTransform& RootCanvas::GetRectTransform() {
    if (safeAreaRect) return *safeAreaRect;
    RectTransform* r = Get<RectTransform>();
    return r ? *r : *GetObject().Add<RectTransform>();
}

RootCanvas::Container RootCanvas::MakeContainer(const std::string& name) {
    Object& o = Object::Create(name, &GetRectTransform().GetObject());
    auto* rect = o.Add<RectTransform>();
    // As large as the canvas, so that stretched windows keep their size inside it.
    rect->anchorMin = Vec2(0);
    rect->anchorMax = Vec2(1);
    rect->sizeDelta = Vec2(0);
    auto* group = o.Add<CanvasGroup>();
    o.GetTransform().SetLocalScale(Vec3(1));
    o.GetTransform().SetLocalPosition(Vec3(0));
    rect->Apply();
    return {rect, group};
}

RootCanvas::Container& RootCanvas::ShowContainer() {
    if (!showContainer) showContainer = MakeContainer("showContainer");
    return showContainer;
}

RootCanvas::Container& RootCanvas::HideContainer() {
    if (!hideContainer) hideContainer = MakeContainer("hideContainer");
    return hideContainer;
}

void RootCanvas::ApplySafeArea() {
    if (!safeAreaRect) return;
    Vec2 screen = Input::ScreenSize();
    // Without an override the area is the whole screen. On a 1000×2000 screen, an area of {0, 100,
    // 1000, 1800} gives anchors (0, 0.05) to (1, 0.95).
    Rect area = safeAreaOverride ? *safeAreaOverride : Rect{0, 0, screen.x, screen.y};
    // One NaN or infinite value leaves the previous anchors in place.
    for (float v : {area.x, area.y, area.width, area.height})
        if (!std::isfinite(v)) return;
    float w = screen.x, h = screen.y;
    if (w <= 0 || h <= 0) return;
    safeAreaRect->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

void TopBar::Init() {
    canvas = Get<Canvas>();
    rect = Get<RectTransform>();
    // The callback may run after this bar is gone, so it holds a Ref and checks it instead of
    // capturing this.
    Ref<TopBar> self = this;
    App<>::InitPromise()->Done(std::function<void()>([self] {
        if (TopBar* t = self.Get()) t->OnInit();
    }));
}

void TopBar::SetShown(bool value) {
    shown = value;
    if (value)
        Show();
    else
        Hide();
}

void TopBar::Show() {
    if (canvas) canvas->SetEnabled(true);
}

void TopBar::Hide() {
    if (canvas) canvas->SetEnabled(false);
}

void WindowCover::OnPointerClick(PointerEventData&) {
    // The search starts at the cover's own object and stops at the nearest live window, so
    // enclosing windows stay open.
    for (Object* o = &GetObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* w = dynamic_cast<IWindow*>(c.get()); w && !c->IsDestroyed()) {
                w->Hide();
                return;
            }
}

} // namespace bm
