#include "arena/crowd/Formation.h"

#include "engine/scene/Engine.h"

namespace bm {

void FormationArrays::Resize(size_t n) {
    followersPosition.assign(n, Vec2(0));
    followersVelocity.assign(n, Vec2(0));
    targetsPosition.assign(n, Vec2(0));
    followersLean.assign(n, Vec2(0));
    followersSeed.assign(n, 0.f);
    isColliderEnabled.assign(n, 0);
}

namespace {
// The slots' offsets from the leader, worked out once by walking the rings in
// slot order and kept for every later frame: a slot's place never changes,
// and a crowd of thousands would otherwise take a sine and a cosine for each
// member every frame. Grown on demand, on the main thread.
const std::vector<Vec2>& RingOffsets(size_t n) {
    static std::vector<Vec2> offsets;
    static float r = FormationRules::FirstRadius, a = 0, step = 0;
    static int c = FormationRules::FirstCapacity, t = 0;
    if (offsets.empty()) step = glm::two_pi<float>() / static_cast<float>(c);
    while (offsets.size() < n) {
        offsets.push_back({r * std::sin(a), r * std::cos(a)});
        // The angle keeps running across rings, so each ring starts where the
        // previous one closed its turn.
        float nextStep = step;
        if (++t >= c) {
            c += FormationRules::CapacityGrowth;
            t = 0;
            r += FormationRules::RadiusGrowth;
            nextStep = glm::two_pi<float>() / static_cast<float>(c);
        }
        a += step;
        step = nextStep;
    }
    return offsets;
}
} // namespace

void AssignRingSlots(Vec2 leader, size_t n, Random* jitter, std::vector<Vec2>& targets) {
    targets.resize(n);
    const std::vector<Vec2>& offsets = RingOffsets(n);
    for (size_t i = 0; i < n; i++) {
        float jx = 0, jz = 0;
        if (jitter) {
            jx = jitter->Range(-FormationRules::Jitter, FormationRules::Jitter);
            jz = jitter->Range(-FormationRules::Jitter, FormationRules::Jitter);
        }
        targets[i] = {leader.x + offsets[i].x + jx, leader.y + offsets[i].y + jz};
    }
}

RingPlace RingOfSlot(size_t i) {
    RingPlace place;
    size_t capacity = FormationRules::FirstCapacity;
    while (i >= capacity) {
        i -= capacity;
        capacity += FormationRules::CapacityGrowth;
        place.ring++;
    }
    place.slot = static_cast<int>(i);
    return place;
}

float RingRadius(int ring) {
    return FormationRules::FirstRadius + FormationRules::RadiusGrowth * static_cast<float>(ring);
}

void PullTowardsSlot(FormationArrays& a, size_t i, float followerBaseSpeed, float maxDistance) {
    Vec2 d = a.targetsPosition[i] - a.followersPosition[i];
    a.isColliderEnabled[i] = glm::length(d) / 2 < maxDistance ? 1 : 0;
    const Vec2 lean = a.followersLean[i];
    if (float into = glm::dot(d, lean); into < 0) d -= lean * into;
    float length = glm::length(d);
    float h = length / 2;
    if (h >= FormationRules::DeadZone)
        a.followersVelocity[i] += a.followersSeed[i] * followerBaseSpeed * h * (d / length);
    a.followersVelocity[i] *= FormationRules::Damping;
}

void RunFormationJob(FormationArrays& a, float followerBaseSpeed, float maxDistance) {
    RunFormationJob(a, 0, a.Size(), followerBaseSpeed, maxDistance);
}

void RunFormationJob(FormationArrays& a, size_t begin, size_t end, float followerBaseSpeed, float maxDistance) {
    if (end <= begin) return;
    ParallelFor(end - begin, FormationRules::Batch, [&](size_t from, size_t to) {
        for (size_t i = begin + from; i < begin + to; i++) PullTowardsSlot(a, i, followerBaseSpeed, maxDistance);
    });
}

} // namespace bm
