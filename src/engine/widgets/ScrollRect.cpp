/*
 * Turns pointer drags, wheel steps and elapsed frames into changes of the content's anchored
 * position. All of them end in MoveContent, which drops movement on a disallowed axis, clamps when
 * asked and raises the event. Limits come from BoundsOffset, which compares the two rectangles
 * Bounds puts into viewport space. OnBeginDrag stores the start that OnDrag measures from, and
 * LateUpdate spends the velocity left once the drag has ended.
 */
#include "engine/widgets/ScrollRect.h"

#include "engine/scene/Time.h"

namespace bm {

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : Get<RectTransform>(); }

// Applies the content first, so its local position reflects the current anchors and size. Scaling
// is about the pivot: at position 10 with scale 2, a local x of -50 becomes -90. Rotation is not
// taken into account.
bool ScrollRect::Bounds(Rect& view, Rect& c) const {
    RectTransform* v = View();
    RectTransform* ct = content.Get();
    if (!v || !ct) return false;
    view = v->LocalRect();
    ct->Apply();
    Rect local = ct->LocalRect();
    // The content is a child of the viewport, so its local position is in the viewport's space.
    Vec3 p = ct->GetTransform().LocalPosition();
    Vec3 s = ct->GetTransform().LocalScale();
    c = {p.x + local.x * s.x, p.y + local.y * s.y, local.width * s.x, local.height * s.y};
    return true;
}

// Content larger than the view must cover it, so a gap at either edge is closed. With a view from
// 0 to 100 and content 300 tall starting at y 20, the bottom gap gives -20.
Vec2 ScrollRect::BoundsOffset() {
    Rect view, c;
    if (!Bounds(view, c)) return {0, 0};
    Vec2 off{0};
    // Horizontal: content smaller than the view sits at the left; vertical: at the top.
    if (c.width <= view.width)
        off.x = view.x - c.x;
    else if (c.x > view.x)
        off.x = view.x - c.x;
    else if (c.x + c.width < view.x + view.width)
        off.x = view.x + view.width - (c.x + c.width);
    if (c.height <= view.height)
        off.y = view.y + view.height - (c.y + c.height);
    else if (c.y + c.height < view.y + view.height)
        off.y = view.y + view.height - (c.y + c.height);
    else if (c.y > view.y)
        off.y = view.y - c.y;
    if (!horizontal) off.x = 0;
    if (!vertical) off.y = 0;
    return off;
}

void ScrollRect::MoveContent(Vec2 position) {
    RectTransform* ct = content.Get();
    if (!ct) return;
    Vec2 cur = ct->anchoredPosition;
    if (!horizontal) position.x = cur.x;
    if (!vertical) position.y = cur.y;
    if (position == cur) return;
    ct->SetAnchoredPosition(position);
    if (movementType == MovementType::Clamped) {
        // Measured after the move, since BoundsOffset reads the content where it stands; listeners
        // then get the corrected position.
        Vec2 off = BoundsOffset();
        if (off != Vec2(0)) ct->SetAnchoredPosition(ct->anchoredPosition + off);
    }
    onValueChanged(ct->anchoredPosition);
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!v || !content) return;
    Vec2 local;
    // From the press, so the content keeps up with the finger over the drag threshold too.
    if (!v->ScreenToLocal(e.pressPosition, local)) return;
    dragging = true;
    pointerStart = local;
    contentStart = content->anchoredPosition;
    velocity = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!dragging || !v || !content) return;
    Vec2 local;
    if (!v->ScreenToLocal(e.position, local)) return;
    Vec2 before = content->anchoredPosition;
    Vec2 target = contentStart + (local - pointerStart);
    // The content is placed at the target only to measure the overshoot, then put back so
    // MoveContent compares with the real position. An overshoot of 30 is pulled back by 20,
    // leaving 10.
    if (movementType == MovementType::Elastic) {
        // Past the bounds the content follows at a third of the pointer's pace.
        content->SetAnchoredPosition(target);
        Vec2 off = BoundsOffset();
        target += off * (2.f / 3.f);
        content->SetAnchoredPosition(before);
    }
    MoveContent(target);
    float dt = Time::UnscaledDelta();
    // Blended by frame time, so one short frame does not decide the release speed: 0.02 s counts
    // for a fifth, 0.1 s or longer replaces the old velocity.
    if (dt > 0) velocity = glm::mix(velocity, (content->anchoredPosition - before) / dt, std::min(1.f, dt * 10));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta * scrollSensitivity;
    Vec2 pos = content->anchoredPosition;
    // The wheel's y drives the vertical axis when allowed, otherwise the horizontal one; its x
    // counts only when both are allowed.
    if (vertical)
        pos.y -= d.y;
    else if (horizontal)
        pos.x -= d.y;
    if (horizontal && vertical) pos.x += d.x;
    MoveContent(pos);
    if (movementType == MovementType::Elastic) {
        Vec2 off = BoundsOffset();
        if (off != Vec2(0)) MoveContent(content->anchoredPosition + off);
    }
}

void ScrollRect::LateUpdate() {
    if (!content || dragging) return;
    float dt = Time::UnscaledDelta();
    if (dt <= 0) return;
    Vec2 off = movementType == MovementType::Unrestricted ? Vec2(0) : BoundsOffset();
    Vec2 pos = content->anchoredPosition;
    for (int axis = 0; axis < 2; axis++) {
        // While an axis is out of bounds the spring replaces its inertia, and the last half unit
        // is closed in one step so the motion ends.
        if (movementType == MovementType::Elastic && off[axis] != 0) {
            float v = springVelocity[axis];
            pos[axis] = SmoothDamp(pos[axis], pos[axis] + off[axis], v, elasticity, dt);
            springVelocity[axis] = v;
            if (std::abs(off[axis]) < 0.5f) pos[axis] = content->anchoredPosition[axis] + off[axis];
            velocity[axis] = 0;
        } else if (inertia) {
            springVelocity[axis] = 0;
            // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half a
            // second keeps about 37%.
            velocity[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
            pos[axis] += velocity[axis] * dt;
        } else {
            velocity[axis] = 0;
        }
    }
    if (pos != content->anchoredPosition) MoveContent(pos);
}

float ScrollRect::VerticalNormalizedPosition() {
    Rect view, c;
    if (!Bounds(view, c) || c.height <= view.height) return 0;
    // Content 300 tall in a view of 100, with its bottom 50 below the view's, gives 50 / 200 =
    // 0.25.
    return Clamp01((view.y - c.y) / (c.height - view.height));
}
void ScrollRect::SetVerticalNormalizedPosition(float t) {
    Rect view, c;
    if (!Bounds(view, c) || c.height <= view.height) return;
    float want = view.y - Clamp01(t) * (c.height - view.height);
    MoveContent(content->anchoredPosition + Vec2(0, want - c.y));
}
float ScrollRect::HorizontalNormalizedPosition() {
    Rect view, c;
    if (!Bounds(view, c) || c.width <= view.width) return 0;
    return Clamp01((view.x - c.x) / (c.width - view.width));
}
void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    Rect view, c;
    if (!Bounds(view, c) || c.width <= view.width) return;
    float want = view.x - Clamp01(t) * (c.width - view.width);
    MoveContent(content->anchoredPosition + Vec2(want - c.x, 0));
}

} // namespace bm
