/*
 * Bursts any snowman the current player's radius reaches and credits it to the snowman mission.
 * Install hooks Run into the update phase; Run's first passes each fill one entry of a shared
 * state, and only once that is complete does it test snowmen against the player. The reset hook
 * empties the state, so the gathering starts over after a reset.
 */
#include "arena/props/Snowman.h"

#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/missions/MissionSet.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "foundation/app/AppController.h"
#include "foundation/core/Spawner.h"
#include "foundation/util/Localization.h"

#include <fmt/format.h>

namespace bm {

// Seven significant digits without trailing zeros, so a count of 3.0 prints as "3" and 2.5 as
// "2.5".
std::string SnowmanSystem::BannerTitle(float value, float target) {
    return vorn::Localization::Say("banner_snowman", {{"value", fmt::format("{:.7g}", static_cast<double>(value))},
                                                      {"target", fmt::format("{:.7g}", static_cast<double>(target))}});
}

namespace {
// What the system has taken so far. The mission set is looked up afresh when
// it is used, since a reload replaces it; only its having been found is kept.
struct SnowmanSystemState {
    bool haveMissionSet = false;
    bool haveMissionData = false;
    Ref<GameController> gameController;
};
SnowmanSystemState& State() {
    static SnowmanSystemState state;
    return state;
}
} // namespace

void SnowmanSystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddHook(Phase::Update, "arena.snowmen", &SnowmanSystem::Run, 112);
    Engine::AddResetHook("arena.snowmen", [] { State() = {}; });
}

void SnowmanSystem::Run() {
    using O = Mission::Objective;
    SnowmanSystemState& state = State();
    // One reference taken per run: the set, then the snowman mission's
    // record, then the match. Without a snowman mission it stays here.
    if (!state.haveMissionSet) {
        state.haveMissionSet = MissionSet::Current() != nullptr;
        return;
    }
    MissionSet* set = MissionSet::Current();
    if (!state.haveMissionData) {
        state.haveMissionData = set && set->GetData(O::Collect50SnowmanInClassic);
        return;
    }
    if (!state.gameController) {
        state.gameController = Ref<GameController>(GameController::Instance());
        return;
    }
    GameController* game = state.gameController.Get();
    // Asked again on each run, since the flags only say that the set and the record were found
    // once, not that they are still there.
    if (!set || !set->GetData(O::Collect50SnowmanInClassic)) return;
    Player* human = game->CurrentPlayer().Get();
    if (!human || !human->GetObject().ActiveInHierarchy()) return;
    const Vec3 at = human->GetTransform().Position();
    const float r = human->CurrentRadius();
    for (SnowmanComponent* s : World::All<SnowmanComponent>()) {
        Vec3 d = s->GetTransform().Position() - at;
        // Squared lengths are compared, which spares a root. With a radius of 3, a snowman exactly
        // 3 away gives 9 >= 9 and stays.
        if (glm::dot(d, d) >= r * r) continue;
        // Once the mission is completed a snowman still bursts, but adds no count and queues no
        // banner.
        if (!set->IsCompleted(O::Collect50SnowmanInClassic)) {
            set->Increment(O::Collect50SnowmanInClassic, 1);
            Mission::Data* data = set->GetData(O::Collect50SnowmanInClassic);
            if (AppController* app = AppController::Existing(); app && data)
                app->QueueCustomPopup(s->icon ? s->icon->path : std::string(), BannerTitle(data->value, data->target));
        }
        // Position and sound are taken before the snowman is switched off, as the effect and the
        // sound below still need them.
        Vec3 where = s->GetTransform().Position();
        Ref<AudioClip> sound = s->sfxExplode;
        s->GetObject().SetActive(false);
        if (Spawner* spawner = Spawner::Instance())
            if (Object* fx = spawner->Spawn("snowman_explode")) {
                fx->SetParent(&game->GetObject(), false);
                fx->GetTransform().SetPosition(where + Vec3(0, 1.36f, 0));
                fx->GetTransform().SetLocalScale(Vec3(1));
            }
        // Played through the match object's source, because PlayOneShot does nothing on a source
        // that is not active.
        if (AudioClip* clip = sound.Get())
            if (AudioSource* source = game->GetObject().Get<AudioSource>()) source->PlayOneShot(*clip);
        return; // one snowman a frame
    }
}

} // namespace bm
