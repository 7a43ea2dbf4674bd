#pragma once
// The drawing back end on OpenGL ES 3.0. Once a context is current (the
// window makes one), Init hooks it into the frame's draw phase: every camera
// draws into the screen picture or its target texture, then the widgets'
// list goes on top. The screen picture has the game's size; the window shows
// it pillar-boxed, and it can be read back for a screenshot. What lives on the
// GPU belongs to a FrameRenderer made by Init and dropped by Shutdown.
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace bm {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    double drawMs = 0; // processor time of the draw phase, the driver's work included
};

class Graphics {
public:
    /// Needs a current ES 3 context. Returns an error text, empty on success.
    /// Negative samples choose: 4 on a GPU, none on the software driver,
    /// where multisampling doubles the cost of a frame.
    static std::string Init(int msaaSamples = -1);
    static void Shutdown();
    static bool Ready();

    /// The size of the screen picture in pixels; Input's screen size follows.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    /// Off, the draw phase draws nothing (the driver draws only for a shot).
    static void SetDrawing(bool on);
    static bool Drawing();
    /// Draws the cameras and the widgets now, as the draw phase does.
    static void DrawFrame();
    /// Copies the screen picture into the bound window framebuffer at the
    /// given rectangle (pixels from the bottom left), black around it.
    static void Present(int framebufferWidth, int framebufferHeight, int x, int y, int width, int height);

    /// The screen picture, RGBA, rows from the top.
    static std::vector<uint8_t> ReadScreen();
    /// Writes the screen picture as PNG; an error text, empty on success.
    static std::string SaveScreenshot(const std::string& file);
    static std::string SavePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);
    /// Copies a camera target's picture into its pixels (rows from the top).
    static bool ReadTexture(Texture& target);

    static const RenderStats& LastFrame();
    /// Without multisampling, smooths the 3D view's edges after drawing it
    /// (widgets stay crisp). It costs the software driver several
    /// milliseconds a frame, so it is off unless asked for, as for shots.
    static void SetSmoothEdges(bool on);
    /// Blob shadows lie on this level.
    static void SetGroundHeight(float y);
};

} // namespace bm
