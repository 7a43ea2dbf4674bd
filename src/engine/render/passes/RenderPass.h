#pragma once
// One kind of renderer, drawn for one camera. The frame renderer runs its
// passes for every camera in three stages: solid passes draw straight into
// the camera's target and set up the GL state they need; sorted passes hand
// their blended quads to the camera's queue, which is sorted by sort order,
// then far to near, and drawn with neighbours of one picture in one call;
// overlaid passes draw after the queue, with its flat program in use, no
// culling and the depth buffer read but not written.
//
// A new kind of renderer is one more pass: a file with its class and a
// Make function, named below and listed by the frame renderer in drawing
// order.
#include "engine/render/Visibility.h"
#include "engine/render/passes/DrawContext.h"

#include <memory>
#include <string>
#include <vector>

namespace bm::draw {

/// Quads of one picture at one distance, four corners each.
struct Blended {
    int sortOrder;
    float distance;
    GLuint texture;
    bool flipV;
    std::vector<FlatVertex> vertices;
};

/// One camera's view as it draws, and its queue of blended things.
struct CameraView {
    Camera& camera;
    Frustum frustum;
    Mat4 viewProj;
    Vec3 eye, right, up;             // the camera's position and its screen axes in the world
    float groundHeight;              // where blob shadows lie
    std::vector<FlatVertex> shadows; // drawn first in the queue, under everything else blended
    std::vector<Blended> blended;

    bool InView(Renderer& r) const { return Visibility::InView(camera, frustum, r); }
};

/// A quad about its centre; uv is left, top, right, bottom in texture space (v down).
inline void Quad(std::vector<FlatVertex>& out, Vec3 centre, Vec3 right, Vec3 up, Color c, Vec4 uv = {0, 0, 1, 1}) {
    out.push_back({centre - right - up, {uv.x, uv.w}, c});
    out.push_back({centre + right - up, {uv.z, uv.w}, c});
    out.push_back({centre + right + up, {uv.z, uv.y}, c});
    out.push_back({centre - right + up, {uv.x, uv.y}, c});
}

class RenderPass {
public:
    enum class Stage { Solid, Sorted, Overlaid };
    virtual ~RenderPass() = default;
    virtual Stage When() const = 0;
    /// Makes the pass's own GPU objects: an error text, empty on success.
    virtual std::string Init(DrawContext&) { return {}; }
    virtual void Draw(CameraView& view, DrawContext& context) = 0;
    /// Frees the GPU copies of assets that are gone.
    virtual void Sweep() {}
};

/// Mesh renderers, instanced by mesh and material, with their blob shadows.
std::unique_ptr<RenderPass> MakeMeshPass();
std::unique_ptr<RenderPass> MakeSpritePass();
std::unique_ptr<RenderPass> MakeParticlePass();
/// 3D labels, laid out all before any is gathered.
std::unique_ptr<RenderPass> MakeTextPass();
/// Line renderers as ribbons that face the camera, one call each.
std::unique_ptr<RenderPass> MakeLinePass();

} // namespace bm::draw
