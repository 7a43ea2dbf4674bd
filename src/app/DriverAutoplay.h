#pragma once
// The driver's hand and its autoplay. The hand holds a drag on the screen the
// way a finger does: it presses a little short of where the drag should be
// anchored, crosses the drag threshold onto the anchor (where the steering
// stick takes its centre) and then moves to the anchor plus the offset.
// Autoplay decides, from a plain view of the match, where a fair player would
// steer: towards the followers it can take, away from stronger crowds close
// by, along the walkable ground, and out of a corner when it gets stuck. It
// plays as well as a person, not better: it sees what the camera shows, notices
// a bigger crowd late, sweeps its finger round rather than jumping, and holds
// the drag a little short of full speed, so that it wins some matches and
// loses some.
#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <vector>

namespace bm {

class DragHand {
public:
    enum class State { Idle, Pressed, Anchored, Holding };
    /// One step of a held drag, fed before a frame.
    void Feed(Vec2 anchor, Vec2 offset);
    /// Lets go where the pointer is; nothing when idle.
    void Release();
    State Current() const { return state; }
    bool Down() const { return state != State::Idle; }

private:
    State state = State::Idle;
};

/// One avatar as autoplay sees it.
struct AutoplayCrowd {
    Vec3 at{0};
    int level = 0;
    int followers = 0;
    float radius = 1;
    bool alive = true;
};

/// One follower: its place and its leader (an index into the rivals, or
/// Free, or Mine).
struct AutoplayFollower {
    static constexpr int Free = -1;
    static constexpr int Mine = -2;
    Vec3 at{0};
    int leader = Free;
};

struct AutoplayView {
    AutoplayCrowd me;
    std::vector<AutoplayCrowd> rivals;
    std::vector<AutoplayFollower> followers;
    /// In Stay anyone takes from anyone; nobody is a threat by level.
    bool anyoneSteals = false;
};

struct AutoplayGoal {
    std::optional<Vec3> point; // where to go; none: nothing worth taking
    bool fleeing = false;
};

/// Whether a rival can take the human's followers.
bool IsThreat(const AutoplayView& v, const AutoplayCrowd& rival);
/// Where to go now: away from threats close by, else to the richest patch in
/// sight of followers that can be taken and that no threat guards.
AutoplayGoal ChooseGoal(const AutoplayView& v);

/// Share of the full speed autoplay drags for.
inline constexpr float AutoplayPace = 0.8f;
/// How fast autoplay's heading turns, in degrees a second.
inline constexpr float TurnDegreesPerSecond = 270;

/// The drag, in pixels from the anchor (right and up), that steers at
/// autoplay's pace along a ground heading under the match's view rotation.
Vec2 DragForHeading(Vec3 heading, Quat pov, float dpi);

class Autoplay {
public:
    /// The next waypoint from one point towards another around obstacles; none
    /// when no path is known.
    using PathFn = std::function<std::optional<Vec3>(Vec3 from, Vec3 to)>;
    /// The ground heading for this frame (unit length, or zero to stand).
    Vec3 Steer(const AutoplayView& v, double now, const PathFn& path);
    void Reset();

private:
    double nextThink = -1;
    AutoplayGoal goal;
    std::optional<Vec3> waypoint;
    Vec3 lastPosition{0};
    double lastCheck = -1;
    double unstickUntil = -1;
    Vec3 unstickHeading{0};
    int unstickSide = 1;
    Vec3 heading{0};
    double lastSteer = 0;
    unsigned roam = 0; // the quarter of the map it roams to when nothing is in sight
};

} // namespace bm
