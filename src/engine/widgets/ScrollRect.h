#pragma once
// A scroll view: dragging or the wheel moves `content` inside `viewport`
// (this object when unset), along the allowed axes, with inertia after a
// release. The content's anchored position is the offset and may go below
// zero. Elastic views spring back inside their bounds, clamped ones never
// leave them. Put a RectMask on the viewport to clip the content.
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"

namespace bm {

enum class MovementType { Elastic, Clamped, Unrestricted };
template <>
struct EnumNames<MovementType> {
    static constexpr std::array names{"Elastic", "Clamped", "Unrestricted"};
};

class ScrollRect : public Component,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float scrollSensitivity = 40;
    Event<Vec2> onValueChanged;

    static void Describe(Fields<ScrollRect>& f) {
        f.Inherit<Component>();
        f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal);
        f("vertical", &ScrollRect::vertical)("movementType", &ScrollRect::movementType);
        f("elasticity", &ScrollRect::elasticity)("inertia", &ScrollRect::inertia);
        f("decelerationRate", &ScrollRect::decelerationRate)("scrollSensitivity", &ScrollRect::scrollSensitivity);
    }
    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {0, 0}; }
    /// 0 at the bottom (left), 1 at the top (right); 0 when the content fits.
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float t);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float t);
    /// How far the content must move to sit inside its bounds (zero when it does).
    Vec2 BoundsOffset();

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    /// Content and viewport rectangles in the viewport's space.
    bool Bounds(Rect& view, Rect& contentRect) const;
    void MoveContent(Vec2 position);
    bool dragging = false;
    Vec2 velocity{0};
    Vec2 pointerStart{0};
    Vec2 contentStart{0};
    Vec2 springVelocity{0};
};

} // namespace bm
