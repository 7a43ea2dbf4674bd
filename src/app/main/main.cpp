// brindlemoor: the game.
#include "app/GameHost.h"
#include "engine/device/DeviceWindow.h"

#include <CLI/CLI.hpp>
#include <cstdio>

// Sets the game up in a fixed order: command line, window, host, frame loop, then the same things
// taken down in reverse. The exit code tells failures apart: 2 for a command line that can't be
// used, 1 for a window or host that did not start, 0 after a normal run.
int main(int argc, char** argv) {
    CLI::App cli{"Brindlemoor: steer a leader, gather a crowd, steal from weaker crowds."};
    bm::GameOptions options;
    std::string size = "540x960";
    cli.add_option("--data-dir", options.dataDir, "folder of the save, preferences, log and local back end");
    cli.add_option("--size", size, "window size WxH (default 540x960)");
    cli.add_option("--backend", options.backend, "back-end address (default: a local back end)");
    cli.set_version_flag("--version", "brindlemoor 1.4");
    try {
        // Help and version requests also arrive as exceptions, and their types derive from
        // ParseError, so their handlers must stand before the general one; otherwise asking for
        // help would end with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) { return cli.exit(e); } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brindlemoor: %s\n", e.what());
        return 2;
    }
    auto parsed = bm::ParseSize(size);
    if (!parsed) {
        std::fprintf(stderr, "brindlemoor: --size must look like 540x960\n");
        return 2;
    }
    options.width = parsed->first;
    options.height = parsed->second;
    // A pointer, because the reference that Open returns has to outlive the try block.
    bm::DeviceWindow* window = nullptr;
    try {
        window = &bm::DeviceWindow::Open({options.width, options.height});
    } catch (const bm::WindowError& e) {
        std::fprintf(stderr, "brindlemoor: %s\n", e.what());
        return 1;
    }
    bm::GameHost host;
    if (auto error = host.Start(options, argv[0])) {
        std::fprintf(stderr, "brindlemoor: %s\n", error->c_str());
        bm::DeviceWindow::Close();
        return 1;
    }
    window->Run();
    host.Stop();
    bm::DeviceWindow::Close();
    return 0;
}
