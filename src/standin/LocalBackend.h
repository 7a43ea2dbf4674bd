#pragma once
// The local back end: the game's back-end API on a loopback port, kept in a
// SQLite file in the data folder. The game starts one in-process when no
// back-end address is configured; brindlemoor-backend runs one on its own.
// It listens on 127.0.0.1 only, and takes the player from the session ticket.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace bm {

/// Switches that make the back end misbehave, so that the game's handling of
/// a slow, failing or broken back end can be tried. A name is a call
/// ("GetTitleData") or a server function ("GetWallet"); "*" names them all.
struct BackendFaults {
    /// Every answer waits this long before it goes out.
    double delaySeconds = 0;
    /// These answer with the service-unavailable error.
    std::set<std::string> failing;
    /// These answer with a body that is not the API's JSON.
    std::set<std::string> garbled;
    /// Logins succeed but their answer carries no player payload.
    bool loginWithoutPayload = false;
    /// Logins succeed but their answer does not say whether the account is new.
    bool loginWithoutCreated = false;
};

struct LocalBackendOptions {
    /// Holds the database, backend.sqlite; made when missing.
    std::filesystem::path dataDir;
    /// 0 takes a free port.
    int port = 0;
    /// When set, each request is appended as one JSON line, credentials masked.
    std::filesystem::path logFile;
    /// Title data, pages and the sheet; empty finds assets/Backend.
    std::filesystem::path contentDir;
    /// Title-data files that replace the content's entries of the same key,
    /// for a program with quests of its own; empty replaces nothing.
    std::filesystem::path titleDataOverlay;
    /// The live version the version check answers; empty keeps the content's.
    std::string liveVersion;
    /// Bodies above this are refused.
    size_t maxBodyBytes = 256 * 1024;
    BackendFaults faults;
    /// The time calls are stamped with, in Unix seconds; empty: the machine's
    /// clock. Called on the back end's own threads.
    std::function<int64_t()> clock;
};

class LocalBackend {
public:
    /// Opens the database; throws when it cannot.
    explicit LocalBackend(LocalBackendOptions options);
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    /// Starts listening and gives the address ("http://127.0.0.1:PORT"); throws
    /// when the port cannot be had.
    std::string Start();
    /// Stops listening; waits for the answers in progress.
    void Stop();
    const std::string& Address() const;
    int Port() const;
    /// May change while running.
    void SetFaults(BackendFaults faults);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/// The game's own back end: started once per process, on a free loopback port,
/// with its database in dataDir; later calls give the running one's address.
/// A program other than the game may lay title data of its own over the
/// game's (see LocalBackendOptions::titleDataOverlay).
/// A clock given the first time stamps its calls (see LocalBackendOptions::clock).
std::string StartLocalBackend(const std::filesystem::path& dataDir, const std::filesystem::path& titleDataOverlay = {},
                              std::function<int64_t()> clock = {});
void StopLocalBackend();

} // namespace bm
