#pragma once
// One run's physics: the registry of bodies and colliders, the general solver
// and the crowd solver, and the contacts they report. The game host makes one
// for each run of the game and a test makes its own; the newest one alive is
// the current one, which the static front (`Physics`, and the calls of
// `Rigidbody` and `Collider`) forwards to. With none alive, bodies stay where
// their transforms put them and queries find nothing. Dropping a world
// forgets every body and collider in it; their components go on as if they
// had never been stepped.
#include "engine/core/Math.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletAdapter.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/CrowdSolver.h"

#include <vector>

namespace bm {

class PhysicsWorld : private physics::BodyRegistry::Builder {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The newest world alive, or null.
    static PhysicsWorld* Current() { return alive.empty() ? nullptr : alive.back(); }
    /// Every world alive, the oldest first.
    static const std::vector<PhysicsWorld*>& Alive() { return alive; }

    /// One step of `seconds`: both solvers, then the enter notices.
    void Step(float seconds);
    /// Draws the moving bodies between the last step and the next.
    void Interpolate();

    void SetGravity(Vec3 g);
    Vec3 Gravity() const { return gravity; }

    /// What overlap and ray queries need: every change handed to the
    /// solvers and the grid's cells up to date.
    void Prepare();
    physics::BodyRegistry& Registry() { return registry; }
    physics::BulletAdapter& General() { return general; }
    physics::CrowdSolver& Crowd() { return crowd; }
    /// Drops every body and contact and builds them again from the components.
    void Reset();
    /// A collider is gone: its contacts and its entry go with it.
    void ColliderGone(Collider& c);

private:
    void MakeStatic(Collider& c, physics::ColliderEntry& e) override { general.MakeStatic(c, e); }
    void DropStatic(physics::ColliderEntry& e) override { general.DropStatic(e); }
    void Rebuild(physics::BodyState& b) override;
    void DropBody(physics::BodyState& b) override;
    void Placed(physics::BodyState& b) override;
    void BeforeStep();
    void AfterStep(float dt);

    static inline std::vector<PhysicsWorld*> alive; // in the order they were made
    Vec3 gravity{0, -9.81f, 0};
    physics::BulletAdapter general;
    physics::CrowdSolver crowd;
    physics::Contacts contacts;
    physics::BodyRegistry registry{*this};
};

} // namespace bm
