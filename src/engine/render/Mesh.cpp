/*
 * Refits the bounds and raises the version, so call it after editing vertices or the renderer
 * keeps its old upload.
 */
#include "engine/render/Mesh.h"

namespace bm {

void Mesh::MarkChanged() {
    version++;
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

} // namespace bm
