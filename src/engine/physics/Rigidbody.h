#pragma once
// A body moved by the physics step. Its state (velocity, sleep, settings)
// lives here and is handed to the solver at each step, so every call works at
// any time, before the body's first step too. Small upright bodies locked to
// the ground (position y and all rotations frozen, a sphere or an upright
// capsule) are solved as circles on a uniform grid, far cheaper than the
// general solver; everything else goes to the general solver. A body on the
// grid keeps its pose and velocity in the crowd solver's arrays, which the
// calls below read and write.
#include "engine/core/Math.h"
#include "engine/physics/BodyNotices.h"
#include "engine/physics/CrowdTag.h"
#include "engine/scene/Component.h"

namespace bm {

class PhysicsWorld;
namespace physics {
struct BodyState;
class BodyRegistry;
class BulletAdapter;
class CrowdSolver;
} // namespace physics

/// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Settings; change them at any time.
    float mass = 1;
    /// Slows the body by this fraction per second, roughly.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved by its transform only; pushes others but is never pushed.
    bool isKinematic = false;
    bool detectCollisions = true;
    /// Drawn between fixed steps for smooth motion at any frame rate.
    bool interpolate = true;
    int constraints = 0;

    static void Describe(Fields<Rigidbody>& f) {
        f.Inherit<Component>();
        f("mass", &Rigidbody::mass)("drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag);
        f("useGravity", &Rigidbody::useGravity)("isKinematic", &Rigidbody::isKinematic);
        f("detectCollisions", &Rigidbody::detectCollisions)("interpolate", &Rigidbody::interpolate);
        f("constraints", &Rigidbody::constraints);
    }

    Vec3 Velocity() const;
    /// Replaces the velocity; kept through a switch out of kinematic mode.
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vec3 radiansPerSecond);
    /// A change of velocity of impulse / mass, now.
    void AddImpulse(Vec3 impulse);

    /// The body's pose as of the last step or teleport (not the drawn one).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Puts the body there at once, without sweeping or drawing in between.
    void Teleport(Vec3 position);
    void Teleport(Vec3 position, Quat rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Solved on the crowd grid (see above).
    bool OnGrid() const;

    /// The game's numbers on this body (kept in the crowd solver's arrays
    /// while it is on the grid).
    CrowdTag Tag() const;
    void SetTag(const CrowdTag& tag);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The physics world's parts read and settle the requests below.
    friend struct physics::BodyState;
    friend class PhysicsWorld;
    friend class physics::BodyRegistry;
    friend class physics::BulletAdapter;
    friend class physics::CrowdSolver;
    friend void physics::BodySwitched(Rigidbody&, bool);
    friend void physics::BodyGone(Rigidbody&);
    Vec3 velocity{0};
    Vec3 angularVelocity{0};
    CrowdTag tag; // while off the grid
    bool velocityChanged = false;
    bool sleepRequested = false;
    bool wakeRequested = false;
    physics::BodyState* state = nullptr;
};

} // namespace bm
