#include "arena/crowd/Formation.h"

#include "engine/scene/Engine.h"

namespace bm {

void FormationArrays::Resize(size_t n) {
    followersPosition.assign(n, Vec2(0));
    followersVelocity.assign(n, Vec2(0));
    targetsPosition.assign(n, Vec2(0));
    followersSeed.assign(n, 0.f);
    isColliderEnabled.assign(n, 0);
}

void AssignRingSlots(Vec2 leader, size_t n, Random* jitter, std::vector<Vec2>& targets) {
    targets.resize(n);
    float r = FormationRules::FirstRadius;
    int c = FormationRules::FirstCapacity;
    float step = glm::two_pi<float>() / static_cast<float>(c);
    float a = 0;
    int t = 0;
    for (size_t i = 0; i < n; i++) {
        float jx = 0, jz = 0;
        if (jitter) {
            jx = jitter->Range(-FormationRules::Jitter, FormationRules::Jitter);
            jz = jitter->Range(-FormationRules::Jitter, FormationRules::Jitter);
        }
        targets[i] = {leader.x + r * std::sin(a) + jx, leader.y + r * std::cos(a) + jz};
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
}

void PullTowardsSlot(FormationArrays& a, size_t i, float followerBaseSpeed, float maxDistance) {
    Vec2 d = a.targetsPosition[i] - a.followersPosition[i];
    float length = glm::length(d);
    float h = length / 2;
    a.isColliderEnabled[i] = h < maxDistance ? 1 : 0;
    if (h >= FormationRules::DeadZone)
        a.followersVelocity[i] += a.followersSeed[i] * followerBaseSpeed * h * (d / length);
    a.followersVelocity[i] *= FormationRules::Damping;
}

void RunFormationJob(FormationArrays& a, float followerBaseSpeed, float maxDistance) {
    ParallelFor(a.Size(), FormationRules::Batch, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; i++) PullTowardsSlot(a, i, followerBaseSpeed, maxDistance);
    });
}

} // namespace bm
