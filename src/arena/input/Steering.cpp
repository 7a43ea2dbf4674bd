/*
 * Converts a pixel drag to inches, caps it and scales it to a heading.
 */
#include "arena/input/Steering.h"

#include <cmath>

namespace bm {

float UsableDpi(float dpi) { return dpi == 0 || std::isnan(dpi) ? 96.f : dpi; }

Vec3 SteerDirection(Vec2 offsetPixels, float dpi, Quat pov) {
    Vec2 inches = offsetPixels / UsableDpi(dpi);
    // At 96 dpi, 14.4 pixels make 0.15 inch, hence length 0.5.
    Vec2 d = SafeNormalize(inches) * std::min(glm::length(inches), MaxDragInches);
    Vec3 v(d.x / MaxDragInches, 0, d.y / MaxDragInches);
    return pov * v;
}

} // namespace bm
