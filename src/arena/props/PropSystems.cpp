/*
 * Runs the arena's props, partly through component callbacks and partly through two per-frame
 * hooks. StartItem prepares each mission prop, and visibility callbacks then switch its physics on
 * and off. Install registers Walls and Chests; Walls keeps its controller, readiness flag and list
 * of cleared walls in one static state that the reset hook empties. Results leave as events, which
 * the missions and other listeners pick up.
 */
#include "arena/props/PropSystems.h"

#include "arena/ArenaEvents.h"
#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/props/WallRules.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "foundation/app/AppController.h"
#include "foundation/core/Spawner.h"
#include "foundation/util/Localization.h"

namespace bm {

// Overrides call this first, because they go on to use the body it finds.
void MissionItem::StartItem() {
    enabledItem = true;
    rb = Ref<Rigidbody>(GetObject().Get<Rigidbody>());
}

// The layer changes for the target and everything below it, even when there is no body. A layer
// name that is not found leaves the layers as they are.
void SwitchPropPhysics(Object& target, Rigidbody* rb, bool visible) {
    int layer = Layers::NameToLayer(visible ? "Default" : "OutsideScreenEnvironment");
    if (layer >= 0) target.SetLayerRecursively(layer);
    if (!rb) return;
    rb->useGravity = visible;
    rb->isKinematic = !visible;
    rb->detectCollisions = visible;
}

// Records the resting angles that Walls later measures the tilt against, then freezes the wall
// until it is first seen.
void Wall::StartItem() {
    MissionItem::StartItem();
    startRotation = GetTransform().LocalEulerAngles();
    SwitchPropPhysics(GetObject(), rb.Get(), false);
}

void Wall::DisablePlayerCollision() {
    enabledItem = false;
    int layer = Layers::NameToLayer("IgnorePlayerCollision");
    if (layer >= 0) GetObject().SetLayer(layer);
}

void Wall::EnablePlayerCollision() {
    enabledItem = true;
    int layer = Layers::NameToLayer("Default");
    if (layer >= 0) GetObject().SetLayer(layer);
}

void SleepStart::Awake() {
    if (rb) return;
    rb = Ref<Rigidbody>(GetObject().Get<Rigidbody>());
    if (Rigidbody* body = rb.Get()) body->Sleep();
}

void MapCorner::StartItem() {
    MissionItem::StartItem();
    col = Ref<Collider>(GetObject().Get<Collider>());
}

void MapCorner::OnTriggerEnter(Component& other) {
    if (!enabledItem || hitByPlayer) return;
    Player* p = other.GetObject().Get<Player>();
    if (!p) return;
    // A bot leaves the flag false, so the corner stays open for the human.
    hitByPlayer = !p->IsBot();
    if (!hitByPlayer) return;
    enabledItem = false;
    player = Ref<Player>(p);
    // With the corner reached, its collider has no more work to do.
    if (Collider* c = col.Get()) c->SetEnabled(false);
}

// An empty reference counts as a corner not reached and holds the report back, whereas an empty
// list passes at once.
void MapCornerManager::Update() {
    if (!enabledManager) return;
    for (const Ref<MapCorner>& c : mapCorners)
        if (!c || !c->hitByPlayer) return;
    // The report waits until something counts it: a match scene's missions.
    Event<>& reached = ArenaEvents::CornersReached();
    if (reached.Count() == 0) return;
    reached.Raise();
    enabledManager = false;
}

void Chair::StartItem() {
    MissionItem::StartItem();
    SwitchPropPhysics(GetObject(), rb.Get(), false);
}

// The first child, or the tree itself when it has none, carries the handler that receives the
// visibility callbacks. The handler is given the tree's own object and body, so the whole tree is
// switched. Unlike walls and chairs, a tree is not frozen here.
void Tree::StartItem() {
    MissionItem::StartItem();
    Object& host = GetObject().ChildCount() > 0 ? GetObject().Child(0) : GetObject();
    auto* handler = host.Add<PhysicsHandlerChild>();
    handler->parent = Ref<Object>(&GetObject());
    handler->rb = rb;
}

void PhysicsHandlerChild::OnBecameVisible() {
    if (Object* p = parent.Get()) SwitchPropPhysics(*p, rb.Get(), true);
}
void PhysicsHandlerChild::OnBecameInvisible() {
    if (Object* p = parent.Get()) SwitchPropPhysics(*p, rb.Get(), false);
}

// The timer restarts on each enabling, so a reused effect gets its full duration. Without a
// spawner the object is only switched off.
void SpawnedParticle::Update() {
    timer += Time::Delta();
    if (timer < duration) return;
    if (Spawner* spawner = Spawner::Instance())
        spawner->UnSpawn(GetObject());
    else
        GetObject().SetActive(false);
}

namespace {
struct WallSystemState {
    Ref<GameController> gameController;
    bool counted = false; // something counts a toppled wall
    std::vector<Ref<Object>> destroyedObjects;
};
WallSystemState& WallState() {
    static WallSystemState state;
    return state;
}
} // namespace

// The guard keeps a second call from adding the hooks again, which would step every wall twice a
// frame.
void PropSystems::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddHook(Phase::Update, "arena.walls", &PropSystems::Walls, 110);
    Engine::AddHook(Phase::Update, "arena.chests", &PropSystems::Chests, 111);
    Engine::AddResetHook("arena.walls", [] { WallState() = {}; });
}

const std::vector<Ref<Object>>& PropSystems::DestroyedObjects() { return WallState().destroyedObjects; }

void PropSystems::Walls() {
    WallSystemState& state = WallState();
    // Also true again once the held controller is gone, so each new match goes through the same
    // waiting steps.
    if (!state.gameController) {
        state.gameController = Ref<GameController>(GameController::Instance());
        state.counted = false;
        // A new match: the walls of the last one went with its scene.
        std::erase_if(state.destroyedObjects, [](const Ref<Object>& o) { return !o; });
        return;
    }
    if (!state.counted) {
        state.counted = ArenaEvents::WallToppled().Count() > 0;
        return;
    }
    const float dt = Time::Delta();
    World::Each<Wall>([&](Wall& w) {
        int axis = static_cast<int>(w.direction);
        // The direction is used as an index into the angles, so a value outside x, y and z is
        // skipped.
        if (axis < 0 || axis > 2) return;
        Vec3 now = w.GetTransform().LocalEulerAngles();
        bool enabled = w.enabledItem;
        WallStep step = StepWall(WallTilt(now[axis], w.startRotation[axis]), dt, enabled, w.counterDestroy,
                                 AngleThreshold, DurationDestroy);
        if (step.disableCollision) w.DisablePlayerCollision();
        if (step.enableCollision) w.EnablePlayerCollision();
        // Written after the two collision calls, which also set enabledItem, so the value from
        // this step is the one that stays.
        w.enabledItem = enabled;
        if (step.annihilate) {
            // Only an active wall that the player hit is reported; any other toppled wall is still
            // cleared, but silently.
            if (w.GetObject().ActiveInHierarchy() && w.hitByPlayer) {
                ArenaEvents::WallToppled().Raise();
                w.enabledItem = false;
            }
            // Only noted here; switching off waits until the walk over the walls has ended.
            state.destroyedObjects.push_back(Ref<Object>(&w.GetObject()));
        }
    });
    // Cleared walls are only switched off; the scene's clean-up takes them.
    for (const Ref<Object>& o : state.destroyedObjects)
        if (Object* obj = o.Get(); obj && obj->ActiveSelf()) obj->SetActive(false);
}

// Compares squared distances in all three dimensions, which needs no square root. With a radius of
// 5, a box offset by (3, 0, 4) gives 25 against 25 and is not yet inside.
void PropSystems::Chests() {
    GameController* game = GameController::Instance();
    if (!game) return;
    Player* human = game->CurrentPlayer().Get();
    if (!human || !human->GetObject().ActiveInHierarchy()) return;
    const Vec3 at = human->GetTransform().Position();
    const float r = human->CurrentRadius();
    for (ChestComponent* chest : World::All<ChestComponent>()) {
        Vec3 d = chest->GetTransform().Position() - at;
        if (glm::dot(d, d) >= r * r) continue;
        // Position, icon and sound are copied before the event, since a listener may remove the
        // box; the chest is not touched after the raise.
        Vec3 where = chest->GetTransform().Position();
        Ref<Texture> icon = chest->icon;
        Ref<AudioClip> sound = chest->sfxExplode;
        chest->OnCollideWithPlayerEvent.Raise();
        if (Spawner* spawner = Spawner::Instance())
            if (Object* fx = spawner->Spawn("chest_explode")) {
                fx->SetParent(&game->GetObject(), false);
                // Set in world space after parenting, so the effect appears above the box wherever
                // the game object stands.
                fx->GetTransform().SetPosition(where + Vec3(0, 1.36f, 0));
                fx->GetTransform().SetLocalScale(Vec3(1));
            }
        // Played from the game object's source, so the sound does not depend on the box staying
        // active.
        if (AudioClip* clip = sound.Get())
            if (AudioSource* source = game->GetObject().Get<AudioSource>()) source->PlayOneShot(*clip);
        if (AppController* app = AppController::Existing())
            app->QueueCustomPopup(icon ? icon->path : std::string(), vorn::Localization::Say("banner_gift_box"));
        return; // one gift box a frame; the first one takes them all away
    }
}

} // namespace bm
