#pragma once
// The game's window: a portrait SDL window with an OpenGL ES 3.0 context, the
// event pump that feeds Input and the application notices, and the main loop
// paced to the target frame rate. A window wider than 3:4 shows the game
// pillar-boxed. Without a display or an ES 3 context, Open throws WindowError
// with one line for the user; the program then exits with code 1. It is
// named apart from the interface's Window component: two classes of one name
// in one program would share one destructor, and the linker keeps either.
#include "engine/core/Math.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace bm {

struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Parses a window size "WxH"; nothing when malformed or out of range.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Brindlemoor";
    /// Not shown on screen: for shots and tests (with SDL_VIDEODRIVER=offscreen too).
    bool hidden = false;
    /// Smoothed edges; negative picks what the driver does cheaply.
    int msaaSamples = -1;
};

class DeviceWindow {
public:
    /// Opens the one window and hooks the drawing into the frame.
    static DeviceWindow& Open(const WindowOptions& options = {});
    /// The open window, or null.
    static DeviceWindow* Current();
    /// Closes the window and its context.
    static void Close();

    /// Feeds this frame's events to Input and the engine's notices.
    void PumpEvents();
    /// Shows the frame just drawn.
    void Present();
    /// Runs frames until a quit is asked for (window close, SIGINT, SIGTERM,
    /// Engine::RequestQuit). The caller then calls Engine::Shutdown.
    void Run();
    /// Writes the last drawn frame as PNG; an error text, empty on success.
    std::string Screenshot(const std::string& file) const;

    /// The game's picture inside the window, in window pixels from the bottom left.
    Rect GameRect() const { return gameRect; }
    bool Minimised() const { return minimised; }

    ~DeviceWindow();

private:
    DeviceWindow() = default;
    void Layout();
    Vec2 ToGame(int x, int y) const;
    void* window = nullptr;
    void* context = nullptr;
    Rect gameRect;
    int windowWidth = 0, windowHeight = 0;
    bool minimised = false;
    bool shownAtStart = true; // a window opened hidden draws off screen and never rests
};

/// The game picture's size for a window: full height, at most 3:4 wide.
Vec2 PillarBoxedSize(int windowWidth, int windowHeight);

} // namespace bm
