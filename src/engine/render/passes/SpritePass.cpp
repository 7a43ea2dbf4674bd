// Sprites as blended quads in the object's x-y plane, or turned to face the
// camera; a camera's picture shown on one is flipped upright.
#include "engine/render/Renderer.h"
#include "engine/render/passes/RenderPass.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace bm::draw {
namespace {

Vec4 SpriteUv(const Sprite* sprite) {
    if (!sprite) return {0, 0, 1, 1};
    Texture* t = sprite->texture.Get();
    if (!t || t->width <= 0 || t->height <= 0) return {0, 0, 1, 1};
    Rect r = sprite->Texels();
    return {r.x / t->width, r.y / t->height, (r.x + r.width) / t->width, (r.y + r.height) / t->height};
}

class SpritePass final : public RenderPass {
public:
    Stage When() const override { return Stage::Sorted; }

    void Draw(CameraView& view, DrawContext& context) override {
        World::Each<SpriteRenderer>([&](SpriteRenderer& r) {
            if (!view.InView(r)) return;
            const Transform& t = r.GetTransform();
            Vec2 size = r.WorldSize();
            Vec3 scale = t.LossyScale();
            Vec3 right, up;
            if (r.billboard) {
                right = view.right * (size.x * scale.x * 0.5f);
                up = view.up * (size.y * scale.y * 0.5f);
            } else {
                // Seen by a camera that looks along +z, +x of the sprite is on the right.
                right = t.TransformDirection({size.x * scale.x * 0.5f, 0, 0});
                up = t.TransformDirection({0, size.y * scale.y * 0.5f, 0});
            }
            const Sprite* sprite = r.sprite.Get();
            Blended b{r.sortOrder,
                      glm::length(t.Position() - view.eye),
                      context.Bind(sprite ? sprite->texture.Get() : nullptr),
                      false,
                      {}};
            if (sprite && sprite->texture && sprite->texture->renderTarget) b.flipV = true;
            Quad(b.vertices, t.Position(), right, up, r.color, SpriteUv(sprite));
            view.blended.push_back(std::move(b));
        });
    }
};

} // namespace

std::unique_ptr<RenderPass> MakeSpritePass() { return std::make_unique<SpritePass>(); }

} // namespace bm::draw
