#pragma once
// Start-up and shut-down of the game, shared by the windowed program, the
// driver and the bench: where the assets and the data folder are, which types
// exist, and the first scene.
#include "engine/device/DeviceWindow.h" // ParseSize

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bm {

class InstanceLock;
class PhysicsWorld;

struct GameOptions {
    std::filesystem::path dataDir; // empty: the XDG data folder
    int width = 540;
    int height = 960;
    std::string backend;          // "", an address, or "off"
    std::optional<uint64_t> seed; // fixed randomness
    std::string ads = "reward";   // how stand-in ads end: reward, early, nofill, fail
    bool headless = false;        // run without a window (driver, bench)
    // The in-process back end's clock in Unix seconds, called on its threads;
    // empty: the machine's.
    std::function<int64_t()> backendClock;
};

class GameHost {
public:
    GameHost();
    ~GameHost();
    /// Registers every layer's types; safe to call more than once.
    static void RegisterTypes();

    /// Finds assets, prepares the data folder and loads the root scene.
    /// Returns an error text for the user, or nothing on success.
    std::optional<std::string> Start(const GameOptions& options, const char* argv0);
    /// Sends pause and quit to everything, then unloads.
    void Stop();

    const GameOptions& Options() const { return options; }
    const std::filesystem::path& DataDir() const { return dataDir; }

    /// The root scene's name.
    static constexpr const char* RootScene = "Main";

private:
    void ConnectBackend();
    GameOptions options;
    std::filesystem::path dataDir;
    int logSink = 0;
    bool started = false;
    bool ownsBackend = false;
    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<PhysicsWorld> physics; // this run's, made at start and dropped after everything is unloaded
};

} // namespace bm
