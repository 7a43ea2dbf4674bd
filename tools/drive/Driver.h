#pragma once
// Runs the game headless through a parsed script and prints query results as
// JSON lines on standard output.
#include "app/DriveScript.h"
#include "app/GameHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bm {

struct DriveOptions {
    GameOptions game;
    std::optional<int64_t> clockTicks; // local time at start
};

/// "2027-01-05T09:00:00" as ticks; nothing when malformed.
std::optional<int64_t> ParseLocalDateTime(const std::string& text);

/// Runs the script; returns the process exit code (0, or 1 when a step fails).
int RunDrive(const DriveOptions& options, const std::vector<DriveStep>& steps, const char* argv0);

} // namespace bm
