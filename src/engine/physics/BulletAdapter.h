#pragma once
// The general solver: everything that is not a small upright body on the
// crowd grid (walls, chairs, anything that tips or falls) is a body or a
// static object of a stock rigid-body world. This adapter owns that world,
// the shapes built from colliders, each body's solver part and each static
// collider's object, and hands poses, velocities, contacts and ray hits back
// in the engine's own terms. The solver's headers stay in its source file.
#include "engine/core/Math.h"
#include "engine/physics/BodyState.h"

#include <memory>
#include <vector>

namespace bm::physics {

class Contacts;

class BulletAdapter {
public:
    BulletAdapter();
    ~BulletAdapter();
    BulletAdapter(const BulletAdapter&) = delete;
    BulletAdapter& operator=(const BulletAdapter&) = delete;

    /// Gravity for the world and for every body of the list that uses it.
    void SetGravity(Vec3 g, const std::vector<std::unique_ptr<BodyState>>& bodies);

    // Structure
    /// A body of the body's colliders, about the centre of their volumes;
    /// a fresh one, or one moved by code, starts from the transform's pose.
    void Build(BodyState& b, bool fresh);
    void Drop(BodyState& b);
    void MakeStatic(Collider& c, ColliderEntry& e);
    void DropStatic(ColliderEntry& e);
    /// True when the body's transform was scaled since its shape was built.
    bool ScaleChanged(const BodyState& b) const;

    // Step
    /// Hands the component's settings, a placement by code (`moved`) and its
    /// velocity, sleep and wake requests to the solver body.
    void Sync(BodyState& b, bool moved);
    /// Places, rebuilds and filters the static objects whose colliders changed.
    void SyncStatics(const std::vector<ColliderEntry*>& statics);
    void Step(float seconds);
    /// The solver's pose and velocity back into the body's record.
    void ReadBack(BodyState& b);
    /// Every pair of solver objects in contact this step.
    void CollectContacts(Contacts& contacts);
    /// Puts the solver body at the record's pose at once.
    void Teleport(BodyState& b);

    // The grid's contacts with solver bodies
    /// True when a grid body that meets `c`, of `owner`, shares the push with it.
    static bool Pushable(const BodyState* owner, const Collider& c);
    /// A contact at `at` between a grid body (velocity `v` on the ground,
    /// share of a push `w`) and a moving solver body, normal `n` from the
    /// solver body out: the impulse that stops them closing, shared by their
    /// masses, with the solver body's turn about the point counted in, so a
    /// push above a wall's base tips it over.
    void Shove(BodyState& owner, Vec3 at, Vec2 n, Vec2& v, float w);

    // Queries
    struct RayHit {
        Collider* owner; // a body's hit names its first collider
        float fraction;
    };
    /// Every solver object along the segment, whatever its contact filter.
    void RayHits(Vec3 from, Vec3 to, std::vector<RayHit>& out);

private:
    struct World;
    std::unique_ptr<World> w;
};

} // namespace bm::physics
