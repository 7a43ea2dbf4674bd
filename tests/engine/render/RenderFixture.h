#pragma once
// Scene tests that draw: one hidden window (offscreen where no display is
// set) shared by the whole test program, a fresh scene per test, and small
// helpers to place a camera and meshes.
#include "engine/device/DeviceWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "support/SceneFixture.h"

#include <cstdlib>

namespace bm::test {

class RenderFixture : public SceneFixture {
protected:
    static void SetUpTestSuite() {
        RegisterRenderTypes();
        WindowOptions o;
        o.width = 90;
        o.height = 160;
        o.hidden = true;
        if (const char* m = std::getenv("BRINDLE_MSAA")) o.msaaSamples = std::atoi(m);
        // Left open to the end: closing a context leaves some of the driver's
        // own allocations behind, which the leak check would count.
        DeviceWindow::Open(o);
    }
    void SetUp() override {
        SceneFixture::SetUp();
        Graphics::SetScreenSize(90, 160);
        Graphics::SetDrawing(true);
    }

    Camera& MakeCamera(Vec3 position, Color background, Vec3 euler = {0, 0, 0}) {
        Object& o = Object::Create("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        auto* c = o.Add<Camera>();
        c->backgroundColor = background;
        return *c;
    }
    /// An unlit material of one colour, kept for the test's length.
    Material& Flat(Color c) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->color = c;
        materials.back()->lit = false;
        return *materials.back();
    }
    Model& Cube() {
        if (!cube) {
            cube = std::make_unique<Model>();
            cube->parts.push_back({});
        }
        return *cube;
    }
    MeshRenderer& Place(Vec3 position, Material* material, Model* model = nullptr) {
        Object& o = Object::Create("Thing");
        o.GetTransform().SetPosition(position);
        auto* r = o.Add<MeshRenderer>();
        r->model = model ? model : &Cube();
        r->material = material;
        return *r;
    }
    static const uint8_t* Pixel(const std::vector<uint8_t>& rgba, int width, int x, int yFromTop) {
        return &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    }

    std::unique_ptr<Model> cube;
    std::vector<std::unique_ptr<Material>> materials;
};

} // namespace bm::test
