// Labels in the world: each glyph a quad of the shared atlas, facing the
// camera or lying in the object's x-y plane.
#include "engine/render/TextMesh.h"
#include "engine/render/passes/RenderPass.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace bm::draw {
namespace {

class TextPass final : public RenderPass {
public:
    Stage When() const override { return Stage::Sorted; }

    void Draw(CameraView& view, DrawContext& context) override {
        // Every label is laid out before any is gathered: a label whose glyphs
        // fill the atlas clears it, and the glyphs of those laid out before it
        // with it.
        for (int tries = 0; tries < 2; tries++) {
            uint64_t generation = GlyphAtlas::Get().Generation();
            World::Each<TextMesh>([&](TextMesh& tm) {
                if (view.InView(tm)) tm.Layout();
            });
            if (GlyphAtlas::Get().Generation() == generation) break;
        }
        World::Each<TextMesh>([&](TextMesh& tm) {
            if (view.InView(tm)) Gather(tm, view, context);
        });
    }

private:
    static void Gather(TextMesh& tm, CameraView& view, DrawContext& context) {
        const TextLayout& layout = tm.Layout();
        Vec2 off = tm.AnchorOffset();
        const Transform& t = tm.GetTransform();
        Vec3 scale = t.LossyScale();
        Vec3 right = (tm.billboard ? view.right : t.Rotation() * Vec3(1, 0, 0)) * scale.x;
        Vec3 up = (tm.billboard ? view.up : t.Rotation() * Vec3(0, 1, 0)) * scale.y;
        Vec3 origin = t.Position();
        float distance = glm::length(origin - view.eye);
        auto at = [&](float x, float y) { return origin + right * (x - off.x) + up * (y - off.y); };
        auto& blended = view.blended;
        for (const GlyphQuad& q : layout.quads) {
            GLuint tex = context.Bind(q.texture.Get());
            if (blended.empty() || blended.back().texture != tex || blended.back().distance != distance)
                blended.push_back({tm.sortOrder, distance, tex, false, {}});
            auto& v = blended.back().vertices;
            v.push_back({at(q.min.x, q.min.y), {q.uvMin.x, q.uvMax.y}, q.color});
            v.push_back({at(q.max.x, q.min.y), {q.uvMax.x, q.uvMax.y}, q.color});
            v.push_back({at(q.max.x, q.max.y), {q.uvMax.x, q.uvMin.y}, q.color});
            v.push_back({at(q.min.x, q.max.y), {q.uvMin.x, q.uvMin.y}, q.color});
        }
    }
};

} // namespace

std::unique_ptr<RenderPass> MakeTextPass() { return std::make_unique<TextPass>(); }

} // namespace bm::draw
