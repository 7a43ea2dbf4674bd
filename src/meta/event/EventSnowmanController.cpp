/*
 * Waits for the game controller to report a built match, then sets out snowmen if the event is
 * active and the mode is Classic. Awake and Start both try to subscribe through Listen; Initialize
 * then asks Places for the spots and hands each new object to the game controller's list.
 */
#include "meta/event/EventSnowmanController.h"

#include "arena/GameController.h"
#include "engine/core/Clock.h"
#include "engine/scene/Resources.h"

namespace bm {

void EventSnowmanController::Describe(Fields<EventSnowmanController>& f) {
    using C = EventSnowmanController;
    f.Inherit<EventBase>();
    f("snowmanTemplate", &C::snowmanTemplate)("snowmanSpawnpoint", &C::snowmanSpawnpoint);
    f("totalSpawn", &C::totalSpawn);
}

void EventSnowmanController::Awake() { Listen(); }

// A spawner made before its game controller woke listens from its start.
void EventSnowmanController::Start() { Listen(); }

void EventSnowmanController::Listen() {
    if (listening) return;
    GameController* game = GameController::Instance();
    if (!game) return;
    // Set once the subscription is made, so Awake followed by Start does not place everything
    // twice.
    listening = true;
    game->OnInitialized.Subscribe(this, [this] { Initialize(); });
}

std::vector<Vec3> EventSnowmanController::Places(std::vector<SnowmanSpawnerPosition> points, int count,
                                                 Random& random) {
    std::vector<Vec3> out;
    for (int i = 0; i < count && !points.empty(); i++) {
        int at = random.Range(0, static_cast<int>(points.size()));
        auto [x, y] = random.InsideUnitCircle();
        const SnowmanSpawnerPosition& p = points[at];
        // The unit-circle point is stretched by the radius on the ground plane: (0.5, -0.25) with
        // radius 4 moves the spot by (2, 0, -1).
        out.push_back(p.center + Vec3(x * p.radius, 0, y * p.radius));
        // Removing the used point prevents repeats, and `points` is a copy, so the authored list
        // survives. Three points with a count of 10 give three places.
        points.erase(points.begin() + at);
    }
    return out;
}

void EventSnowmanController::Initialize() {
    isActive = EventController::IsEventActive(eventId);
    GameController* game = GameController::Instance();
    if (!isActive || !game || GameController::CurrentGameMode() != GameMode::Classic) return;
    if (snowmanTemplate.empty()) return;
    for (Vec3 at : Places(snowmanSpawnpoint, totalSpawn, Random::Shared())) {
        Object* snowman = Resources::Instantiate(snowmanTemplate, nullptr, GetObject().GetScene());
        if (!snowman) return;
        snowman->GetTransform().SetPosition(at);
        snowman->GetTransform().SetRotation(Quat(1, 0, 0, 0));
        snowman->GetTransform().SetLocalScale(Vec3(0.5f));
        snowman->SetActive(true);
        game->AddToInstantiatedList(snowman);
    }
}

} // namespace bm
