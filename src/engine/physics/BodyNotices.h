#pragma once
// What colliders and bodies tell the current physics world about themselves;
// the world works out ownership and solver objects lazily, before the next
// step or query. With no world alive the notices are dropped.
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
