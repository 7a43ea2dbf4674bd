#pragma once
// A curve of keys (time, value) read by straight lines between them: the
// form the window animations and press effects are authored in. An empty
// curve reads 0; before the first key and past the last it holds their value.
#include "engine/core/Fields.h"

#include <vector>

namespace bm {

struct CurveKey {
    float time = 0;
    float value = 0;
    static void Describe(Fields<CurveKey>& f) { f("time", &CurveKey::time)("value", &CurveKey::value); }
};

struct AnimationCurve {
    std::vector<CurveKey> keys;
    static void Describe(Fields<AnimationCurve>& f) { f("keys", &AnimationCurve::keys); }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return {{{t0, v0}, {t1, v1}}}; }
    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        for (size_t i = 1; i < keys.size(); i++) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            if (t <= b.time) {
                float span = b.time - a.time;
                return span <= 0 ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
            }
        }
        return keys.back().value;
    }
};

} // namespace bm
