#pragma once
// Things drawn in the world. Every renderer has world bounds for frustum
// culling; the visibility pass tells its object's components when it comes
// into or leaves the view of any camera (OnBecameVisible/OnBecameInvisible),
// with or without a screen. Renderers draw their transform's pose as it stands
// in the visibility phase: a physics body keeps its own pose and writes the
// one blended by Engine::FixedStepFraction into its transform before then.
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"

namespace bm {

class CullGroup;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;
    /// Draw order among blended things: higher draws later, on top.
    int sortOrder = 0;
    static void Describe(Fields<Renderer>& f) {
        f.Inherit<Component>();
        f("sortOrder", &Renderer::sortOrder);
    }
    /// World-space bounding sphere; false when there is nothing to draw.
    virtual bool WorldBounds(Vec3& centre, float& radius) const = 0;
    /// Whether WorldBounds would find anything to draw, without working out where.
    virtual bool HasBounds() const {
        Vec3 centre;
        float radius;
        return WorldBounds(centre, radius);
    }
    /// Whether HasBounds changes only when the renderer's own fields are set
    /// (a mesh renderer given or robbed of its mesh), never as it plays, as a
    /// particle system's does. A group of such renderers that stays in view
    /// keeps their answers, looking again only at its regular full test.
    virtual bool BoundsSettled() const { return false; }
    /// In view of some camera as of the last visibility pass.
    bool IsVisible() const { return visible; }

private:
    friend class Visibility;
    friend class CullGroup;
    static constexpr uint32_t Held = ~0u;
    bool visible = false;
    uint64_t seenPass = 0;
    CullGroup* group = nullptr; // the group whose bound holds this renderer, if any
    uint32_t looseSlot = Held;  // its place among the renderers of no group
};

/// A lit mesh: a model's merged mesh (or a mesh made in code) with a
/// material, tinted per instance and showing one atlas cell. Equal mesh and
/// material draw instanced, in one call.
class MeshRenderer : public Renderer {
public:
    Ref<Model> model;
    Ref<Mesh> mesh; // used when there is no model
    Ref<Material> material;
    Color color = Color::White();
    int atlasCell = 0;
    /// Radius of the soft shadow drawn on the ground below; 0 for none.
    float blobShadow = 0;
    static void Describe(Fields<MeshRenderer>& f) {
        f.Inherit<Renderer>();
        f("model", &MeshRenderer::model)("mesh", &MeshRenderer::mesh)("material", &MeshRenderer::material);
        f("color", &MeshRenderer::color)("atlasCell", &MeshRenderer::atlasCell)("blobShadow",
                                                                                &MeshRenderer::blobShadow);
    }
    Mesh* GetMesh() const;
    bool WorldBounds(Vec3& centre, float& radius) const override;
    bool HasBounds() const override;
    bool BoundsSettled() const override { return true; }
};

/// A sprite as a quad in the object's x-y plane (turn the object to lay it on
/// the ground), blended, ordered by sort order then distance.
class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    Vec2 size{0};           // units; zero takes the sprite's pixels per unit
    bool billboard = false; // turns to face the camera
    static void Describe(Fields<SpriteRenderer>& f) {
        f.Inherit<Renderer>();
        f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("size", &SpriteRenderer::size);
        f("billboard", &SpriteRenderer::billboard);
    }
    Vec2 WorldSize() const;
    bool WorldBounds(Vec3& centre, float& radius) const override;
    bool BoundsSettled() const override { return true; }
};

/// A polyline drawn as a ribbon that faces the camera, its colour running
/// from start to end.
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;
    float width = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;
    static void Describe(Fields<LineRenderer>& f) {
        f.Inherit<Renderer>();
        f("points", &LineRenderer::points)("useWorldSpace", &LineRenderer::useWorldSpace)("width",
                                                                                          &LineRenderer::width);
        f("startColor", &LineRenderer::startColor)("endColor", &LineRenderer::endColor)("loop", &LineRenderer::loop);
    }
    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    /// The points in world space.
    std::vector<Vec3> WorldPoints() const;
    bool WorldBounds(Vec3& centre, float& radius) const override;
};

} // namespace bm
