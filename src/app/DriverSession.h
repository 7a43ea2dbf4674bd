#pragma once
// A driven run of the game: headless, at a fixed 60 frames per game second and
// as fast as it can, through the steps of a script. The driver program runs a
// script file through it; the bench runs its own steps and times the frames.
#include "app/DriveScript.h"
#include "app/DriverProbe.h"
#include "app/GameHost.h"
#include "app/Monkey.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bm {

struct DriveOptions {
    GameOptions game;
    std::optional<int64_t> clockTicks; // local time at start
    /// While a local web request is pending, game time runs on at the speed
    /// of real time instead of standing still, so that time-outs counted in
    /// game time (the login's 5 s) fire against a slow back end.
    bool realTimeWeb = false;
};

/// "2027-01-05T09:00:00" as ticks; nothing when malformed.
std::optional<int64_t> ParseLocalDateTime(const std::string& text);

class DriverSession {
public:
    static constexpr double Step = 1.0 / 60;

    explicit DriverSession(const DriveOptions& options);
    ~DriverSession();
    /// Starts the game; an error text for the user, or nothing.
    std::optional<std::string> Start(const char* argv0);
    void Stop();

    /// Returns an empty text on success, else why the step failed.
    std::string Execute(const DriveStep& step);
    /// One frame of game time, after any local web request in flight has been answered.
    void Frame();
    /// Runs frames until done() or the limit; true when done() came true.
    /// A limit of S seconds is S x 60 frames, rounded to the nearest whole
    /// frame (half a frame up), and no frame more.
    bool RunUntil(double seconds, const std::function<bool()>& done);
    static int FramesFor(double seconds);
    /// Prints a failed step with the loaded scenes and the visible texts.
    void ReportFailure(const DriveStep& step, const std::string& why) const;

    DriverProbe& Probe() { return probe; }
    const DriveOptions& Options() const { return options; }
    /// Called after each frame with the processor time the frame took, in milliseconds.
    std::function<void(double)> onFrame;

private:
    void Tap(Vec2 at);
    std::string RunMonkey(int count);
    std::string GoHome(double limit);
    void Print(const Node& n) const;
    Vec2 Centre() const;
    DriveOptions options;
    GameHost host;
    DriverProbe probe;
    Monkey monkey;
    bool started = false;
    std::chrono::steady_clock::time_point lastFrame;
};

/// Runs the script; returns the process exit code (0, or 1 when a step fails).
int RunDrive(const DriveOptions& options, const std::vector<DriveStep>& steps, const char* argv0);

} // namespace bm
