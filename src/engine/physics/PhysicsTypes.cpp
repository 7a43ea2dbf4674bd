/*
 * Adds the physics types to the type registry by name, then installs the hooks, which is harmless
 * if a body already did so.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Types.h"
#include "engine/physics/Physics.h"

namespace bm {
void RegisterPhysicsTypes() {
    TypeRegistry::Get()
        .Add<Rigidbody>("Engine.Rigidbody")
        .Add<SphereCollider>("Engine.SphereCollider")
        .Add<BoxCollider>("Engine.BoxCollider")
        .Add<CapsuleCollider>("Engine.CapsuleCollider")
        .Add<PhysicsSettings>("Engine.PhysicsSettings");
    Physics::Install();
}
} // namespace bm
