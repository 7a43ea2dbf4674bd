// Lines as ribbons turned towards the camera, their colour running from
// start to end; each is its own call, over the blended things.
#include "engine/render/Renderer.h"
#include "engine/render/passes/RenderPass.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace bm::draw {
namespace {

// Puts two corners at every point, one on each side of the line, and joins neighbouring pairs with
// two triangles.
void Ribbon(std::vector<FlatVertex>& out, std::vector<uint32_t>& indices, const LineRenderer& line, Vec3 eye) {
    auto pts = line.WorldPoints();
    // Repeating the first point closes the loop; with only two points it would just run back over
    // itself.
    if (line.loop && pts.size() > 2) pts.push_back(pts.front());
    size_t n = pts.size();
    float total = 0;
    std::vector<float> along(n, 0);
    // Running length: points at 0, 1 and 4 along a line get t = 0, 0.25 and 1, so colour follows
    // distance and not point count.
    for (size_t i = 1; i < n; i++) along[i] = total += glm::length(pts[i] - pts[i - 1]);
    auto base = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < n; i++) {
        // Inner points take the direction between both neighbours, so adjoining segments share
        // their corners; the ends use their single neighbour.
        Vec3 tangent = SafeNormalize(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
        Vec3 side = SafeNormalize(glm::cross(tangent, eye - pts[i])) * (line.width * 0.5f);
        float t = total > 0 ? along[i] / total : 0;
        Color c = Color::Lerp(line.startColor, line.endColor, t);
        out.push_back({pts[i] - side, {t, 1}, c});
        out.push_back({pts[i] + side, {t, 0}, c});
    }
    // Writing i + 1 < n also holds for no points, where n - 1 would wrap.
    for (uint32_t i = 0; i + 1 < n; i++)
        for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) indices.push_back(base + i * 2 + k);
}

class LinePass final : public RenderPass {
public:
    Stage When() const override { return Stage::Overlaid; }

    void Draw(CameraView& view, DrawContext& context) override {
        World::Each<LineRenderer>([&](LineRenderer& r) {
            if (!view.InView(r)) return;
            std::vector<FlatVertex> v;
            std::vector<uint32_t> idx;
            Ribbon(v, idx, r, view.eye);
            context.DrawFlat(v, context.White(), false, &idx);
        });
    }
};

} // namespace

std::unique_ptr<RenderPass> MakeLinePass() { return std::make_unique<LinePass>(); }

} // namespace bm::draw
