// Particles as soft spots facing the camera, growing and changing colour
// over their lives; a system's particles sort together, by its place.
#include "engine/render/ParticleSystem.h"
#include "engine/render/passes/RenderPass.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace bm::draw {
namespace {

class ParticlePass final : public RenderPass {
public:
    Stage When() const override { return Stage::Sorted; }

    void Draw(CameraView& view, DrawContext& context) override {
        World::Each<ParticleSystem>([&](ParticleSystem& p) {
            if (p.Particles().empty() || !view.InView(p)) return;
            Blended b{p.sortOrder, glm::length(p.GetTransform().Position() - view.eye), context.Soft(), false, {}};
            for (auto& q : p.Particles()) {
                float t = Clamp01(q.age / std::max(q.life, 1e-4f));
                float size = p.size * Lerp(1, p.endSize, t) * 0.5f;
                Quad(b.vertices, q.position, view.right * size, view.up * size,
                     Color::Lerp(p.startColor, p.endColor, t));
            }
            view.blended.push_back(std::move(b));
        });
    }
};

} // namespace

std::unique_ptr<RenderPass> MakeParticlePass() { return std::make_unique<ParticlePass>(); }

} // namespace bm::draw
