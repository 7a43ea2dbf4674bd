#pragma once
// The physics layer's registration: bodies, colliders and settings by name,
// and the system's hooks.
namespace bm {
void RegisterPhysicsTypes();
}
