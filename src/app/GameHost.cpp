#include "app/GameHost.h"

#include "arena/ArenaTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/InstanceLock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Pictures.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "foundation/FoundationTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/util/ExtentionMethods.h"
#include "match/MatchTypes.h"
#include "match/screens/ScreenTypes.h"
#include "meta/MetaTypes.h"
#include "platform/BackendClient.h"
#include "platform/BackendSettings.h"
#include "rewards/RewardsTypes.h"
#include "standin/LocalBackend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

namespace bm {

GameHost::GameHost() = default;
GameHost::~GameHost() { Stop(); }

void GameHost::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each layer lists its own types; the order follows the layers.
    RegisterAllFrameworkTypes();
    RegisterFoundationTypes();
    RegisterArenaTypes();
    RegisterMetaTypes();
    RegisterMatchTypes();
    RegisterScreenTypes();
}

std::optional<std::string> GameHost::Start(const GameOptions& opts, const char* argv0) {
    options = opts;
    std::filesystem::path assets = Resources::FindRoot(argv0);
    if (assets.empty()) return std::string("The game's assets folder was not found (set BRINDLE_ASSETS to it).");
    Resources::SetRoot(assets);

    if (!options.dataDir.empty()) DataFolder::Set(options.dataDir);
    dataDir = DataFolder::Path();
    std::string error;
    if (!DataFolder::Ensure(&error)) return error;
    // One copy of the game per data folder: a second would overwrite the first one's save.
    lock = InstanceLock::Acquire(dataDir, &error);
    if (!lock) return error;
    // The big drawings (map floors, the wheel, the face atlas) take most of a
    // start to rasterise; worker threads draw them while the rest loads.
    Pictures::Prefetch(Pictures::LargeDrawings(assets, 512 * 512));

    // The log goes to standard error and to a file in the data folder; the file
    // is kept small by starting it afresh at each launch.
    // A pipe or a device in the log's place is set aside, not waited on.
    std::string logError;
    const int logFd = OpenForWriting(dataDir / "brindlemoor.log", false, &logError);
    if (logFd < 0) Log::Warning("The log goes to standard error only: " + logError);
    std::shared_ptr<FILE> file(logFd < 0 ? nullptr : ::fdopen(logFd, "w"), [](FILE* f) {
        if (f) std::fclose(f);
    });
    auto mutex = std::make_shared<std::mutex>();
    logSink = Log::AddSink([file, mutex](LogLevel level, std::string_view text) {
        if (!file) return;
        static const char* names[] = {"info", "warning", "error", "exception"};
        std::lock_guard lock(*mutex);
        std::fprintf(file.get(), "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(text.size()),
                     text.data());
        std::fflush(file.get());
    });

    RegisterTypes();
    physics = std::make_unique<PhysicsWorld>();
    // Every install draws its own names, segment and first bots; only a given
    // seed (the driver's) makes a run repeatable.
    const uint64_t seed = options.seed ? *options.seed : Random::EntropySeed();
    Random::Shared().Seed(seed);
    // The rewards windows draw from a generator of their own (the fortune
    // wheel's order of numbers); it follows the same seed without taking
    // draws from the game's.
    ExtentionMethods::Random().seed(static_cast<uint32_t>(seed ^ (seed >> 32)));
    Input::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    DeviceInfo::SetScreen(options.width, options.height, 160);
    Engine::SetTargetFrameRate(60);

    ConnectBackend();
    StartFramework();

    if (!SceneManager::CanLoad(RootScene)) return std::string("The root scene is missing from the assets.");
    if (!SceneManager::LoadNow(RootScene, LoadMode::Single))
        return std::string("The root scene could not be loaded; see the log.");
    started = true;
    return std::nullopt;
}

void GameHost::ConnectBackend() {
    // --backend wins, then the settings; with neither the game runs its own
    // back end on a loopback port. "off" leaves the game without one. The
    // sheet, the pages and the social sign-in have addresses of their own;
    // any left empty comes from the game's own back end, so that an API
    // elsewhere does not take them along.
    const auto* settings = Resources::Load<BackendSettings>("Configs/BackendSettings");
    std::string address = options.backend;
    if (address.empty() && settings) address = settings->address;
    std::string sheet = settings ? settings->sheetAddress : "";
    std::string pages = settings ? settings->pagesAddress : "";
    std::string social = settings ? settings->socialAddress : "";
    bool off = address == "off";
    std::string local;
    if (!off && (address.empty() || sheet.empty() || pages.empty() || social.empty())) {
        try {
            local = StartLocalBackend(dataDir, {}, options.backendClock);
            ownsBackend = true;
        } catch (const std::exception& e) {
            Log::Error(std::string("The local back end could not start: ") + e.what());
        }
    }
    if (off) address.clear();
    auto orLocal = [&](const std::string& a) { return a.empty() ? local : a; };
    BackendClient::Main().SetAddress(orLocal(address));
    BackendSites::Set(orLocal(sheet), orLocal(pages), orLocal(social));
    if (settings) BackendClient::Main().SetTimeout(settings->timeoutSeconds);
}

void GameHost::Stop() {
    if (started) Engine::Shutdown();
    started = false;
    physics.reset();
    Pictures::Clear();
    BackendClient::Main().Close();
    BackendSites::Set("", "", "");
    if (ownsBackend) StopLocalBackend();
    ownsBackend = false;
    if (logSink) Log::RemoveSink(logSink);
    logSink = 0;
    lock.reset();
}

} // namespace bm
