#pragma once
// Drag steering and the follow camera's zoom, as arithmetic: a drag from where
// it began turns into a ground heading of length 0 to 1, full at 0.3 inch.
#include "engine/core/Math.h"

namespace bm {

inline constexpr float MaxDragInches = 0.3f;

/// The heading for a drag of `offsetPixels` (screen right and up positive) at
/// `dpi` dots per inch, turned by the match's view rotation.
Vec3 SteerDirection(Vec2 offsetPixels, float dpi, Quat pov);

class Object;
/// Hands a heading to the avatar on an object (it moves and turns), and stops
/// it; kept apart from the avatar's header so that input code needs no physics types.
void SteerAvatar(Object& avatar, Vec3 dir);
void StopAvatar(Object& avatar);

/// A usable density: 96 when the authored value is 0 or not a number.
float UsableDpi(float dpi);

} // namespace bm
