#pragma once
// Fits its own rectangle to the usable part of the screen: the whole screen,
// or an authored stand-in area, grown or shrunk by a padding shared by every
// fitter. The device's own cut-outs are not consulted.
#include "engine/scene/Component.h"
#include "engine/widgets/RectTransform.h"

namespace bm {

class SafeArea : public Component {
public:
    static inline Rect globalSafeAreaPadding{};
    Ref<RectTransform> rectTransform;
    Rect lastSafeArea{};
    bool simulateInEditor = false;
    Rect safeAreaSimulation{};

    void Start() override;
    void Update() override;

    static void Describe(Fields<SafeArea>& f) {
        f.Inherit<Component>();
        f("simulateInEditor", &SafeArea::simulateInEditor)("safeAreaSimulation", &SafeArea::safeAreaSimulation);
    }

private:
    void Apply(Rect area, Vec2 screen);
};

} // namespace bm
