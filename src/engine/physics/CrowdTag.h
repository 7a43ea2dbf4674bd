#pragma once
// The numbers a game hangs on its crowd bodies, kept with their motion.
#include "engine/core/Math.h"

#include <cstdint>

namespace bm {

/// What the game keeps on a crowd body for its own passes: which crowd it is
/// in, its place there and the crowd's level. The world keeps these numbers
/// beside the body's pose and velocity and never reads them.
struct CrowdTag {
    uint64_t owner = 0; // none
    uint32_t slot = 0;
    int32_t level = 0;
    bool operator==(const CrowdTag&) const = default;
};

class Rigidbody;

/// A body on the crowd grid and its tag, and what it leans on: the ground
/// direction (x, z) out of the solid colliders beside it that it touched or
/// came within a hair of in the last step, summed and of unit length; zero
/// when it stands clear. A body pressed against a wall keeps it from one
/// step to the next, so a pull can leave out what would only press harder.
struct CrowdMember {
    Rigidbody* body;
    CrowdTag tag;
    Vec2 lean{0};
};

} // namespace bm
