#pragma once
// Random play for the robustness runs: taps on buttons and on bare pixels,
// drags, back keys, pauses and resumes, drawn from one seed so that a run that
// breaks can be replayed. It acts only through the hands it is given, which
// are the driver's ordinary pointer and key paths.
#include "engine/core/Clock.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bm {

struct MonkeyHands {
    std::function<std::vector<std::string>()> buttons; // names that would take a touch now
    std::function<std::optional<Vec2>(const std::string&)> buttonAt;
    std::function<void(Vec2)> tap;
    std::function<void(Vec2)> press, move, release;
    std::function<void()> back;
    std::function<void(bool)> pause;
    std::function<void(int)> frames;              // run that many frames
    std::function<bool()> stopped;                // the game asked to quit
    std::function<void(const std::string&)> note; // each action, for replaying a run that broke
    Vec2 screen{540, 960};
};

/// What one run did, for the step's output.
struct MonkeyTally {
    int actions = 0, taps = 0, buttonTaps = 0, drags = 0, backs = 0, pauses = 0;
};

class Monkey {
public:
    explicit Monkey(uint64_t seed) : random(seed) {}
    /// Does `count` actions; always ends with the pointer up and the game resumed.
    MonkeyTally Run(int count, const MonkeyHands& hands);

private:
    Random random;
};

/// How a button's name reads as a way off its screen: 0 for the likeliest
/// ("Close"), higher for less likely ones, -1 for none. The way home from
/// wherever the monkey left the game taps the lowest.
int WayBackRank(const std::string& buttonName);
/// The rank of a button that leads on, though by an ad (a free spin, Play
/// Again), tried when no way back shows; -1 for any other.
int WayOnRank(const std::string& buttonName);

} // namespace bm
