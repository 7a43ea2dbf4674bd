#include "engine/render/RenderTypes.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CullGroup.h"
#include "engine/render/DemoGrid.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

namespace bm {
namespace {
/// Pictures (PNG, and SVG at its own size) become textures, rows from the
/// top; a drawing read ahead on a worker thread is taken as it stands.
std::unique_ptr<Asset> LoadPicture(const std::filesystem::path& file, const std::string&) {
    Picture picture;
    if (!Pictures::Take(file, picture)) picture = Pictures::Read(file);
    if (!picture.error.empty()) {
        Log::Error(picture.error);
        return nullptr;
    }
    auto t = std::make_unique<Texture>();
    t->width = picture.width;
    t->height = picture.height;
    t->pixels = std::move(picture.rgba);
    t->MarkChanged();
    return t;
}
} // namespace

void RegisterRenderTypes() {
    TypeRegistry::Get()
        .Add<Texture>("Render.Texture")
        .Add<Sprite>("Render.Sprite")
        .Add<Mesh>("Render.Mesh")
        .Add<Model>("Render.Model")
        .Add<Material>("Render.Material")
        .Add<Camera>("Render.Camera")
        .Add<Light>("Render.Light")
        .Add<MeshRenderer>("Render.MeshRenderer")
        .Add<SpriteRenderer>("Render.SpriteRenderer")
        .Add<LineRenderer>("Render.LineRenderer")
        .Add<CullGroup>("Render.CullGroup")
        .Add<ParticleSystem>("Render.ParticleSystem")
        .Add<TextMesh>("Render.TextMesh")
        .Add<DemoGrid>("Render.DemoGrid");
    Resources::RegisterLoader(".png", &LoadPicture);
    Resources::RegisterLoader(".svg", &LoadPicture);
    // Hooks outlive Engine::Reset, so the pass goes in once.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddHook(Phase::Visibility, "visibility", &Visibility::Run);
    }
}

} // namespace bm
