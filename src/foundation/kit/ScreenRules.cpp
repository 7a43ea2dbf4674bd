/*
 * Turns counts and names into label text, wraps carousel positions and finds legible shades of a
 * colour. The colour search measures contrast on linearised RGB but changes only the lightness in
 * HSL, converting back to RGB for each measurement. Nothing here keeps state, so calls need no
 * order.
 */
#include "foundation/kit/ScreenRules.h"

#include "engine/core/Encoding.h"
#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>

namespace bm {

std::string Grouped(int64_t value) { return FormatGrouped(static_cast<double>(value)); }

std::string ShownName(const std::string& name) { return FitUtf16(name, NameLength); }

namespace screen {
int StepIndex(int index, int delta, int count) {
    if (count <= 0) return 0;
    // The remainder keeps the sign of the dividend, so stepping back from 0 by 1 among 5 entries
    // gives -1, which the next line lifts to 4.
    int i = (index + delta) % count;
    return i < 0 ? i + count : i;
}

namespace {
float Linear(float c) {
    c = std::clamp(c, 0.f, 1.f);
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// All three parts run from 0 to 1; the hue is a fraction of a full turn, not degrees.
struct Hsl {
    float h = 0, s = 0, l = 0;
};

Hsl ToHsl(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    Hsl out{0, 0, (hi + lo) / 2};
    float d = hi - lo;
    if (d <= 0) return out;
    out.s = out.l > 0.5f ? d / (2 - hi - lo) : d / (hi + lo);
    if (hi == c.r)
        out.h = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
    else if (hi == c.g)
        out.h = (c.b - c.r) / d + 2;
    else
        out.h = (c.r - c.g) / d + 4;
    out.h /= 6;
    return out;
}

float Channel(float p, float q, float t) {
    // Callers pass a hue shifted by at most a third of a turn, so a single wrap either way is
    // enough.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.f / 3) return p + (q - p) * (2.f / 3 - t) * 6;
    return p;
}

Color FromHsl(Hsl c, float alpha) {
    if (c.s <= 0) return {c.l, c.l, c.l, alpha};
    float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    float p = 2 * c.l - q;
    return {Channel(p, q, c.h + 1.f / 3), Channel(p, q, c.h), Channel(p, q, c.h - 1.f / 3), alpha};
}
} // namespace

float Contrast(Color a, Color b) {
    float x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

Color Readable(Color text, Color back, float ratio) {
    if (Contrast(text, back) >= ratio) return text;
    // Halve the step in lightness towards white (or black) until the least
    // change that reads is found.
    Hsl hsl = ToHsl(text);
    // At a luminance near 0.18 white and black stand out equally, about 4.6 to 1, so this picks
    // the direction with more room.
    bool lighten = Luminance(back) < 0.18f;
    float near = hsl.l, far = lighten ? 1.f : 0.f;
    // `far` moves only to a lightness that passed, which is why it is the one returned. If no step
    // passes, it stays at pure white or black.
    for (int i = 0; i < 24; i++) {
        float mid = (near + far) / 2;
        if (Contrast(FromHsl({hsl.h, hsl.s, mid}, text.a), back) >= ratio)
            far = mid;
        else
            near = mid;
    }
    return FromHsl({hsl.h, hsl.s, far}, text.a);
}
} // namespace screen

} // namespace bm
