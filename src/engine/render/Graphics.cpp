/*
 * Keeps one static record of the screen's settings and, between Init and Shutdown, the renderer
 * that draws with them. Calls that draw or read pass to that renderer and do nothing or return an
 * empty result when there is none. Settings can be changed without a renderer and hold for the
 * next one; a new size or smoothing on a live one makes the screen picture again.
 */
#include "engine/render/Graphics.h"

#include "engine/render/FrameRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace bm {
namespace {

// The screen's settings outlive a context; everything on the GPU belongs to
// the renderer, made with the context and dropped with it.
struct Front {
    // The renderer keeps a reference to these settings, so they are declared before it and
    // destroyed after it.
    ScreenSettings settings;
    bool drawing = true;
    int hook = 0;
    std::unique_ptr<FrameRenderer> renderer;
};
Front& F() {
    static Front front;
    return front;
}

const RenderStats NoFrame;

} // namespace

std::string Graphics::Init(int msaaSamples) {
    auto& f = F();
    if (f.renderer) return {};
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Matches any 3.x version string; a null one means no context is current.
    if (!version || std::strstr(version, "OpenGL ES 3") == nullptr)
        return std::string("OpenGL ES 3.0 is not available (got ") + (version ? version : "no context") + ")";
    auto renderer = std::make_unique<FrameRenderer>(f.settings);
    // On failure the local renderer is dropped and nothing is stored or hooked, so Init can be
    // called again.
    if (std::string error = renderer->Init(msaaSamples); !error.empty()) return error;
    f.renderer = std::move(renderer);
    // The drawing switch is read here, so a direct call to DrawFrame draws even when it is off.
    f.hook = Engine::AddHook(Phase::Draw, "render", [] {
        if (F().drawing) DrawFrame();
    });
    return {};
}

void Graphics::Shutdown() {
    auto& f = F();
    if (!f.renderer) return;
    Engine::RemoveHook(f.hook);
    f.hook = 0;
    // Everything on the GPU goes with the context: a later one starts afresh,
    // at the stock size until its window sets its own.
    f.renderer->ForgetTextures();
    f.renderer.reset();
    // Smoothing and ground height keep their values for the next Init.
    f.settings.width = ScreenSettings{}.width;
    f.settings.height = ScreenSettings{}.height;
}

bool Graphics::Ready() { return F().renderer != nullptr; }

void Graphics::SetScreenSize(int width, int height) {
    auto& f = F();
    width = std::max(1, width);
    height = std::max(1, height);
    // Input is told even when the size is unchanged, before the early return that spares making
    // the picture again.
    Input::SetScreenSize({float(width), float(height)});
    if (f.settings.width == width && f.settings.height == height) return;
    f.settings.width = width;
    f.settings.height = height;
    if (f.renderer) f.renderer->MakeScreen();
}

int Graphics::ScreenWidth() { return F().settings.width; }
int Graphics::ScreenHeight() { return F().settings.height; }
void Graphics::SetDrawing(bool on) { F().drawing = on; }
bool Graphics::Drawing() { return F().drawing; }
const RenderStats& Graphics::LastFrame() { return F().renderer ? F().renderer->Stats() : NoFrame; }
void Graphics::SetGroundHeight(float y) { F().settings.groundHeight = y; }

void Graphics::SetSmoothEdges(bool on) {
    auto& f = F();
    if (f.settings.smoothing == on) return;
    f.settings.smoothing = on;
    if (f.renderer) f.renderer->MakeScreen();
}

void Graphics::DrawFrame() {
    if (auto& r = F().renderer) r->DrawFrame();
}

void Graphics::Present(int fbWidth, int fbHeight, int x, int y, int width, int height) {
    if (auto& r = F().renderer) r->Present(fbWidth, fbHeight, x, y, width, height);
}

std::vector<uint8_t> Graphics::ReadScreen() {
    auto& r = F().renderer;
    return r ? r->ReadScreen() : std::vector<uint8_t>{};
}

bool Graphics::ReadTexture(Texture& t) {
    auto& r = F().renderer;
    return r && r->ReadTexture(t);
}

std::string Graphics::SavePng(const std::string& file, const std::vector<uint8_t>& rgba, int w, int h) {
    // A negative size turns huge in the unsigned product, so the sign checks are needed too; 540
    // by 960 needs 2073600 bytes.
    if (rgba.size() < static_cast<size_t>(w) * h * 4 || w <= 0 || h <= 0) return "no picture to save";
    // The surface borrows the vector's memory: freeing it leaves the pixels alone, and rgba must
    // stay unchanged until then.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return SDL_GetError();
    int rc = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    return rc == 0 ? std::string() : std::string("cannot write ") + file + ": " + IMG_GetError();
}

std::string Graphics::SaveScreenshot(const std::string& file) {
    if (!Ready()) return "nothing is drawn: there is no screen";
    return SavePng(file, ReadScreen(), ScreenWidth(), ScreenHeight());
}

} // namespace bm
