#pragma once
// What colliders and bodies tell the physics system about themselves; the
// system works out ownership and solver objects lazily, before the next step
// or query.
namespace bm {
class Collider;
class Rigidbody;
namespace physics {
void ColliderSwitched(Collider& c);
void BodySwitched(Rigidbody& rb, bool on);
void ColliderGone(Collider& c);
void BodyGone(Rigidbody& rb);
} // namespace physics
} // namespace bm
