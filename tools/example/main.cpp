// brindlemoor-example: the rewards client's sample scene as a program of its
// own, not part of the game. It runs the scene "Example" in a window, or
// without one for a number of frames and writes a picture of the last. Its
// test quest and achievement are its own title data, laid over the game's by
// its local back end, and it keeps its data apart from the game's. It is
// built on the framework alone, as any other host would be: it links no part
// of the game.
#include "ExampleGame.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceWindow.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkTypes.h"
#include "platform/BackendClient.h"
#include "rewards/RewardsTypes.h"
#include "standin/LocalBackend.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    CLI::App cli{"Runs the rewards client's sample scene."};
    std::string dataDir, size = "540x960", backend, shot;
    int frames = 0;
    cli.add_option("--data-dir", dataDir, "the data folder (default: brindlemoor-example beside the game's)");
    cli.add_option("--size", size, "window size WxH (default 540x960)");
    cli.add_option("--backend", backend, "the back end's address, or off (default: a local one)");
    cli.add_option("--frames", frames, "run this many frames without a window, then quit");
    cli.add_option("--shot", shot, "with --frames: write the last frame to this PNG");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) { return cli.exit(e); } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brindlemoor-example: %s\n", e.what());
        return 2;
    }
    auto parsed = bm::ParseSize(size);
    if (!parsed) {
        std::fprintf(stderr, "brindlemoor-example: --size must look like 540x960\n");
        return 2;
    }
    const bool headless = frames > 0;
    if (headless && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    auto assets = bm::Resources::FindRoot(argv[0]);
    if (assets.empty()) {
        std::fprintf(stderr, "brindlemoor-example: the assets folder was not found (set BRINDLE_ASSETS)\n");
        return 1;
    }
    bm::Resources::SetRoot(assets);
    // The sample's progress, device id and database never mix with a player's.
    bm::DataFolder::Set(dataDir.empty() ? bm::DataFolder::Default().parent_path() / "brindlemoor-example"
                                        : std::filesystem::path(dataDir));
    std::string error;
    if (!bm::DataFolder::Ensure(&error)) {
        std::fprintf(stderr, "brindlemoor-example: %s\n", error.c_str());
        return 1;
    }
    bm::RegisterAllFrameworkTypes();
    bm::TypeRegistry::Get().Add<bm::ExampleGame>("Example.ExampleGame");
    bm::Input::SetScreenSize({static_cast<float>(parsed->first), static_cast<float>(parsed->second)});

    bool ownsBackend = false;
    if (backend.empty()) {
        try {
            backend = bm::StartLocalBackend(bm::DataFolder::Path(), assets / "Backend" / "ExampleTitleData");
            ownsBackend = true;
        } catch (const std::exception& e) {
            bm::Log::Error(std::string("The local back end could not start: ") + e.what());
        }
    } else if (backend == "off") {
        backend.clear();
    }
    bm::BackendClient::Main().SetAddress(backend);
    bm::StartFramework();

    try {
        bm::WindowOptions w;
        w.width = parsed->first;
        w.height = parsed->second;
        w.hidden = headless;
        bm::DeviceWindow::Open(w);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brindlemoor-example: %s\n", e.what());
        return 1;
    }
    int code = 0;
    if (!bm::SceneManager::LoadNow("Example", bm::LoadMode::Single)) {
        std::fprintf(stderr, "brindlemoor-example: the scene Example could not be loaded\n");
        code = 1;
    } else if (headless) {
        for (int i = 0; i < frames; i++) bm::Engine::Frame(1.0 / 60);
        if (!shot.empty()) {
            bm::Graphics::DrawFrame();
            std::string failed = bm::Graphics::SaveScreenshot(shot);
            if (!failed.empty()) {
                std::fprintf(stderr, "brindlemoor-example: %s\n", failed.c_str());
                code = 1;
            }
        }
    } else {
        bm::DeviceWindow::Current()->Run();
    }
    bm::Engine::Shutdown();
    bm::DeviceWindow::Close();
    bm::BackendClient::Main().Close();
    if (ownsBackend) bm::StopLocalBackend();
    return code;
}
