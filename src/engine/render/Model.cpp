/*
 * Bakes each part's scale, then rotation, then position into the mesh's vertices, so later edits
 * to parts show only after Rebuild.
 */
#include "engine/render/Model.h"

namespace bm {

Mesh& Model::GetMesh() {
    if (mesh) return *mesh;
    mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->path = path;
    for (const ModelPart& p : parts) {
        Mat4 m = glm::translate(Mat4(1), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Mat4(1), p.scale);
        AddShape(*mesh, p.shape, {p.segments, p.rounding, p.thickness, p.length}, m, p.color, p.textured);
    }
    return *mesh;
}

} // namespace bm
