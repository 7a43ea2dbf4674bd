#pragma once
// An avatar's follower detector: the last results of a sphere query of its
// gathering radius. The query takes turns, so that a leader's own crowd,
// which lies inside its radius too, cannot keep strangers out of the ten slots.
#include "arena/crowd/FairOverlap.h"
#include "engine/scene/Component.h"

namespace bm {

class Player;

class DetectionComponent : public Component {
public:
    static constexpr size_t Slots = 10;
    Ref<Player> currentLeader;
    FairOverlap colliders{Slots};
    int collidersHitAmount = 0;
    float detectionRadius = 1;
    bool isDetectionEnabled = false;
    static void Describe(Fields<DetectionComponent>& f) {
        f.Inherit<Component>();
        f("currentLeader", &DetectionComponent::currentLeader)("detectionRadius", &DetectionComponent::detectionRadius);
        f("isDetectionEnabled", &DetectionComponent::isDetectionEnabled);
    }
};

} // namespace bm
