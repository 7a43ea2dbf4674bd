/*
 * Registers the navigation surface component with the type registry under its name.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/core/Types.h"
#include "engine/navigation/NavMesh.h"

namespace bm {
void RegisterNavigationTypes() { TypeRegistry::Get().Add<NavMeshSurface>("Engine.NavMeshSurface"); }
} // namespace bm
