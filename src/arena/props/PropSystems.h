#pragma once
// The arena's props and pick-ups: walls that topple and are cleared away,
// chairs and trees that freeze out of view, map corners, pooled effects that
// return to their pool, and the gift boxes and snowmen the human's ring
// reaches. Each system runs once a frame over its components.
#include "arena/props/ChestComponent.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

#include <vector>

namespace bm {

class Player;

/// Base of the props that take part in missions.
class MissionItem : public Component {
public:
    bool enabledItem = false;
    Ref<Rigidbody> rb;
    bool hitByPlayer = false;
    float hitByPlayerDistanceTresholdPercentage = 0;
    Ref<Player> player;
    void Start() override { StartItem(); }
    virtual void StartItem();
    static void Describe(Fields<MissionItem>& f) {
        f.Inherit<Component>();
        f("hitByPlayerDistanceTresholdPercentage", &MissionItem::hitByPlayerDistanceTresholdPercentage);
    }
};

/// Physics on while in view, frozen and on the off-screen layer while not.
void SwitchPropPhysics(Object& target, Rigidbody* rb, bool visible);

class Wall : public MissionItem {
public:
    enum class Direction : int { x = 0, y = 1, z = 2 };
    Vec3 startRotation{0};
    float startTimeDestroy = 0;
    float delayDestroy = 2;
    float counterDestroy = 0;
    Direction direction = Direction::x;
    void StartItem() override;
    float CounterDestroy() const { return counterDestroy; }
    void CounterDestroy(float v) { counterDestroy = v; }
    float StartTimeDestroy() const { return startTimeDestroy; }
    void StartTimeDestroy(float v) { startTimeDestroy = v; }
    float DelayDestroy() const { return delayDestroy; }
    void DelayDestroy(float v) { delayDestroy = v; }
    /// Toppled: avatars pass through it while it lies there.
    void DisablePlayerCollision();
    void EnablePlayerCollision();
    void OnBecameVisible() override { SwitchPropPhysics(GetObject(), rb.Get(), true); }
    void OnBecameInvisible() override { SwitchPropPhysics(GetObject(), rb.Get(), false); }
    static void Describe(Fields<Wall>& f) {
        f.Inherit<MissionItem>();
        f("direction", &Wall::direction);
    }
};

class Chair : public MissionItem {
public:
    float hitByPlayerTimer = 0;
    float hitByPlayerTimerTreshold = 3;
    void StartItem() override;
    void OnBecameVisible() override { SwitchPropPhysics(GetObject(), rb.Get(), true); }
    void OnBecameInvisible() override { SwitchPropPhysics(GetObject(), rb.Get(), false); }
    static void Describe(Fields<Chair>& f) { f.Inherit<MissionItem>(); }
};

/// On a tree's model: switches the tree's physics with the model's visibility.
class PhysicsHandlerChild : public Component {
public:
    Ref<Object> parent;
    Ref<Rigidbody> rb;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    static void Describe(Fields<PhysicsHandlerChild>& f) { f.Inherit<Component>(); }
};

class Tree : public MissionItem {
public:
    void StartItem() override;
    static void Describe(Fields<Tree>& f) { f.Inherit<MissionItem>(); }
};

/// Puts its body to sleep as soon as it exists, so an authored pile of props
/// rests until something knocks into it. An authored body is left awake.
class SleepStart : public Component {
public:
    Ref<Rigidbody> rb;
    void Awake() override;
    static void Describe(Fields<SleepStart>& f) {
        f.Inherit<Component>();
        f("rb", &SleepStart::rb);
    }
};

/// A corner of the map, reached once and only by the human.
class MapCorner : public MissionItem {
public:
    Ref<Collider> col;
    void StartItem() override;
    void OnTriggerEnter(Component& other) override;
    static void Describe(Fields<MapCorner>& f) { f.Inherit<MissionItem>(); }
};

/// Tells the missions once when the human has reached every corner it holds.
class MapCornerManager : public Component {
public:
    std::vector<Ref<MapCorner>> mapCorners;
    bool enabledManager = false;
    void Start() override { enabledManager = true; }
    void Update() override;
    static void Describe(Fields<MapCornerManager>& f) {
        f.Inherit<Component>();
        f("mapCorners", &MapCornerManager::mapCorners);
    }
};

/// A pooled effect that goes back to its pool after its duration.
class SpawnedParticle : public Component {
public:
    float timer = 0;
    float duration = 5;
    void OnEnable() override { timer = 0; }
    void Update() override;
    static void Describe(Fields<SpawnedParticle>& f) {
        f.Inherit<Component>();
        f("duration", &SpawnedParticle::duration);
    }
};

template <>
struct EnumNames<Wall::Direction> {
    static constexpr std::array names{"x", "y", "z"};
};

class GameController;

struct PropSystems {
    /// Degrees a wall may lean from where it stood before it counts as toppled.
    static constexpr float AngleThreshold = 45;
    /// Seconds a wall lies toppled, without a break, before it is cleared away.
    static constexpr float DurationDestroy = 2;

    static void Install();
    /// The wall system's run. Its first run takes the match's controller and
    /// its second waits for what counts a toppled wall (the match scene's
    /// missions); walls are looked at from the third, and only while both are
    /// there, so a wall never topples into a match that is not yet set up.
    static void Walls();
    static void Chests();
    /// Walls cleared away so far; kept for the match, never emptied.
    static const std::vector<Ref<Object>>& DestroyedObjects();
};

} // namespace bm
