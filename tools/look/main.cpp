// brindlemoor-look: draws a scene or a template to a PNG, for looking at art
// without playing to it. A template is placed in an empty scene of its own,
// or over the scenes named before it. A screen template that brings no
// canvas (every window does, since the window manager gives it one) is put
// under a canvas of its own, or it would draw nothing at all.
#include "app/GameHost.h"
#include "engine/device/DeviceWindow.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    CLI::App cli{"Draws a scene (Scenes/NAME) or a template (its resources path) to a PNG."};
    std::string what, out, size = "540x960";
    int frames = 30;
    bool windowed = false;
    cli.add_option("WHAT", what, "a scene name or a template's resources path; A+B loads B over A")->required();
    cli.add_option("OUT", out, "the PNG to write")->required();
    cli.add_option("--size", size, "picture size WxH (default 540x960)");
    cli.add_option("--frames", frames, "frames to run before drawing (default 30)");
    cli.add_flag("--window", windowed, "show it in a real window until it is closed, then write the PNG");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) { return cli.exit(e); } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brindlemoor-look: %s\n", e.what());
        return 2;
    }
    auto parsed = bm::ParseSize(size);
    if (!parsed) {
        std::fprintf(stderr, "brindlemoor-look: --size must look like 540x960\n");
        return 2;
    }
    if (!windowed && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bm::Resources::SetRoot(bm::Resources::FindRoot(argv[0]));
    bm::GameHost::RegisterTypes();
    try {
        bm::WindowOptions w;
        w.width = parsed->first;
        w.height = parsed->second;
        w.hidden = !windowed;
        bm::DeviceWindow::Open(w);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brindlemoor-look: %s\n", e.what());
        return 1;
    }
    std::vector<std::string> scenes;
    for (size_t start = 0; start <= what.size();) {
        size_t plus = what.find('+', start);
        scenes.push_back(what.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    // Scenes first, then the templates over them.
    size_t firstTemplate = 0;
    while (firstTemplate < scenes.size() && bm::SceneManager::CanLoad(scenes[firstTemplate])) firstTemplate++;
    for (size_t i = 0; i < firstTemplate; i++) {
        if (i > 0)
            for (int f = 0; f < 3; f++) bm::Engine::Frame(1.0 / 60); // let the scene below start
        bm::SceneManager::LoadNow(scenes[i], i == 0 ? bm::LoadMode::Single : bm::LoadMode::Additive);
    }
    if (firstTemplate == 0)
        bm::SceneManager::SetActive(&bm::SceneManager::CreateEmpty("Look"));
    else if (firstTemplate < scenes.size())
        for (int f = 0; f < 3; f++) bm::Engine::Frame(1.0 / 60);
    for (size_t i = firstTemplate; i < scenes.size(); i++) {
        bm::Object* placed = bm::Resources::Instantiate(scenes[i]);
        if (!placed) {
            std::fprintf(stderr, "brindlemoor-look: no scene or template named %s\n", scenes[i].c_str());
            return 2;
        }
        if (placed->Get<bm::RectTransform>() && !placed->Get<bm::Canvas>()) {
            bm::Object& root = bm::Object::Create("LookCanvas");
            root.Add<bm::RectTransform>();
            root.Add<bm::Canvas>()->sortOrder = 30000; // where the window manager draws
            placed->SetParent(&root, false);
            placed->GetTransform().SetLocalPosition(bm::Vec3(0));
            bm::ApplyRectsUpward(*placed);
        }
    }
    if (windowed)
        bm::DeviceWindow::Current()->Run();
    else
        for (int i = 0; i < frames; i++) bm::Engine::Frame(1.0 / 60);
    std::string error = bm::Graphics::SaveScreenshot(out);
    bm::Engine::Shutdown();
    bm::DeviceWindow::Close();
    if (!error.empty()) {
        std::fprintf(stderr, "brindlemoor-look: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
