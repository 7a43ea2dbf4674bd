#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"

namespace bm {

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
        .Add<ParticleSystem>("Render.ParticleSystem");
    // Hooks outlive Engine::Reset, so the pass goes in once.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddHook(Phase::Visibility, "visibility", &Visibility::Run);
    }
}

} // namespace bm
