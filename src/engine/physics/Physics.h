#pragma once
// The physics system: a fixed-step hook that moves bodies, reports contacts
// and triggers, and draws bodies between steps; plus queries (sphere
// overlaps and rays) and the named-layer collision matrix. Queries read each
// collider's layer and switch at the moment of the call, on the main thread.
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace bm {

constexpr uint32_t AllLayers = 0xFFFFFFFFu;
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Object> object;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

/// A collider touching an overlap query's sphere, and how far its centre
/// lies from the sphere's.
struct OverlapHit {
    Collider* collider;
    float distance;
};

/// A pair of layers that do not touch.
struct LayerPair {
    std::string a, b;
    static void Describe(Fields<LayerPair>& f) { f("a", &LayerPair::a)("b", &LayerPair::b); }
};

/// Authored physics settings: gravity, layer names and the pairs of layers
/// that pass through each other.
class PhysicsSettings : public Asset {
public:
    Vec3 gravity{0, -9.81f, 0};
    /// Layer names by number; applied before the pairs.
    std::map<std::string, int> layers;
    std::vector<LayerPair> ignore;
    static void Describe(Fields<PhysicsSettings>& f) {
        f("gravity", &PhysicsSettings::gravity)("layers", &PhysicsSettings::layers)("ignore", &PhysicsSettings::ignore);
    }
};

class Physics {
public:
    // The static front of the current physics world (see PhysicsWorld.h).

    /// Installs the fixed-step and drawing hooks; done by the first body too.
    static void Install();
    /// One step of `seconds` of the current world; the fixed-step hook calls it.
    static void Step(float seconds);

    static void SetGravity(Vec3 g);
    static Vec3 Gravity();
    /// Names layers and sets the matrix; an unknown layer name is logged.
    static void Apply(const PhysicsSettings& settings);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// The layers that layer touches.
    static uint32_t CollisionMask(int layer);

    /// Colliders touching the sphere, the nearest first (by centre, then by
    /// handle), into a caller's array; returns how many. Triggers and kinematic
    /// bodies are found; switched-off colliders not.
    static size_t OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> out, uint32_t layerMask = AllLayers,
                                QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider touching the sphere, in no particular order, into `out`
    /// (emptied first), for a caller with a rule of its own for which to take.
    static void OverlapSphereAll(Vec3 center, float radius, std::vector<OverlapHit>& out,
                                 uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// The first collider along the ray, never one on "Ignore Raycast".
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);

    /// Makes the sphere queries safe to run side by side on worker threads
    /// until anything moves or switches: the grid and the lists are brought
    /// up to date, and the world matrix of every collider a query can meet is
    /// worked out now, so that the queries only read.
    static void PrepareSideBySideQueries();

    /// Every body on the crowd grid with its tag, in the order they joined
    /// it, into `out` (emptied first).
    static void CrowdMembers(std::vector<CrowdMember>& out);

    /// Every enabled collider without a moving body, for building paths.
    static std::vector<Collider*> StaticColliders();
    /// Drops every body and contact and builds them again from the components.
    static void Reset();
};

} // namespace bm
