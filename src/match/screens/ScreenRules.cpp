/*
 * Computes screen timings and choices from plain arguments, without touching a scene; apart from
 * LoadingCounter, nothing here keeps state between calls.
 */
#include "match/screens/ScreenRules.h"

namespace bm::screen {

std::string PlaceSuffix(int place) {
    switch (place) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

std::string RankTitle(int place) { return std::to_string(place) + "<sup>" + PlaceSuffix(place) + "</sup> Rank"; }

// T is a running cursor that optional steps push back. With d 0.5, the second layout, 4 rows, no
// tutorial and an ad, rewards start at 1.5 and are paid at 2, the double button comes at 1.75, the
// exit at 4.25 and the end at 4.5.
ClassicTimes ClassicTimeline(float d, bool secondLayout, int rows, bool tutorial, bool adAvailable) {
    ClassicTimes t;
    t.rewards = secondLayout ? 2 * d + 0.25f * d * rows : 3 * d;
    t.paid = t.rewards + d;
    float T = secondLayout ? 2.5f * d + 0.25f * d * rows : 4 * d;
    if (!tutorial && adAvailable) {
        t.doubleButton = T;
        T += d;
    }
    if (tutorial) {
        T += 1;
        t.overlay = T;
        t.tutorialButton = T + 0.5f;
        t.exit = T + 1.5f;
        t.hand = T + 2;
        t.end = T;
    } else {
        t.exit = T + 2;
        t.end = T + 2 + 0.5f * d;
    }
    return t;
}

SoloTimes SoloTimeline(float d, bool adAvailable) {
    SoloTimes t;
    t.countUp = 3.5f * d;
    if (adAvailable) t.doubleButton = 2.5f * d;
    float R = adAvailable ? 3 * d : 2.5f * d;
    t.rewards = R;
    t.paid = R + d;
    t.exit = R + 1.5f * d + 2;
    t.end = R + 2 * d + 2;
    return t;
}

ExitButtons ExitChoice(int sceneType, bool connected, bool adFailed) {
    ExitButtons e;
    e.playAgain = sceneType == 1;
    e.proceed = !e.playAgain || !connected || adFailed;
    return e;
}

// Thresholds 10, 20 and 40 on a width of 200 give -50, 0 and 100. An empty list or a last
// threshold of 0 gives no markers, which avoids dividing by zero.
std::vector<float> MarkerPositions(const std::vector<int>& thresholds, float width) {
    std::vector<float> xs;
    if (thresholds.empty() || thresholds.back() == 0) return xs;
    double last = thresholds.back();
    for (int v : thresholds) xs.push_back(static_cast<float>((v / last - 0.5) * width));
    return xs;
}

int CardForMode(int storedMode, int cardCount) { return storedMode >= 0 && storedMode < cardCount ? storedMode : 0; }

// The check comes before the addition: with delay 5 and steps of 2, the third call reaches 6 and
// the fourth returns true.
bool LoadingCounter::Step(float dt) {
    if (done) return false;
    if (counter < delay) {
        counter += dt;
        return false;
    }
    done = true;
    return true;
}

} // namespace bm::screen
