#pragma once
// Canvases, groups and masks. A root canvas covers the screen and scales the
// reference resolution into it, so that children lay out in reference units
// while their world positions are screen pixels. Root canvases draw and take
// touches in sort order, then scene load order, then sibling order; a nested
// canvas that is disabled hides its part of the tree. A canvas group fades,
// blocks or disables everything under it; a rect mask clips it.
#include "engine/widgets/RectTransform.h"

namespace bm {

enum class ScaleMode { Expand, Shrink, MatchWidthOrHeight, ConstantPixelSize };
template <>
struct EnumNames<ScaleMode> {
    static constexpr std::array names{"Expand", "Shrink", "MatchWidthOrHeight", "ConstantPixelSize"};
};

class Canvas : public Component {
public:
    int sortOrder = 0;
    Vec2 referenceResolution{1242, 2208};
    /// Expand keeps the whole reference area on screen at any shape, growing
    /// the canvas along the longer side; that suits 9:21 through 3:4.
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    /// A nested canvas with its own sort order draws apart from its parent's.
    bool overrideSorting = false;

    static void Describe(Fields<Canvas>& f) {
        f.Inherit<Component>();
        f("sortOrder", &Canvas::sortOrder)("referenceResolution", &Canvas::referenceResolution);
        f("scaleMode", &Canvas::scaleMode)("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        f("overrideSorting", &Canvas::overrideSorting);
    }

    /// No canvas above it.
    bool IsRoot() const;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas area in its own units, centred on its position.
    Rect LocalRect() const;
    /// The screen area it covers, in pixels.
    Rect PixelRect() const;
    /// The root canvas: places its object over the screen.
    void Apply();
    /// Draws and takes touches: enabled, active, and every canvas above it enabled.
    bool IsShown() const;

    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Set to stop the groups above from affecting this part of the tree.
    bool ignoreParentGroups = false;

    static void Describe(Fields<CanvasGroup>& f) {
        f.Inherit<Component>();
        f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable);
        f("blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
    float Alpha() const { return Clamp01(alpha); }
    /// Held in 0..1; NaN reads as 0.
    void SetAlpha(float a) { alpha = Clamp01(a); }
};

/// Clips the drawing and the touches of its descendants to its rectangle.
class RectMask : public Component {
public:
    static void Describe(Fields<RectMask>& f) { f.Inherit<Component>(); }
};

/// What the groups and canvases above an object make of it.
struct UiInherited {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool shown = true; // under a shown canvas
    bool clipped = false;
    Rect clip; // screen pixels
};
/// Walks the ancestors of an object (itself included).
UiInherited InheritedState(Object& object);
/// Intersection of two rectangles; empty when they miss.
Rect Intersect(const Rect& a, const Rect& b);

} // namespace bm
