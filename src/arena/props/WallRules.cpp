/*
 * Measures how far a wall has leaned and turns that, frame by frame, into collision switches and a
 * signal to clear it away.
 */
#include "arena/props/WallRules.h"

namespace bm {

float WallTilt(float angle, float start) {
    float d = angle - start;
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360; // a wall starting at 350 and leaning to 10 has tilted 20
    return d;
}

WallStep StepWall(float tilt, float dt, bool& enabled, float& counter, float angleThreshold, float durationDestroy) {
    WallStep step;
    // With the default threshold a tilt of exactly 45 still counts as standing.
    if (tilt < -angleThreshold || tilt > angleThreshold) {
        if (enabled) {
            enabled = false;
            step.disableCollision = true;
        }
        counter += dt;
        if (counter > durationDestroy) step.annihilate = true;
    } else {
        if (!enabled) {
            enabled = true;
            step.enableCollision = true;
        }
        // One upright frame forgets the time, so two spells of 1.5 s do not add up.
        if (counter > 0) counter = 0;
    }
    return step;
}

} // namespace bm
