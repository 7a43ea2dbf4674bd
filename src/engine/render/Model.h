#pragma once
// A model composed of primitive parts, as authored data. The parts are merged
// into one mesh on first use, so a model costs one draw call per material
// however many parts it has; copies of it share that mesh.
#include "engine/render/Primitives.h"

#include <memory>

namespace bm {

struct ModelPart {
    Shape shape = Shape::Box;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    Color color = Color::White();
    /// Shows the renderer's atlas cell, mapped 0..1 over each face.
    bool textured = false;
    int segments = 0;
    float rounding = 0.15f;
    float thickness = 0.2f;
    float length = 1;
    static void Describe(Fields<ModelPart>& f) {
        f("shape", &ModelPart::shape)("position", &ModelPart::position)("rotation", &ModelPart::rotation);
        f("scale", &ModelPart::scale)("color", &ModelPart::color)("textured", &ModelPart::textured);
        f("segments", &ModelPart::segments)("rounding", &ModelPart::rounding);
        f("thickness", &ModelPart::thickness)("length", &ModelPart::length);
    }
};

class Model : public Asset {
public:
    std::vector<ModelPart> parts;
    static void Describe(Fields<Model>& f) { f("parts", &Model::parts); }

    /// The merged mesh, built on first call and after Rebuild.
    Mesh& GetMesh();
    void Rebuild() { mesh.reset(); }

private:
    std::shared_ptr<Mesh> mesh;
};

} // namespace bm
