#pragma once
// Everything drawn on one GL context, owned by one object that lives as long
// as the context does: the screen picture, the cameras' target textures, the
// shared drawing context and the passes, one per kind of renderer. A frame
// draws every camera into its target, those with a texture first, smooths
// the 3D view if asked and lays the widgets' list on top.
#include "engine/render/passes/RenderPass.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bm {

class Camera;

/// The choices that outlive a context: the screen's size, smoothing, the ground's level.
struct ScreenSettings {
    int width = 540, height = 960;
    bool smoothing = false;
    float groundHeight = 0;
};

class FrameRenderer {
public:
    explicit FrameRenderer(const ScreenSettings& settings) : settings(settings) {}
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;
    /// Before the context goes, which takes every GL object along: tells the
    /// textures with GPU copies that they have none.
    void ForgetTextures() { context.ForgetTextures(); }

    /// Needs a current ES 3 context: an error text, empty on success.
    std::string Init(int msaaSamples);
    /// Makes the screen picture again for a new size or smoothing.
    void MakeScreen();
    void DrawFrame();
    void Present(int framebufferWidth, int framebufferHeight, int x, int y, int width, int height);
    std::vector<uint8_t> ReadScreen();
    bool ReadTexture(Texture& target);
    const RenderStats& Stats() { return context.Stats(); }

private:
    struct Target {
        GLuint fbo = 0, depth = 0, texture = 0;
        int width = 0, height = 0;
    };

    void DrawCamera(Camera& camera, int width, int height);
    void DrawQueue(draw::CameraView& view);
    void DrawWidgets();
    void SmoothInto();
    Target& TargetOf(Texture& texture);
    GLuint DrawFbo() const { return msFbo ? msFbo : sceneFbo ? sceneFbo : screenFbo; }
    void Sweep();

    const ScreenSettings& settings;
    int samples = 0;
    uint64_t frames = 0;
    // The screen picture: with multisampling, drawn into multisampled colour
    // and depth, then resolved into its texture.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint screenFbo = 0, screenTex = 0, screenDepth = 0;
    // With smoothing after the fact, the 3D view is drawn here first.
    GLuint sceneFbo = 0, sceneTex = 0, sceneDepth = 0;
    draw::Program smooth;
    draw::DrawContext context;
    std::vector<std::unique_ptr<draw::RenderPass>> passes; // in drawing order
    std::unordered_map<uint64_t, Target> targets;
};

} // namespace bm
