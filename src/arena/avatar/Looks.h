#pragma once
// Looks on any avatar model. A face is a cell of the face atlas and a hair
// colour a cell of the hair palette, both shown through the renderer's atlas
// cell, so that dressing never copies a mesh and equal models still draw
// together.
#include "engine/scene/Component.h"

#include <string>

namespace bm {

class Object;

/// On a body model: shows a face of the look catalogue on its "skin_1" child.
class PlayerFaceUpdater : public Component {
public:
    void UpdateFace(const std::string& id);
    static void Describe(Fields<PlayerFaceUpdater>& f) { f.Inherit<Component>(); }
};

/// On a preview model: wears the costume of an id, replacing the last one.
class PlayerMeshUpdater : public Component {
public:
    Ref<Object> head;
    Ref<Object> body;
    void UpdateMesh(const std::string& id);
    static void Describe(Fields<PlayerMeshUpdater>& f) { f.Inherit<Component>(); }
};

/// Puts every renderer of a hair model on palette cell `index` (8 x 8 cells).
void SetHairColour(Object& hair, int index);

} // namespace bm
