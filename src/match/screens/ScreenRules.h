#pragma once
// The plain rules of the screens around a match: timeline times, texts built
// from numbers, which button leads out, marker positions, the mode card and
// the loading hand-over. Free functions, no scene needed.
#include <cstdint>
#include <string>
#include <vector>

namespace bm::screen {

/// "st", "nd", "rd" for places 1 to 3, "th" for every other place.
std::string PlaceSuffix(int place);
/// The title of the ranking layout: "3<sup>rd</sup> Rank".
std::string RankTitle(int place);

/// The Classic result's timeline, in seconds from the show.
struct ClassicTimes {
    float rewards = 0;                                  ///< both rewards start growing
    float paid = 0;                                     ///< both rewards are paid
    float doubleButton = -1;                            ///< the double-reward button grows; -1 when not shown
    float overlay = -1, tutorialButton = -1, hand = -1; ///< first-result tutorial; -1 when not shown
    float exit = 0;                                     ///< Continue or Play Again grows
    float end = 0;                                      ///< what the show returns
};
/// `rows` counts the ranking rows of the second layout (0 for the first).
ClassicTimes ClassicTimeline(float d, bool secondLayout, int rows, bool tutorial, bool adAvailable);

/// The Solo result's timeline.
struct SoloTimes {
    float countUp = 0, rewards = 0, paid = 0, doubleButton = -1, exit = 0, end = 0;
};
SoloTimes SoloTimeline(float d, bool adAvailable);

/// Which way out a result screen offers. Play Again replaces Continue only
/// when asked for remotely, and never strands a player: offline, or once its
/// ad has failed, Continue is offered as well.
struct ExitButtons {
    bool playAgain = false, proceed = true;
};
ExitButtons ExitChoice(int sceneType, bool connected, bool adFailed);

/// The threshold markers' x positions on a bar of `width`: (v / last - 0.5) * width.
std::vector<float> MarkerPositions(const std::vector<int>& thresholds, float width);

/// A stored mode that has no card selects card 0.
int CardForMode(int storedMode, int cardCount);

/// The loading screen's counter: hands over once, on the first frame on which
/// at least `delay` seconds have been counted.
struct LoadingCounter {
    float delay = 5;
    float counter = 0;
    bool done = false;
    /// One frame; true on the frame of the hand-over only.
    bool Step(float dt);
};

} // namespace bm::screen
