/*
 * Runs the game in a single SDL window with an OpenGL ES 3.0 context: it opens the window, turns
 * events into engine input and notices, and paces the frames. Open comes first, as it builds the
 * one instance that Current hands out and Close destroys. Run then repeats one round: PumpEvents,
 * an engine frame, Present and a sleep until the next frame is due. Layout decides where the
 * game's picture lies in the window; ToGame and Present rely on the rectangle it leaves, so it
 * runs at opening and again when the size changes.
 */
#include "engine/device/DeviceWindow.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace bm {
namespace {
// Never torn down by static destruction: the driver may be gone by then.
DeviceWindow* current = nullptr;
// A signal handler may interrupt the program anywhere, so it does no more than set this flag;
// PumpEvents acts on it later in ordinary code.
volatile std::sig_atomic_t signalled = 0;

void OnSignal(int) { signalled = 1; }

SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }
} // namespace

// "540x960" is split at the first "x" into 540 and 960. Both sides must lie between 160 and 8192,
// limits included; anything else gives nothing.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseInvariantInt(text.substr(0, x));
    auto h = ParseInvariantInt(text.substr(x + 1));
    if (!w || !h || *w < 160 || *h < 160 || *w > 8192 || *h > 8192) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(*w), static_cast<int>(*h)};
}

// The height is used in full and the width is held to three quarters of it. 1920x1080 gives
// 810x1080 with bars at the sides, while 540x960 stays as it is because 540 is below the limit of
// 720.
Vec2 PillarBoxedSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    int maxWidth = h * 3 / 4;
    return {float(std::min(w, maxWidth)), float(h)};
}

DeviceWindow& DeviceWindow::Open(const WindowOptions& options) {
    // There is one window at a time: a second call returns the open one and ignores its options.
    if (current) return *current;
    // Our own handlers turn SIGINT and SIGTERM into a quit request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot open a window: no display (") + SDL_GetError() + ")");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!w) {
        // The error text is copied before the clean-up, as later SDL calls may replace it. Each
        // failure below undoes the steps so far in reverse order, so a failed Open leaves nothing
        // behind and may be tried again.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot draw: no OpenGL ES 3.0 context (" + why + ")");
    }
    SDL_GL_MakeCurrent(w, ctx);
    // Vsync where the display gives it; the loop paces itself anyway.
    SDL_GL_SetSwapInterval(1);
    // Needs the context to be current already. An empty text means success.
    std::string error = Graphics::Init(options.msaaSamples);
    if (!error.empty()) {
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot draw: " + error);
    }
    current = new DeviceWindow();
    current->window = w;
    current->shownAtStart = !options.hidden;
    current->context = ctx;
    // Uses the window stored just above and sets the game's screen size, so it must come before
    // the first frame.
    current->Layout();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    SDL_StartTextInput();
    return *current;
}

DeviceWindow* DeviceWindow::Current() { return current; }

// References handed out by Open are invalid afterwards. Without an open window this does nothing,
// and Open may be called again later.
void DeviceWindow::Close() {
    delete current;
    current = nullptr;
}

DeviceWindow::~DeviceWindow() {
    // Goes first, while the context still exists, because graphics resources can only be released
    // through it. The context then goes before its window.
    Graphics::Shutdown();
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(Sdl(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Events give positions in window units while drawing counts pixels, and the two can differ on
// scaled displays, so both sizes are fetched.
void DeviceWindow::Layout() {
    SDL_GetWindowSize(Sdl(window), &windowWidth, &windowHeight);
    int fbW = 0, fbH = 0;
    SDL_GL_GetDrawableSize(Sdl(window), &fbW, &fbH);
    Vec2 game = PillarBoxedSize(fbW, fbH);
    // The picture is centred: a drawable 1920 wide with a game 810 wide starts at (1920 - 810) / 2
    // = 555. The floor keeps the edge on a whole pixel.
    gameRect = {std::floor((fbW - game.x) * 0.5f), 0, game.x, game.y};
    Graphics::SetScreenSize(static_cast<int>(game.x), static_cast<int>(game.y));
}

// Scales window units to pixels, then takes off the picture's corner. With a 1920x1080 window and
// drawable, x 555 becomes 0 and y 0 becomes 1080. Points on the side bars are not clamped: they
// come out negative or beyond the game's width.
Vec2 DeviceWindow::ToGame(int x, int y) const {
    int fbW = 0, fbH = 0;
    SDL_GL_GetDrawableSize(Sdl(window), &fbW, &fbH);
    float sx = windowWidth > 0 ? float(fbW) / windowWidth : 1, sy = windowHeight > 0 ? float(fbH) / windowHeight : 1;
    // Window rows count down from the top; the game's count up from the bottom.
    return {x * sx - gameRect.x, fbH - y * sy - gameRect.y};
}

void DeviceWindow::PumpEvents() {
    if (signalled) {
        // Cleared before the request, so one signal asks to quit once.
        signalled = 0;
        Engine::RequestQuit();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Engine::RequestQuit();
            break;
        case SDL_MOUSEMOTION:
            Input::MovePointer(ToGame(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) Input::PressPointer(ToGame(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) Input::ReleasePointer(ToGame(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            Input::AddScroll(e.wheel.preciseY);
            break;
        // Typed characters arrive here, already shaped by the keyboard layout; the key cases below
        // report named keys, so a letter such as A can come through both ways.
        case SDL_TEXTINPUT:
            Input::Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                Input::PressKey(Key::Back);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                Input::PressKey(Key::Enter);
                break;
            case SDLK_BACKSPACE:
                Input::PressKey(Key::Backspace);
                break;
            case SDLK_DELETE:
                Input::PressKey(Key::Delete);
                break;
            case SDLK_LEFT:
                Input::PressKey(Key::Left);
                break;
            case SDLK_RIGHT:
                Input::PressKey(Key::Right);
                break;
            case SDLK_HOME:
                Input::PressKey(Key::Home);
                break;
            case SDLK_END:
                Input::PressKey(Key::End);
                break;
            case SDLK_TAB:
                Input::PressKey(Key::Tab);
                break;
            case SDLK_SPACE:
                Input::PressKey(Key::Space);
                break;
            case SDLK_a:
                Input::PressKey(Key::A);
                break;
            default:
                break;
            }
            break;
        case SDL_WINDOWEVENT: {
            // The window flags that mean it is still out of sight. A window opened hidden carries
            // the hidden flag all along, so for it that flag is left out; otherwise it could never
            // leave the minimised state.
            const Uint32 resting = SDL_WINDOW_MINIMIZED | (shownAtStart ? SDL_WINDOW_HIDDEN : 0);
            switch (e.window.event) {
            case SDL_WINDOWEVENT_HIDDEN:
                // Unmapped by the desktop (another workspace, a hiding window
                // manager): it rests as if minimised.
                if (!shownAtStart) break;
                [[fallthrough]];
            case SDL_WINDOWEVENT_MINIMIZED:
                // Hidden and minimised events may both come for one action; the flag makes sure
                // that the engine is told of the pause once.
                if (!minimised) Engine::NotifyPause(true);
                minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_EXPOSED:
                // Any of these events may announce the return, but some can come while the window
                // is still away, so the window's own flags have the last word.
                if (minimised && !(SDL_GetWindowFlags(Sdl(window)) & resting)) {
                    minimised = false;
                    Engine::NotifyPause(false);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Engine::NotifyFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Engine::NotifyFocus(false);
                break;
            // SDL sends this for every change of size, whether by the user or by the program.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Layout();
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }
}

// The drawable size is asked for afresh, while the game's rectangle is the one from the last
// Layout.
void DeviceWindow::Present() {
    int fbW = 0, fbH = 0;
    SDL_GL_GetDrawableSize(Sdl(window), &fbW, &fbH);
    Graphics::Present(fbW, fbH, static_cast<int>(gameRect.x), static_cast<int>(gameRect.y),
                      static_cast<int>(gameRect.width), static_cast<int>(gameRect.height));
    SDL_GL_SwapWindow(Sdl(window));
}

void DeviceWindow::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    bool pauseDelivered = false;
    while (!Engine::QuitRequested()) {
        PumpEvents();
        // A quit that came with the events ends the loop before another frame is run.
        if (Engine::QuitRequested()) break;
        if (minimised) {
            // One frame hands out the pause notice; then the game sleeps until
            // an event comes, using next to no processor.
            if (!pauseDelivered) {
                Graphics::SetDrawing(false);
                Engine::Frame(0);
                Graphics::SetDrawing(true);
                pauseDelivered = true;
            }
            // Passing no event leaves it in the queue for the next PumpEvents. A signal puts
            // nothing in the queue, so the limit of 250 ms also bounds how long a quit by signal
            // can go unnoticed.
            SDL_WaitEventTimeout(nullptr, 250);
            // Restarts the clock, so the first frame after the pause does not get the whole time
            // asleep as its step.
            last = next = Clock::now();
            continue;
        }
        pauseDelivered = false;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        Engine::Frame(dt);
        Present();
        int fps = std::max(1, Engine::TargetFrameRate());
        // The deadline moves by a fixed step, 16,666,666 ns at 60 frames a second, rather than
        // from the current time. A frame that ran 5 ms late is followed by a shorter sleep, and
        // the average rate holds. Past 100 ms the delay is dropped instead.
        next += std::chrono::nanoseconds(1'000'000'000LL / fps);
        now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > std::chrono::milliseconds(100))
            next = now; // fell far behind: do not rush to catch up
    }
}

std::string DeviceWindow::Screenshot(const std::string& file) const { return Graphics::SaveScreenshot(file); }

} // namespace bm
