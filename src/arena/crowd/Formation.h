#pragma once
// Crowd formation arithmetic: the ring slots around a leader and the damped
// pull of each follower towards its slot. Plain arrays of numbers, so the pull
// can run on worker threads in batches and the tests need no scene.
#include "engine/core/Clock.h"
#include "engine/core/Math.h"

#include <vector>

namespace bm {

/// One leader's followers for one frame; index i is formation slot i.
struct FormationArrays {
    std::vector<Vec2> followersPosition; // ground (x, z)
    std::vector<Vec2> followersVelocity;
    std::vector<Vec2> targetsPosition;
    std::vector<Vec2> followersLean; // out of the prop each leans on (unit length), or zero
    std::vector<float> followersSeed;
    std::vector<int> isColliderEnabled;

    void Resize(size_t n);
    size_t Size() const { return targetsPosition.size(); }
};

struct FormationRules {
    static constexpr float FirstRadius = 0.7f;
    static constexpr int FirstCapacity = 11;
    static constexpr int CapacityGrowth = 8;
    static constexpr float RadiusGrowth = 0.4f;
    static constexpr float Jitter = 0.1f;
    static constexpr float DeadZone = 0.05f;
    static constexpr float Damping = 0.8f;
    static constexpr int Batch = 64;
};

/// Ring slots for n followers around a leader at (x, z): ring k holds 11 + 8k
/// slots at radius 0.7 + 0.4k; slot 0 lies straight ahead along +z and slots
/// advance towards +x. Each slot is shifted by a fresh jitter in [-0.1, 0.1]
/// per axis (x drawn first); a null random source means no jitter.
void AssignRingSlots(Vec2 leader, size_t n, Random* jitter, std::vector<Vec2>& targets);

/// Where slot i lies in the rings: ring k (from 0, innermost) and the place
/// on that ring (from 0).
struct RingPlace {
    int ring = 0;
    int slot = 0;
};
RingPlace RingOfSlot(size_t i);
/// The radius of ring k.
float RingRadius(int ring);

/// The pull for follower i: velocity grows towards the slot with the half
/// distance, the collider goes off at maxDistance or more, and the velocity is
/// damped every frame (in the dead zone too). A follower leaning on a prop is
/// pulled only along the prop's side: the part of its way that runs into the
/// prop would only press it harder, and the slot's shimmer, magnified by the
/// distance to a slot it cannot reach, would shake it there.
void PullTowardsSlot(FormationArrays& a, size_t i, float followerBaseSpeed, float maxDistance);

/// The pull for every follower, as a job of batches of 64 (see ParallelFor);
/// returns once all are done.
void RunFormationJob(FormationArrays& a, float followerBaseSpeed, float maxDistance);
/// The same over the followers [begin, end) alone.
void RunFormationJob(FormationArrays& a, size_t begin, size_t end, float followerBaseSpeed, float maxDistance);

} // namespace bm
