#pragma once
// The arithmetic of a match, apart from any scene: the clock text, the live
// ranking order, the place and Solo reward tables, the reward buff and where
// an off-screen marker sits. The mode flows hold no copy of these rules.
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bm::match {

/// "mm:ss", or "hh:mm:ss" from an hour on; negative counts read as 0.
std::string ToTimer(int64_t seconds);

/// Seconds shown for a clock value: rounded up, never below 0.
int64_t ClockSeconds(float seconds);

/// Sorts indices by follower count, highest first; ties keep the given order
/// (the human before the bots, bots in spawn order).
std::vector<size_t> RankByFollowers(const std::vector<int>& followerCounts);

struct Reward {
    int experience = 0;
    int coins = 0;
    bool operator==(const Reward&) const = default;
};

/// Classic and Stay reward by the human's 0-based place; anything past the
/// table, or no human (nullopt), gets the last column.
Reward PlaceReward(std::optional<size_t> position);

/// The buff adds a quarter, rounded down, while it is younger than ten minutes.
int WithBuff(int value);
/// Whether a buff started at `startTicks` still applies at `nowTicks` (a start
/// of 0 means none; a start in the future counts as running).
bool BuffRunning(int64_t startTicks, int64_t nowTicks);

/// Solo thresholds from the remote text "100,150,200"; a text with fewer than
/// three whole numbers, or with one that does not parse, gives the default.
std::vector<int> ParseSoloThresholds(const std::string& text);
/// Solo reward (experience and coins alike) by the final follower count.
int SoloReward(int followers, const std::vector<int>& thresholds);

/// Where an off-screen marker sits, in viewport coordinates (0..1), for a
/// target at viewport point p (x, y, depth): on the rectangle inset 10% from
/// the edges, in the target's direction. Targets behind the camera are mirrored.
Vec2 MarkerViewportPoint(Vec3 p);
/// Whether a target at viewport point p (x, y, depth) is in view: in front of
/// the camera and within the screen, widened by `margin` on every side.
bool InView(Vec3 p, float margin);
/// Final places of the markers, given where each would like to sit: `box` is
/// a marker's extent around its centre (arrow and name), `bounds` the area
/// they must stay in. Each is first moved inside and kept to the edge nearest
/// it; markers of one edge are then spread along it just as far as they need
/// to stand clear of one another, so every name reads. An edge that cannot
/// hold them all in one line takes a second line inside the first.
std::vector<Vec2> SpreadMarkers(const std::vector<Vec2>& wanted, Rect box, Rect bounds);

} // namespace bm::match
