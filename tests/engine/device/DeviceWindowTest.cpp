/*
 * Pushes SDL events at the current device window and checks what comes out as input, pause notices
 * and the end of the main loop, then reads pixels back to check the presented picture. Events pass
 * through SDL's own queue, so a test sees no change until PumpEvents runs, and pause notices are
 * looked for only after one more frame. The last test closes the window and opens one again, so it
 * also covers what happens to uploaded textures.
 */
#include "../render/RenderFixture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <csignal>

namespace bm::test {
namespace {

TEST(PillarBox, WiderThanThreeByFourKeepsTheHeight) {
    // Each row is window width and height, then the expected game size. At 1280 x 720 the width is
    // cut to 720 * 3 / 4 = 540; at 432 x 960 the window is already narrower than 3:4, so nothing
    // is cut.
    const std::array<std::array<int, 4>, 4> table{{
        {540, 960, 540, 960},  // portrait: all of it
        {1280, 720, 540, 720}, // landscape: a 3:4 middle
        {720, 960, 720, 960},  // exactly 3:4
        {432, 960, 432, 960},  // narrower phones
    }};
    for (auto& [w, h, gw, gh] : table) EXPECT_EQ(PillarBoxedSize(w, h), Vec2(gw, gh)) << w << "x" << h;
}

class WindowLoop : public RenderFixture {
protected:
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
};

struct PauseProbe : Component {
    std::vector<bool> pauses;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

TEST_F(WindowLoop, EventsBecomeInputAndNotices) {
    DeviceWindow& w = *DeviceWindow::Current();
    // Push fills in no width or height, so the positive size checked below cannot have come from
    // the event.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED);
    w.PumpEvents();
    Rect game = w.GameRect();
    ASSERT_GT(game.height, 0);
    EXPECT_EQ(Input::ScreenSize(), Vec2(game.width, game.height));

    // Window rows count from the top; the game's from the bottom.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    w.PumpEvents();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_NEAR(Input::PointerPosition().y, game.height - 20, 1.5f);

    auto* probe = Object::Create("Probe").Add<PauseProbe>();
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    w.PumpEvents();
    EXPECT_TRUE(w.Minimised());
    Frames(1);
    // Comparing the whole list catches a repeated notice as well as a missing one.
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    w.PumpEvents();
    Frames(1);
    EXPECT_FALSE(w.Minimised());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowLoop, PresentPillarBoxesTheGamePicture) {
    MakeCamera({0, 0, -5}, Color(1, 0, 0));
    Frames(1);
    // A landscape framebuffer of 160 x 90 shows the 3:4 picture in its middle.
    Graphics::SetScreenSize(66, 90);
    Frames(1);
    // The side bars are (160 - 66) / 2 = 47 wide, so the picture covers columns 47 to 112: column
    // 80 lies inside it, 10 and 150 in the bars.
    Graphics::Present(160, 90, 47, 0, 66, 90);
    std::vector<uint8_t> px(160 * 90 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 160, 90, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 160 + x) * 4]; };
    EXPECT_EQ(at(80, 45)[0], 255);
    EXPECT_EQ(at(10, 45)[0], 0);
    EXPECT_EQ(at(150, 45)[0], 0);
}

TEST_F(WindowLoop, RunEndsOnQuitRequestOrSignal) {
    DeviceWindow& w = *DeviceWindow::Current();
    ASSERT_FALSE(w.Minimised());
    int frames = 0;
    // The signal is raised inside the third update. Run must let that frame finish and start no
    // fourth, which is why the count is exactly 3.
    int hook = Engine::AddHook(Phase::Update, "count", [&] {
        if (++frames == 3) std::raise(SIGTERM);
    });
    Engine::SetTargetFrameRate(200);
    w.Run();
    // The hook holds a reference to the local counter, so it must be gone before this test
    // returns.
    Engine::RemoveHook(hook);
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_EQ(frames, 3);
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(WindowLoop, ReopenedWindowUploadsPicturesAgain) {
    Texture picture;
    picture.Resize(1, 1);
    picture.pixels = {0, 255, 0, 255};
    Material& m = Flat(Color::White());
    m.texture = &picture;
    Model face;
    face.parts.push_back({});
    face.parts[0].textured = true;
    MakeCamera({0, 0, -5}, Color::Black());
    Place({0, 0, 0}, &m, &face);
    Frames(1);
    EXPECT_NE(picture.gpuHandle, 0u);
    DeviceWindow::Close();
    // The handle belonged to the closed context; a zero is what lets the next frame upload the
    // picture anew.
    EXPECT_EQ(picture.gpuHandle, 0u);
    SetUpTestSuite();
    Graphics::SetScreenSize(90, 160);
    Frames(1);
    auto px = Graphics::ReadScreen();
    const uint8_t* centre = Pixel(px, 90, 45, 80);
    // The material is white, so an untextured face would show red 255. Red 0 with green 255 means
    // the picture was sampled.
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255); // the picture came back with the new context
}

} // namespace
} // namespace bm::test
