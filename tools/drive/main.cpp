// brindlemoor-drive: runs the real game without a window from a script, at a
// fixed 60 frames per game second, as fast as it can.
#include "app/DriverSession.h"

#include "app/DriveScript.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

// Ends with 2 when the command line, the script file or the script's text is bad, and otherwise
// with RunDrive's code, 0 or 1. Each of those checks comes before RunDrive, so a 2 means that no
// step has run.
int main(int argc, char** argv) {
    CLI::App cli{"Runs the real game without a window, driven by a script ('-' reads standard input)."};
    bm::DriveOptions opts;
    // Kept as text and converted after parsing, so that each gets its own error message. An empty
    // clock or seed means the option was not given, and the matching field of opts keeps its
    // default.
    std::string script, size = "540x960", clock, seed;
    cli.add_option("--data-dir", opts.game.dataDir, "data folder (default: the XDG data folder)");
    cli.add_option("--seed", seed, "seed of all randomness");
    cli.add_option("--size", size, "screen size WxH (default 540x960)");
    cli.add_option("--clock", clock, "local time at start, e.g. 2027-01-05T09:00:00; it advances with game time");
    cli.add_option("--backend", opts.game.backend, "back-end address, or 'off'");
    cli.add_flag("--real-time-web", opts.realTimeWeb,
                 "while a local web request is pending, game time runs at real speed, so time-outs fire");
    cli.add_option("--ads", opts.game.ads, "how ads end: reward, early, nofill or fail")
        ->check(CLI::IsMember({"reward", "early", "nofill", "fail"}));
    cli.add_option("SCRIPT", script, "the script file, or - for standard input")->required();
    cli.footer("Steps: wait, until, until-scene, tap, drag, release, type, back, pause, resume, consent, autoplay,\n"
               "monkey, home, opened, shot; queries printing one JSON line: texts, scenes, buttons, match, counts,\n"
               "music, props, crowd, clips (the sounds started since the last clips, by path) and scale @NAME\n"
               "(the scale of a button, which squashes for a fifth of a second after a tap). See README.md.");
    // CallForHelp is itself a ParseError, so its handler must stay first. The other way round,
    // --help would be reported as an error and return 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) { return cli.exit(e); } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brindlemoor-drive: %s\n", e.what());
        return 2;
    }
    auto parsedSize = bm::ParseSize(size);
    if (!parsedSize) {
        std::fprintf(stderr, "brindlemoor-drive: --size must look like 540x960\n");
        return 2;
    }
    opts.game.width = parsedSize->first;
    opts.game.height = parsedSize->second;
    if (!seed.empty()) {
        try {
            opts.game.seed = std::stoull(seed);
        } catch (...) {
            std::fprintf(stderr, "brindlemoor-drive: --seed must be a whole number\n");
            return 2;
        }
    }
    // An empty result must mean a malformed time here, so it is tested only when --clock was
    // given; without the option clockTicks is rightly empty.
    if (!clock.empty()) {
        opts.clockTicks = bm::ParseLocalDateTime(clock);
        if (!opts.clockTicks) {
            std::fprintf(stderr, "brindlemoor-drive: --clock must look like 2027-01-05T09:00:00\n");
            return 2;
        }
    }
    std::string text;
    if (script == "-") {
        // Reads to the end of the input, so a script from a pipe starts only once the writer
        // closes it.
        std::stringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "brindlemoor-drive: cannot read %s\n", script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    // The whole script is parsed before any of it runs, so a mistake in the last step is reported
    // without playing the first ones.
    std::vector<bm::DriveStep> steps;
    try {
        steps = bm::ParseDriveScript(text);
    } catch (const bm::DriveScriptError& e) {
        std::fprintf(stderr, "brindlemoor-drive: %s\n", e.what());
        return 2;
    }
    return bm::RunDrive(opts, steps, argv[0]);
}
