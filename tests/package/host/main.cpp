// package-host: a program built on the installed framework, not on the game.
// It lays its own assets over the framework's, boots the rewards client from
// a manifest of its own that adds one module, against the local back end run
// in-process, then counts a quest step, watches a rewarded ad and opens the
// tracker window. Each step prints one line; it quits when all are done and
// answers 0, or 1 naming the step it was left waiting for.
//   package-host --data-dir DIR [--seconds N]
#include "Greeter.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkTypes.h"
#include "platform/BackendClient.h"
#include "platform/BackendSettings.h"
#include "rewards/Quillory.h"
#include "rewards/RewardsTypes.h"
#include "rewards/windows/ProgressTrackerWindow.h"
#include "services/ads/StandInAds.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "standin/LocalBackend.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Steps {
    bool booted = false, connected = false, counted = false, rewarded = false, trackerShown = false;
    const char* Waiting() const {
        if (!booted) return "the boot";
        if (!connected) return "the login";
        if (!counted) return "the quest step";
        if (!rewarded) return "the rewarded ad";
        if (!trackerShown) return "the tracker window";
        return nullptr;
    }
};

void Say(const char* line) {
    std::printf("host: %s\n", line);
    std::fflush(stdout);
}

/// After the boot: one quest step, then a rewarded ad, then the tracker window.
void PlayAlong(Steps& steps) {
    bm::Quillory::IncrementQuest("watch_reward", 1)->Done([&steps] {
        steps.counted = true;
        Say("quest step counted");
        bm::Quillory::ShowRewardedAd("host")->Done([&steps](bool earned) {
            steps.rewarded = earned;
            Say(earned ? "rewarded ad watched" : "rewarded ad not earned");
            if (earned) bm::Quillory::OpenInterface();
        });
    });
}

bool TrackerShown() {
    bm::IApp* app = bm::App<>::Core();
    bm::IWindowsManager* windows = app ? app->WindowsManager() : nullptr;
    auto* top = windows ? windows->GetTopWindow() : nullptr;
    return dynamic_cast<bm::ProgressTrackerWindow*>(top) != nullptr && top->IsShown();
}

} // namespace

int main(int argc, char** argv) {
    fs::path dataDir;
    double seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data-dir"))
            dataDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
    }
    if (dataDir.empty()) {
        std::fprintf(stderr, "package-host: --data-dir DIR is needed\n");
        return 2;
    }

    // The framework's installed assets, with the host's own laid over them:
    // its boot settings, its manifest, its module's settings and its scene.
    bm::Resources::SetRoot(FRAMEWORK_ASSETS);
    bm::Resources::AddRoot(HOST_ASSETS);
    bm::DataFolder::Set(dataDir);
    std::string error;
    if (!bm::DataFolder::Ensure(&error)) {
        std::fprintf(stderr, "package-host: %s\n", error.c_str());
        return 1;
    }
    // Every upload and analytics line names the program that sends it.
    bm::DeviceInfo::SetApplication("org.example.packagehost", "Package Host", "0.1");

    bm::RegisterAllFrameworkTypes();
    host::RegisterHostTypes();

    bm::LocalBackendOptions options;
    options.dataDir = dataDir / "backend";
    options.logFile = dataDir / "requests.jsonl";
    options.contentDir = fs::path(FRAMEWORK_ASSETS) / "Backend";
    bm::LocalBackend backend(options);
    std::string address = backend.Start();
    bm::BackendClient::Main().SetAddress(address);
    bm::BackendSites::Set(address, address, address);

    // No player is here to answer: the ads end by themselves with their
    // reward, and the privacy consent is given before the boot asks for it.
    bm::StandInAds::Configure({bm::StandInAdMode::Reward, true});
    bm::PrivacyPolicyProvider::RecordAcceptance();

    bm::StartFramework();
    if (!bm::SceneManager::LoadNow("Host", bm::LoadMode::Single)) {
        std::fprintf(stderr, "package-host: the scene Host could not be loaded\n");
        return 1;
    }

    Steps steps;
    bm::Quillory::Init(
        [&steps] {
            steps.booted = true;
            Say("booted");
            steps.connected = bm::Quillory::Connected().Value();
            if (steps.connected) Say("connected");
            PlayAlong(steps);
        },
        [](const bm::Exception& e) {
            std::fprintf(stderr, "package-host: the boot failed: %s\n", bm::ExceptionMessage(e).c_str());
        });

    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (steps.Waiting() && std::chrono::steady_clock::now() < until) {
        bm::Engine::Frame(1.0 / 60);
        if (steps.rewarded && !steps.trackerShown && TrackerShown()) {
            steps.trackerShown = true;
            Say("tracker window shown");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const char* waiting = steps.Waiting();
    auto* greeter = bm::App<>::Core() ? bm::App<>::Core()->GetModule<host::IGreeter>() : nullptr;
    if (!waiting && (!greeter || greeter->Greeting().empty())) waiting = "the greeter";

    bm::Engine::Shutdown();
    bm::BackendClient::Main().Close();
    backend.Stop();
    if (waiting) {
        std::fprintf(stderr, "package-host: still waiting for %s\n", waiting);
        return 1;
    }
    Say("quit");
    return 0;
}
