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

/// A fixed-size result buffer for sphere overlaps. A fair buffer remembers
/// what it has handed out: when more colliders overlap than it holds, those it
/// has gone without for longest come first, so that over a few calls every
/// overlapping collider turns up. A plain buffer gives the nearest ones.
/// The call each collider was last handed out in, by collider key: open
/// addressing over one array, since a crowd's detector looks up hundreds of
/// them a frame and a node per entry would scatter them over the heap.
class GivenTable {
public:
    /// The call the key was last given in; 0 when it never was.
    uint64_t Find(uint64_t key) const;
    void Set(uint64_t key, uint64_t call);
    size_t Size() const { return used; }
    void Clear();
    /// Forgets the keys last given before `call`.
    void DropGivenBefore(uint64_t call);

private:
    struct Slot {
        uint64_t key = Empty;
        uint64_t call = 0;
    };
    static constexpr uint64_t Empty = ~0ull;
    size_t Home(uint64_t key) const;
    /// Lays the table out again at `capacity`, keeping the keys given at `keepFrom` or later.
    void Rebuild(size_t capacity, uint64_t keepFrom);
    std::vector<Slot> slots; // a power of two long, at most half full
    std::vector<Slot> spare; // the previous array, kept to rebuild into without allocating
    size_t used = 0;
};

class OverlapBuffer {
public:
    explicit OverlapBuffer(size_t capacity, bool fair = true) : slots(capacity), fair(fair) {}
    size_t Capacity() const { return slots.size(); }
    size_t Count() const { return count; }
    Collider* operator[](size_t i) const { return i < count ? slots[i].Get() : nullptr; }
    std::span<const Ref<Collider>> Results() const { return {slots.data(), count}; }
    /// Forgets what it has handed out.
    void Clear() {
        count = 0;
        lastGiven.Clear();
    }

private:
    friend class Physics;
    std::vector<Ref<Collider>> slots;
    size_t count = 0;
    bool fair;
    uint64_t calls = 0;
    GivenTable lastGiven; // collider handle -> call it was last given in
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
    /// Installs the fixed-step and drawing hooks; done by the first body too.
    static void Install();
    /// One step of `seconds`; the fixed-step hook calls it.
    static void Step(float seconds);

    static void SetGravity(Vec3 g);
    static Vec3 Gravity();
    /// Names layers and sets the matrix; an unknown layer name is logged.
    static void Apply(const PhysicsSettings& settings);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// The layers that layer touches.
    static uint32_t CollisionMask(int layer);

    /// Colliders touching the sphere, into the buffer; returns how many.
    /// Triggers and kinematic bodies are found; switched-off colliders not.
    static size_t OverlapSphere(Vec3 center, float radius, OverlapBuffer& out, uint32_t layerMask = AllLayers,
                                QueryTriggers triggers = QueryTriggers::Collide);
    /// The nearest first, into a caller's array.
    static size_t OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> out, uint32_t layerMask = AllLayers,
                                QueryTriggers triggers = QueryTriggers::Collide);
    /// The first collider along the ray, never one on "Ignore Raycast".
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);

    /// Every enabled collider without a moving body, for building paths.
    static std::vector<Collider*> StaticColliders();
    /// Drops every body and contact (the components stay as they are).
    static void Reset();
};

} // namespace bm
