#pragma once
// The numbers a game hangs on its crowd bodies, kept with their motion.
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

/// A body on the crowd grid and its tag.
struct CrowdMember {
    Rigidbody* body;
    CrowdTag tag;
};

} // namespace bm
