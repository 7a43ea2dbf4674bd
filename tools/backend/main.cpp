// brindlemoor-backend: the local back end on its own, for the driver, for
// tests and for trying the game against a slow or failing back end.
#include "engine/core/Log.h"
#include "standin/LocalBackend.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <sstream>

namespace {
// Empty pieces are skipped and repeats collapse: "a,,b,a" gives a and b, and an empty list gives
// an empty set. Spaces are kept as part of a name.
std::set<std::string> Names(const std::string& list) {
    std::set<std::string> names;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) names.insert(name);
    return names;
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"The local back end of Brindlemoor, on 127.0.0.1. Prints its address as its first line and runs "
                 "until interrupted."};
    bm::LocalBackendOptions options;
    // Filled by the parser and copied into the options once parsing has succeeded.
    std::string dataDir, logFile, contentDir, failing, garbled;
    app.add_option("--data-dir", dataDir, "Folder of the database (made when missing)")->required();
    app.add_option("--port", options.port, "Port to listen on (default: a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--log", logFile, "Append each request as a JSON line (path, body), credentials masked");
    app.add_option("--content", contentDir, "Folder of title data, pages and the sheet (default: assets/Backend)");
    app.add_option("--delay", options.faults.delaySeconds, "Seconds every answer waits")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--fail", failing,
                   "Calls or server functions that answer 'service unavailable' (comma list, * = all)");
    app.add_option("--garble", garbled, "Calls or server functions that answer a body that is not JSON (comma list)");
    app.add_option("--live-version", options.liveVersion,
                   "The version the version check calls live (default: the content's)");
    app.add_flag("--no-login-payload", options.faults.loginWithoutPayload, "Logins succeed without the player payload");
    app.add_flag("--no-login-created", options.faults.loginWithoutCreated,
                 "Logins succeed without saying whether the account is new");
    // The upper limit, 64 << 20, is 67,108,864 bytes, or 64 MiB.
    app.add_option("--max-body", options.maxBodyBytes, "Largest request body in bytes")->check(CLI::Range(1, 64 << 20));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // A call for help is itself a ParseError in CLI11, so its handler must stay ahead of the
        // general one; otherwise --help would be reported as an error and exit with 2.
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "brindlemoor-backend: " << e.what() << " (see --help)\n";
        // Exit code 2 means a bad command line, while 1 further down means the back end could not
        // run.
        return 2;
    }
    options.dataDir = dataDir;
    options.logFile = logFile;
    options.contentDir = contentDir;
    options.faults.failing = Names(failing);
    options.faults.garbled = Names(garbled);

    // Signals are taken by this thread alone: the server's threads inherit
    // the blocked mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Must come before the back end is constructed, because a thread takes its mask from the
    // thread that creates it. A signal that arrives during start-up stays pending until sigwait
    // collects it, instead of ending the process before Stop.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        bm::LocalBackend backend(options);
        // endl flushes, so a program reading this output through a pipe gets the address at once
        // and not when the buffer fills.
        std::cout << backend.Start() << std::endl;
        int signal = 0;
        // Sleeps here until one of the two signals comes. Both lead to the same orderly stop, so
        // the number is not looked at.
        sigwait(&stop, &signal);
        backend.Stop();
    } catch (const std::exception& e) {
        // Reached when construction, Start or Stop throws; the back end has already been destroyed
        // by then.
        std::cerr << "brindlemoor-backend: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
