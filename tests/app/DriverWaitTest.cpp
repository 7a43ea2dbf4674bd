// The driver's waits count frames exactly, so many short waits add up to the
// time they name.
#include "app/DriverSession.h"

#include "engine/device/Http.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "standin/LocalBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace bm {
namespace {

TEST(DriverWait, WaitsAddUpToTheTimeTheyNameAndAFractionOfAFrameRounds) {
    Engine::Reset();
    DriverSession session{DriveOptions{}};
    int frames = 0;
    session.onFrame = [&](double) { frames++; };
    struct Case {
        const char* script;
        int frames;
    } cases[] = {
        {"wait 1\n", 60},
        {"wait 0.01\n", 1},  // 0.6 of a frame: one
        {"wait 0.025\n", 2}, // a frame and a half: two
        {"wait 0.008\n", 0}, // under half a frame: none
        {"until \"nothing shows this\" 0.5\n", 30},
    };
    for (const Case& c : cases) {
        frames = 0;
        for (const DriveStep& step : ParseDriveScript(c.script)) (void)session.Execute(step);
        EXPECT_EQ(frames, c.frames) << c.script;
    }

    std::string many;
    for (int i = 0; i < 44; i++) many += "wait 0.1\n";
    frames = 0;
    double before = Time::TimeSinceStart();
    for (const DriveStep& step : ParseDriveScript(many)) (void)session.Execute(step);
    EXPECT_EQ(frames, 264);
    EXPECT_NEAR(Time::TimeSinceStart() - before, 4.4, 1e-6);
    Engine::Reset();
}

// With --real-time-web a request that takes longer than the script's wait is
// still out when the wait is over: game time ran on beside it at real speed,
// so the game's own time-outs can fire. Without it the frames wait for the
// answer, as they always have.
TEST(DriverWait, WithRealTimeWebGameTimeRunsOnBesideASlowRequest) {
    auto dir = std::filesystem::temp_directory_path() / ("bm-driver-wait-" + std::to_string(::getpid()));
    for (bool realTime : {true, false}) {
        SCOPED_TRACE(realTime);
        Engine::Reset();
        LocalBackendOptions backendOptions;
        backendOptions.dataDir = dir;
        backendOptions.faults.delaySeconds = 2;
        LocalBackend backend(backendOptions);
        std::string address = backend.Start();
        DriveOptions options;
        options.realTimeWeb = realTime;
        DriverSession session{options};
        auto transfer =
            Http::Post(address + "/Client/GetTitleData", "{}", "application/json", [](const HttpResponse&) {});
        for (const DriveStep& step : ParseDriveScript("wait 0.5\n")) (void)session.Execute(step);
        EXPECT_EQ(Http::InFlight() > 0, realTime);
        Http::Shutdown();
        Engine::Reset();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace bm
