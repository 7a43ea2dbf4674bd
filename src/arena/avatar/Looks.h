#pragma once
// Looks on any avatar model. A face is a cell of the face atlas and a hair
// colour a cell of the hair palette, both shown through the renderer's atlas
// cell, so that dressing never copies a mesh and equal models still draw
// together.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <string>

namespace bm {

class Object;

/// On a body model: shows a face of the look catalogue on its "skin_1" child.
class PlayerFaceUpdater : public Component {
public:
    Ref<MeshRenderer> meshRenderer; // the face's renderer, found when created
    void Awake() override;
    void UpdateFace(const std::string& id);
    static void Describe(Fields<PlayerFaceUpdater>& f) { f.Inherit<Component>(); }

private:
    MeshRenderer* FindFace();
};

/// On a preview model: wears the costume of an id, replacing the last one.
class PlayerMeshUpdater : public Component {
public:
    Ref<Object> head;
    Ref<Object> body;
    void UpdateMesh(const std::string& id);
    static void Describe(Fields<PlayerMeshUpdater>& f) { f.Inherit<Component>(); }
};

/// A ring in a circle colour under a preview: the same 62-point outline as an
/// avatar's, with its fill sprite scaled to the radius. With `updateRadius`
/// it follows `radius` every frame, so a screen can tween it open.
class PlayerRadiusDrawer : public Component {
public:
    Vec3 offset{0};
    float radius = 1;
    float radiusToSpriteRatio = 1.6f;
    float width = 0.08f;
    bool updateRadius = false;

    void UpdateColor(const std::string& id);
    void Start() override;
    void Update() override;
    static void Describe(Fields<PlayerRadiusDrawer>& f) {
        f.Inherit<Component>();
        f("offset", &PlayerRadiusDrawer::offset)("radius", &PlayerRadiusDrawer::radius);
        f("radiusToSpriteRatio", &PlayerRadiusDrawer::radiusToSpriteRatio)("width", &PlayerRadiusDrawer::width);
        f("updateRadius", &PlayerRadiusDrawer::updateRadius);
    }

private:
    void Find();
    void Draw();
    Ref<LineRenderer> lineRenderer;
    Ref<SpriteRenderer> radiusSpriteRenderer;
};

/// Puts every renderer of a hair model on palette cell `index` (8 x 8 cells).
void SetHairColour(Object& hair, int index);

/// The edge drawn around a name shown in its leader's colour. Names are edged
/// in deep ink, which a dark colour melts into (a navy name on its navy ring);
/// those get a cream edge instead, so every name reads over its own ring and
/// every floor.
Color NameOutline(Color fill);

} // namespace bm
