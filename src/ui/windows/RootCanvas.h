#pragma once
// The root canvases that windows live on, each with a show and a hide
// container that the window animation scales and fades as one; the shared
// top bar; and the backdrop surface that closes the window it sits in.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "framework/contracts/ServiceInterfaces.h"
#include "ui/windows/Window.h"

namespace bm {

class RootCanvas : public Component, public IRootCanvas {
public:
    /// An object scaled and faded by one direction of the window animation.
    struct Container {
        Ref<RectTransform> rectTransform;
        Ref<CanvasGroup> canvasGroup;
        explicit operator bool() const { return static_cast<bool>(rectTransform); }
    };

    CanvasType type = CanvasType::Window;
    Ref<RectTransform> safeAreaRect;

    static void Describe(Fields<RootCanvas>& f) {
        f.Inherit<Component>();
        f("canvasType", &RootCanvas::type)("safeAreaRect", &RootCanvas::safeAreaRect);
    }

    CanvasType Type() const { return type; }
    Ref<Canvas> GetCanvas() const override;
    /// Where windows and containers are placed: the safe-area rectangle when set.
    RectTransform& GetRectTransform();
    Container& ShowContainer();
    Container& HideContainer();
    /// Fits the safe-area rectangle to the screen's safe area.
    void ApplySafeArea();
    /// The screen's safe area in pixels (x, y from the bottom left, width, height);
    /// the whole screen unless a test or a device says otherwise.
    static inline std::optional<Rect> safeAreaOverride;

    void OnEnable() override { ApplySafeArea(); }

private:
    Container MakeContainer(const std::string& name);
    Container showContainer;
    Container hideContainer;
};

class TopBar : public Component, public ITopBar {
public:
    static void Describe(Fields<TopBar>& f) { f.Inherit<Component>(); }
    void Init() override;
    bool IsShown() const override { return shown; }
    void SetShown(bool value) override;
    Ref<RectTransform> GetRectTransform() const override { return rect; }

protected:
    virtual void Show();
    virtual void Hide();
    /// Once the application has started its modules.
    virtual void OnInit() {}

private:
    Ref<Canvas> canvas;
    Ref<RectTransform> rect;
    bool shown = false;
};

/// A click here hides the nearest window on this object or above it.
class WindowCover : public Component, public PointerClickHandler {
public:
    static void Describe(Fields<WindowCover>& f) { f.Inherit<Component>(); }
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace bm
