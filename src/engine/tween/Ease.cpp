/*
 * Turns a normalised time into eased progress by plain arithmetic, with no stored state. Evaluate
 * clamps the time, settles the overshoot or period, then picks one formula per curve. Most out and
 * in-out forms are derived from an in curve, by running it backwards or by joining two half-size
 * copies.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace bm {
namespace {
constexpr float Pi = 3.14159265358979f;

float OutBounce(float t) {
    // Because n is d squared, the arcs meet at height 1: the first reaches n / (d * d) = 1 at t =
    // 1 / d. The second is centred on 1.5 / d, so both its ends lie 0.5 / d away, where 0.25 +
    // 0.75 is 1 again.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // The ends are returned exactly, since the damped sine is not quite 0 at t = 0.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    float s = period / 4;
    float u = t - 1;
    return -std::pow(2.f, 10 * u) * std::sin((u - s) * 2 * Pi / period);
}

// In-out built from an in curve: the first half speeds up, the second mirrors it.
template <typename F>
float InOut(F in, float t) {
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}
} // namespace

float Evaluate(Ease ease, float t, float parameter) {
    // std::clamp would let a NaN through, so it becomes 0 first.
    t = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
    const float s = parameter;
    // The range test needs the elastic values to stay neighbours in the enum. DefaultOvershoot,
    // 1.70158, fails the 1.5 limit, so an elastic curve given no parameter gets 0.3.
    const float period =
        parameter > 0 && parameter < 1.5f && ease >= Ease::InElastic && ease <= Ease::InOutElastic ? parameter : 0.3f;
    auto power = [](float p) { return [p](float x) { return std::pow(x, p); }; };
    auto back = [s](float x) { return x * x * ((s + 1) * x - s); };
    auto sine = [](float x) { return 1 - std::cos(x * Pi / 2); };
    auto expo = [](float x) { return x <= 0 ? 0.f : std::pow(2.f, 10 * (x - 1)); };
    auto elastic = [period](float x) { return InElastic(x, period); };
    auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
    auto out = [t](auto in) { return 1 - in(1 - t); };
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return InOut(power(2), t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return out(power(3));
    case Ease::InOutCubic:
        return InOut(power(3), t);
    case Ease::InQuart:
        return power(4)(t);
    case Ease::OutQuart:
        return out(power(4));
    case Ease::InOutQuart:
        return InOut(power(4), t);
    case Ease::InQuint:
        return power(5)(t);
    case Ease::OutQuint:
        return out(power(5));
    case Ease::InOutQuint:
        return InOut(power(5), t);
    case Ease::InSine:
        return sine(t);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * Pi)) / 2;
    case Ease::InExpo:
        return t >= 1 ? 1.f : expo(t);
    case Ease::OutExpo:
        // At t = 1 the power is still 2^-10, so the formula alone would stop near 0.999.
        return t >= 1 ? 1.f : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t <= 0 || t >= 1 ? t : InOut(expo, t);
    case Ease::InBack:
        return back(t);
    case Ease::OutBack:
        return out(back);
    case Ease::InOutBack:
        return InOut(back, t);
    case Ease::InElastic:
        return elastic(t);
    case Ease::OutElastic:
        return out(elastic);
    case Ease::InOutElastic:
        return InOut(elastic, t);
    case Ease::InBounce:
        return bounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(bounce, t);
    }
    return t;
}

} // namespace bm
