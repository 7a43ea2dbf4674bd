#pragma once
// The screen-space drawing list that the widgets fill each frame and the
// renderer draws over the 3D view: textured, coloured triangles in pixels
// (origin bottom left, y up), in order, each run with one texture and an
// optional clip rectangle.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <vector>

namespace bm {

struct UiVertex {
    Vec2 position; // pixels, y up
    Vec2 uv;       // 0..1, v down from the top of the texture
    Color color;   // multiplied with the texel, straight alpha
};

struct UiRun {
    Ref<Texture> texture; // absent: plain white
    bool clipped = false;
    Rect clip; // pixels, y up
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiRun> runs;

    void Clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
        hasRun = false;
        currentTexture = nullptr;
    }
    /// Starts a run when texture or clip change; quads added after it join it.
    void SetState(const Texture* texture, const Rect* clip);
    /// Corners in order bottom left, bottom right, top right, top left.
    void AddQuad(const UiVertex (&corners)[4]);
    void AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& localIndices);

private:
    const Texture* currentTexture = nullptr;
    bool currentClipped = false;
    Rect currentClip;
    bool hasRun = false;
};

/// Where finished lists go. The widgets submit one list a frame (after
/// layout); the renderer draws the newest one over the scene.
class UiOverlay {
public:
    static UiDrawList& Current();
};

} // namespace bm
