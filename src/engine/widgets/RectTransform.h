#pragma once
// The rectangle of an interface element, laid out against its parent's
// rectangle by anchors, pivot, anchored position and size delta. Sizes are
// computed when asked, from the anchors up, so they are right in the frame an
// element is activated in and do not depend on scale. The object's transform
// carries the result: under a root canvas its world position is in screen
// pixels, y up, and its rotation and scale are the transform's own.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace bm {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};

    static void Describe(Fields<RectTransform>& f) {
        f.Inherit<Component>();
        f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot",
                                                                                          &RectTransform::pivot);
        f("anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta);
    }

    /// The rectangle in this object's local space, relative to the pivot.
    Rect LocalRect() const;
    Vec2 Size() const { return {LocalRect().width, LocalRect().height}; }
    /// The parent's local rectangle (the screen, for an element with no parent).
    Rect ParentRect() const;

    void SetAnchoredPosition(Vec2 p);
    void SetSizeDelta(Vec2 s);
    /// Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSize(int axis, float size);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    /// Edges from the anchors: lower left and upper right corners' offsets.
    Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Stretches over the parent's whole rectangle.
    void Stretch();

    float RotationZ() const { return GetTransform().LocalEulerAngles().z; }
    void SetRotationZ(float degrees);
    Vec3 Scale() const;
    void SetScale(Vec3 s);

    /// Writes the layout into the transform's local position. Done by every
    /// setter and by the layout pass; a position moved on the transform
    /// itself is taken into the anchored position first.
    void Apply();
    /// Corners in screen pixels: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> ScreenCorners();
    /// Axis-aligned screen rectangle of the corners.
    Rect ScreenRect();
    /// The pivot in screen pixels.
    Vec2 ScreenPosition();
    /// Screen pixels to local space; false when the element is scaled to
    /// nothing (nothing can hit it then).
    bool ScreenToLocal(Vec2 screen, Vec2& local);

    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    friend Rect UiRectOf(const Object& object);
    /// The rectangle inside a parent of the given rectangle, by the anchors.
    Rect SizedIn(Rect parent) const;
    Vec2 lastLocal{0};
    Ref<Object> lastParent;
    bool applied = false;
};

/// The rectangle of any object in an interface tree: its canvas's, its
/// RectTransform's, or else its parent's (a plain object is transparent).
Rect UiRectOf(const Object& object);
/// Screen pixels to an object's local plane; false when it is scaled to nothing.
bool ScreenToLocalOf(Object& object, Vec2 screen, Vec2& local);
/// Applies every RectTransform from the root down, so world positions read true.
void ApplyRectsUpward(Object& object);

} // namespace bm
