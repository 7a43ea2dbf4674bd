// The game started against a client API elsewhere: the text sheet, the web
// pages and the social sign-in still come from the game's own back end.
#include "../standin/HttpProbe.h"
#include "app/GameHost.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"
#include "engine/scene/Engine.h"
#include "platform/BackendClient.h"
#include "platform/BackendSettings.h"
#include "rewards/QuilloryApp.h"
#include "services/playfab/PlayfabApi.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace bm {
namespace {

int PortOf(const std::string& address) { return std::stoi(address.substr(address.rfind(':') + 1)); }

TEST(BackendAddresses, AnApiElsewhereLeavesTheSheetPagesAndSignInWithTheGamesOwnBackEnd) {
    auto dir = std::filesystem::temp_directory_path() / ("bm-addresses-" + std::to_string(::getpid()));
    // The process id keeps test runs going on side by side apart; clearing the folder first stops
    // leftovers of an earlier run with the same id from counting.
    std::filesystem::remove_all(dir);
    GameOptions options;
    options.dataDir = dir;
    options.headless = true;
    options.backend = "http://127.0.0.1:1"; // nothing listens there
    GameHost host;
    auto error = host.Start(options, nullptr);
    ASSERT_FALSE(error) << *error;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Drives frames until the rewards client exists and its sign-in has a host address, or gives
    // null once 20 seconds of real time have passed. The short sleep leaves other threads time to
    // work between frames.
    auto* auth = [&]() -> ICloudAuthentication* {
        while (std::chrono::steady_clock::now() < until) {
            Engine::Frame(1.0 / 60);
            if (QuilloryApp::Exists())
                if (auto* a = QuilloryApp::Main().Auth(); a && !a->Host().empty()) return a;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return nullptr;
    }();
    ASSERT_NE(auth, nullptr);

    EXPECT_EQ(BackendClient::Main().Address(), "http://127.0.0.1:1");
    // The rewards site's address, as the game opens it.
    std::string site = auth->Host();
    ASSERT_EQ(site.rfind("http://127.0.0.1:", 0), 0u) << site;
    // The slash after the port matters: a port such as 18080 also begins with 1, and without the
    // slash it would be taken for the dead address.
    EXPECT_NE(site.rfind("http://127.0.0.1:1/", 0), 0u) << site;
    // The path goes first, so PortOf gets an address that ends in its port.
    int pages = PortOf(site.substr(0, site.rfind('/')));
    EXPECT_EQ(test::Request(pages, "GET", "/web").status, 200);
    EXPECT_EQ(test::Request(pages, "GET", "/privacy").status, 200);

    std::string sheet = ResolveSheetAddress("/localization");
    EXPECT_EQ(test::Request(PortOf(sheet.substr(0, sheet.rfind('/'))), "GET", "/localization").status, 200);
    EXPECT_EQ(test::Request(PortOf(BackendSites::Social()), "POST", "/Social/SignIn", R"({"DeviceId":"d"})").status,
              200);
    // The host was given this folder for its data, so it stops before the folder is removed.
    host.Stop();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace bm
