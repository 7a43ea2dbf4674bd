#pragma once
// A second-order low-pass filter over interleaved 16-bit samples, one state
// per channel. At a cutoff near the top of hearing it lets the sound through
// untouched, so "no filter" costs nothing and changes nothing.
#include <cstdint>

namespace bm {

class Lowpass {
public:
    static constexpr int MaxChannels = 2;
    void SetCutoff(float hertz, int sampleRate);
    float Cutoff() const { return cutoff; }
    bool Bypassed() const { return bypass; }
    void Reset();
    void Process(int16_t* samples, int frames, int channels);

private:
    float cutoff = 22000;
    int rate = 0;
    bool bypass = true;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1[MaxChannels] = {}, x2[MaxChannels] = {}, y1[MaxChannels] = {}, y2[MaxChannels] = {};
};

} // namespace bm
