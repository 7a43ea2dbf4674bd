#pragma once
// A wait on unscaled frame time: it goes on while the game's time scale is 0
// and, unlike a wall-clock wait, runs the same in the game, the driver and
// tests, which step frames faster than real time. A wait of 0 resumes in the
// next frame.
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

namespace bm {

inline Routine WaitUnscaled(float seconds) {
    float waited = 0;
    do {
        co_await Wait::NextFrame();
        waited += Time::UnscaledDelta();
    } while (waited < seconds - 1e-5f);
}

} // namespace bm
