#pragma once
// Ease curves: a normalised time in [0, 1] mapped to progress. Every curve
// starts at 0 and ends at 1; back and elastic curves overshoot on the way.
#include "engine/core/Fields.h"

#include <array>
#include <string_view>

namespace bm {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The overshoot of the back curves unless a tween says otherwise.
constexpr float DefaultOvershoot = 1.70158f;

/// Progress at normalised time t (clamped to [0, 1]). For back curves
/// `parameter` is the overshoot; for elastic ones the period as a fraction
/// of the duration (0 means 0.3).
float Evaluate(Ease ease, float t, float parameter = DefaultOvershoot);

template <>
struct EnumNames<Ease> {
    static constexpr std::array<std::string_view, 28> names{
        "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart", "InQuint",      "OutQuint",  "InOutQuint", "InSine",
        "OutSine",   "InOutSine", "InExpo",     "OutExpo",      "InOutExpo", "InBack",     "OutBack",
        "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};
};

} // namespace bm
