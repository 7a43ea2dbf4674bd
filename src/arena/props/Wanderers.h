#pragma once
// Walkers in random looks that cross the map now and then, for life, and take
// no part in the match: each starts near one of the authored markers, walks a
// navigation path straight along the marker's side of the forward axis and
// is gone at its end.
#include "engine/core/Clock.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class CosmeticsItem;
class FaceItems;

class Wanderer : public Component {
public:
    static constexpr float Speed = 5;
    static constexpr float CornerReach = 1;

    NavPath path;
    int pathIndex = 0; // the corner being walked to; 0 or less stands
    Ref<Rigidbody> rb;
    std::vector<Ref<Object>> clothMeshes;

    void Initialize(Vec3 target);
    void Update() override;
    void GoTo(float magnitudeTreshold);
    static void Describe(Fields<Wanderer>& f) {
        f.Inherit<Component>();
        f("clothMeshes", &Wanderer::clothMeshes);
    }
};

class WandererManager : public Component {
public:
    static constexpr float WalkLength = 41.5f;

    std::vector<Ref<Object>> spawners;
    float minOffsetSpawnPosition = 0.1f;
    float maxOffsetSpawnPosition = 1;
    float counterSpawn = 0;
    float delaySpawn = 0;
    float minDelaySpawn = 4;
    float maxDelaySpawn = 9;
    std::string wanderer; // resources path of the walker template
    Ref<Object> wandererContainer;

    void Start() override;
    void Update() override;
    /// Sends one walker from a random marker; null when there is nothing to send.
    Object* SpawnWanderer();
    /// The walk's direction for a marker: towards -z only when its yaw is exactly 180.
    static Vec3 WalkDirection(float markerYaw);

    static void Describe(Fields<WandererManager>& f) {
        f.Inherit<Component>();
        f("spawners", &WandererManager::spawners)("minOffsetSpawnPosition", &WandererManager::minOffsetSpawnPosition);
        f("maxOffsetSpawnPosition", &WandererManager::maxOffsetSpawnPosition);
        f("counterSpawn", &WandererManager::counterSpawn)("delaySpawn", &WandererManager::delaySpawn);
        f("minDelaySpawn", &WandererManager::minDelaySpawn)("maxDelaySpawn", &WandererManager::maxDelaySpawn);
        f("wanderer", &WandererManager::wanderer)("wandererContainer", &WandererManager::wandererContainer);
    }

private:
    std::vector<std::shared_ptr<CosmeticsItem>> allCosmetics;
    std::vector<std::shared_ptr<FaceItems>> allFaces;
    // A source of its own, so that decoration never shifts the match's draws.
    Random random{1};
};

} // namespace bm
