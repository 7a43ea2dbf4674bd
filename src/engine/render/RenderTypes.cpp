#include "engine/render/RenderTypes.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CullGroup.h"
#include "engine/render/DemoGrid.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace bm {
namespace {
/// Pictures (PNG, and SVG at its own size) become textures, rows from the top.
std::unique_ptr<Asset> LoadPicture(const std::filesystem::path& file, const std::string&) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error(file.string() + ": cannot read the picture (" + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto t = std::make_unique<Texture>();
    t->Resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; y++)
        std::memcpy(&t->pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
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
