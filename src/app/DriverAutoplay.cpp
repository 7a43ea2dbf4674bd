#include "app/DriverAutoplay.h"

#include "arena/input/Steering.h"
#include "engine/scene/Input.h"
#include "engine/widgets/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace bm {

// ---- The hand -------------------------------------------------------------

void DragHand::Feed(Vec2 anchor, Vec2 offset) {
    switch (state) {
    case State::Idle: {
        // Press short of the anchor along the drag, so that crossing the
        // threshold lands on the anchor itself.
        Vec2 along = SafeNormalize(offset);
        if (along == Vec2(0)) along = {1, 0};
        Input::PressPointer(anchor - along * (EventSystem::dragThreshold + 1));
        state = State::Pressed;
        return;
    }
    case State::Pressed:
        Input::MovePointer(anchor);
        state = State::Anchored;
        return;
    case State::Anchored:
    case State::Holding:
        Input::MovePointer(anchor + offset);
        state = State::Holding;
        return;
    }
}

void DragHand::Release() {
    if (state == State::Idle) return;
    Input::ReleasePointer(Input::PointerPosition());
    state = State::Idle;
}

// ---- Choosing where to go -------------------------------------------------

namespace {
float GroundDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

/// How close a threat may come before the human turns away: a player notices
/// a bigger crowd late, when its ring is about to touch its own.
float DangerDistance(const AutoplayCrowd& me, const AutoplayCrowd& threat) { return threat.radius + me.radius + 1.5f; }

constexpr float PatchSize = 6;
/// What another crowd's follower is worth beside a free one. A fair player
/// gathers the free ones and takes from a crowd when it passes one, rather
/// than hunting every smaller crowd down.
constexpr float StealWeight = 0.4f;

/// How far the human sees: about what the follow camera shows around it,
/// which widens as the crowd grows. Nothing beyond it is chosen.
float SightRadius(const AutoplayCrowd& me) { return 12 + 3 * me.radius; }
} // namespace

bool IsThreat(const AutoplayView& v, const AutoplayCrowd& rival) {
    return !v.anyoneSteals && rival.alive && rival.followers > 0 && rival.level > v.me.level;
}

AutoplayGoal ChooseGoal(const AutoplayView& v) {
    AutoplayGoal goal;
    // Flight: the sum of the pushes away from every threat inside its danger
    // distance, nearer ones pushing harder.
    Vec3 away(0);
    for (const AutoplayCrowd& r : v.rivals) {
        if (!IsThreat(v, r)) continue;
        float danger = DangerDistance(v.me, r);
        float d = GroundDistance(v.me.at, r.at);
        if (d >= danger) continue;
        Vec3 from = v.me.at - r.at;
        from.y = 0;
        Vec3 dir = SafeNormalize(from);
        if (dir == Vec3(0)) dir = {1, 0, 0};
        away += dir * ((danger - d) / danger);
    }
    if (away != Vec3(0)) {
        // Lean towards the middle of the map, where there is room to run.
        Vec3 centre = SafeNormalize(Vec3(-v.me.at.x, 0, -v.me.at.z));
        Vec3 run = SafeNormalize(SafeNormalize(away) + centre * 0.35f);
        goal.point = v.me.at + run * 10.f;
        goal.fleeing = true;
        return goal;
    }

    // Patches of takeable followers that no threat guards; the best has
    // many followers and is near.
    struct Patch {
        float count = 0;
        float nearest = 1e9f;
        Vec3 nearestAt{0};
    };
    std::map<std::pair<int, int>, Patch> patches;
    const float sight = SightRadius(v.me);
    for (const AutoplayFollower& f : v.followers) {
        if (f.leader == AutoplayFollower::Mine || GroundDistance(v.me.at, f.at) > sight) continue;
        if (f.leader >= 0) {
            if (f.leader >= static_cast<int>(v.rivals.size())) continue;
            const AutoplayCrowd& owner = v.rivals[static_cast<size_t>(f.leader)];
            if (!v.anyoneSteals && owner.level >= v.me.level) continue;
        }
        bool guarded = false;
        for (const AutoplayCrowd& r : v.rivals)
            if (IsThreat(v, r) && GroundDistance(f.at, r.at) < r.radius + 3) {
                guarded = true;
                break;
            }
        if (guarded) continue;
        std::pair<int, int> key{static_cast<int>(std::floor(f.at.x / PatchSize)),
                                static_cast<int>(std::floor(f.at.z / PatchSize))};
        Patch& p = patches[key];
        p.count += f.leader >= 0 ? StealWeight : 1.f;
        float d = GroundDistance(v.me.at, f.at);
        if (d < p.nearest) {
            p.nearest = d;
            p.nearestAt = f.at;
        }
    }
    float best = 0;
    for (auto& [key, p] : patches) {
        float score = p.count / (p.nearest + PatchSize);
        if (score > best) {
            best = score;
            goal.point = p.nearestAt;
        }
    }
    return goal;
}

Vec2 DragForHeading(Vec3 heading, Quat pov, float dpi) {
    Vec3 local = glm::inverse(pov) * heading;
    Vec2 d = SafeNormalize(Vec2(local.x, local.z));
    // A relaxed finger: a little short of the full-speed length.
    return d * (MaxDragInches * UsableDpi(dpi) * AutoplayPace);
}

// ---- Steering -------------------------------------------------------------

void Autoplay::Reset() { *this = Autoplay(); }

Vec3 Autoplay::Steer(const AutoplayView& v, double now, const PathFn& path) {
    constexpr double ThinkEvery = 0.3; // about a player's reaction time
    constexpr double StuckCheckEvery = 0.5;
    constexpr float StuckDistance = 0.4f;
    constexpr double UnstickFor = 0.7;
    const Vec3 here = v.me.at;

    // Stuck against something while trying to move: step aside for a moment,
    // alternating sides.
    if (lastCheck < 0 || now - lastCheck >= StuckCheckEvery) {
        bool tried = heading != Vec3(0) && now >= unstickUntil && lastCheck >= 0;
        if (tried && GroundDistance(here, lastPosition) < StuckDistance) {
            unstickHeading = Vec3(-heading.z, 0, heading.x) * static_cast<float>(unstickSide);
            unstickSide = -unstickSide;
            unstickUntil = now + UnstickFor;
            waypoint.reset();
        }
        lastPosition = here;
        lastCheck = now;
    }
    if (now < unstickUntil) return heading = unstickHeading;

    if (now >= nextThink) {
        nextThink = now + ThinkEvery;
        goal = ChooseGoal(v);
        // Nothing in sight: roam the map from one quarter to the next.
        if (!goal.point) {
            static const Vec3 quarters[] = {{20, 0, 20}, {-20, 0, 20}, {-20, 0, -20}, {20, 0, -20}};
            if (GroundDistance(here, quarters[roam % 4]) < 6) roam++;
            goal.point = quarters[roam % 4];
        }
        waypoint = path ? path(here, *goal.point) : std::nullopt;
    }
    Vec3 to = waypoint && GroundDistance(here, *waypoint) > 0.75f ? *waypoint : *goal.point;
    if (waypoint && GroundDistance(here, *waypoint) <= 0.75f && path) waypoint = path(here, *goal.point);
    Vec3 d = to - here;
    d.y = 0;
    Vec3 want = SafeNormalize(d);
    // A finger sweeps round to a new heading rather than jumping to it.
    float step = glm::radians(TurnDegreesPerSecond) * static_cast<float>(std::max(0.0, now - lastSteer));
    lastSteer = now;
    float between = std::acos(std::clamp(glm::dot(heading, want), -1.f, 1.f));
    if (heading == Vec3(0) || want == Vec3(0) || between <= step) {
        heading = want;
    } else {
        float side = heading.x * want.z - heading.z * want.x < 0 ? -1.f : 1.f;
        float c = std::cos(step), sn = std::sin(step) * side;
        heading = SafeNormalize(Vec3(heading.x * c - heading.z * sn, 0, heading.x * sn + heading.z * c));
    }
    return heading;
}

} // namespace bm
