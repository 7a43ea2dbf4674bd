/*
 * Filters 16-bit samples in place with a recursive second-order filter. SetCutoff works out the
 * coefficients or switches to bypass, and Process combines them with the last two inputs and
 * outputs of each channel, which Reset clears.
 */
#include "engine/audio/Lowpass.h"

#include <algorithm>
#include <cmath>

namespace bm {

void Lowpass::SetCutoff(float hertz, int sampleRate) {
    if (hertz == cutoff && sampleRate == rate) return;
    cutoff = hertz;
    rate = sampleRate;
    // Written as a negation so that NaN bypasses too. At 44100 the limit is 19845, so 22000 passes
    // untouched.
    bypass = !(hertz > 0) || hertz >= 0.45f * static_cast<float>(sampleRate);
    if (bypass) return;
    const float pi = 3.14159265f;
    float w0 = 2 * pi * std::max(10.f, hertz) / static_cast<float>(sampleRate);
    float c = std::cos(w0), alpha = std::sin(w0) / (2 * 0.70710678f);
    float a0 = 1 + alpha;
    b0 = (1 - c) / 2 / a0;
    b1 = (1 - c) / a0;
    b2 = b0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
}

void Lowpass::Reset() {
    for (int i = 0; i < MaxChannels; i++) x1[i] = x2[i] = y1[i] = y2[i] = 0;
}

void Lowpass::Process(int16_t* samples, int frames, int channels) {
    if (bypass) return;
    channels = std::clamp(channels, 1, MaxChannels);
    for (int f = 0; f < frames; f++)
        for (int ch = 0; ch < channels; ch++) {
            int16_t& s = samples[f * channels + ch];
            float x = s;
            float y = b0 * x + b1 * x1[ch] + b2 * x2[ch] - a1 * y1[ch] - a2 * y2[ch];
            x2[ch] = x1[ch];
            x1[ch] = x;
            y2[ch] = y1[ch];
            y1[ch] = y;
            // Held at the 16-bit limits, since an overshoot would not fit; the history above keeps
            // the unclamped value.
            s = static_cast<int16_t>(std::clamp(y, -32768.f, 32767.f));
        }
}

} // namespace bm
