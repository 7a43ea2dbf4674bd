#pragma once
// When a wall counts as toppled: its tilt about its own axis from where it
// stood, taken the short way round in both directions, beyond 45 degrees for
// more than 2 s without a break. Plain arithmetic, shared by the wall system
// and the tests.

namespace bm {

/// The signed tilt from the start angle, in (-180, 180].
float WallTilt(float angle, float start);

struct WallStep {
    bool disableCollision = false; // toppled just now: avatars stop hitting it
    bool enableCollision = false;  // stood up again
    bool annihilate = false;       // tilted for too long: clear it away
};

/// One frame of a wall: enabled is whether it still takes part, counter the
/// seconds it has stayed tilted; both are updated.
WallStep StepWall(float tilt, float dt, bool& enabled, float& counter, float angleThreshold = 45,
                  float durationDestroy = 2);

} // namespace bm
