/*
 * Registers the meta-game's types and gives the app controller its way into missions, catalogues,
 * consent and menu. RegisterMetaTypes is the entry point: it registers types, installs the hooks
 * at once, and leaves ConnectMetaGame behind as a function to be run later. The hooks look up
 * their controller or mission set when called, so they can be installed before those objects
 * exist.
 */
#include "meta/MetaTypes.h"

#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "arena/missions/MissionSet.h"
#include "engine/core/Types.h"
#include "foundation/app/MetaHooks.h"
#include "foundation/store/RemoteVars.h"
#include "meta/GameBridge.h"
#include "meta/catalogues/EventController.h"
#include "meta/catalogues/Shop.h"
#include "meta/daily/DailyChallengeController.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/event/EventRewardController.h"
#include "meta/event/EventSnowmanController.h"
#include "meta/looks/LooksTypes.h"
#include "meta/menu/MenuBadges.h"
#include "meta/menu/MenuController.h"
#include "meta/missions/MissionManager.h"
#include "meta/settings/GDPRController.h"
#include "meta/settings/SettingsController.h"
#include "meta/wheel/BuffController.h"
#include "meta/wheel/GachaController.h"

namespace bm {

namespace {

// Turns a possibly null mission record into an optional copy, so the hooks can pass a lookup
// result straight in.
std::optional<MissionProgress> Progress(const Mission::Data* d) {
    if (!d) return std::nullopt;
    return MissionProgress{static_cast<Objective>(d->objective), d->value, d->target};
}

// What the app controller and the player data ask of the missions and the
// catalogues.
void InstallHooks() {
    // Unlike ConnectMetaGame, this assigns without testing, so it overwrites hooks that were set
    // before it.
    MetaHooks& h = MetaHooks::Get();
    // Captures nothing, so the hooks below can each take a copy that outlives this function.
    auto objective = [](Objective o) { return static_cast<Mission::Objective>(o); };
    h.playerLevelUp = [](int level) {
        if (MissionManager* m = MissionManager::Instance()) m->PlayerLevelUp(level);
    };
    // Without a current mission set the answer is false; the two lookups below return nullopt in
    // that case, and the two writers drop the report.
    h.isCompleted = [objective](Objective o) {
        MissionSet* set = MissionSet::Current();
        return set && set->IsCompleted(objective(o));
    };
    h.missionId = [objective](Objective o) -> std::optional<std::string> {
        MissionSet* set = MissionSet::Current();
        return set ? set->GetMissionId(objective(o)) : std::nullopt;
    };
    h.missionData = [objective](Objective o) -> std::optional<MissionProgress> {
        MissionSet* set = MissionSet::Current();
        return set ? Progress(set->GetData(objective(o))) : std::nullopt;
    };
    h.increment = [objective](Objective o, float v) {
        if (MissionSet* set = MissionSet::Current()) set->Increment(objective(o), v);
    };
    h.setValue = [objective](Objective o, float v) {
        if (MissionSet* set = MissionSet::Current()) set->SetValue(objective(o), v);
    };
    h.saveMissions = [] { MissionSet::Save(); };
    // The token is static so that it survives between calls. A second run removes the earlier
    // subscription first; otherwise one completed mission would be raised twice.
    static EventToken forward;
    MissionSet::OnMissionCompleted().Unsubscribe(forward);
    forward = MissionSet::OnMissionCompleted().Subscribe([](Mission& m) {
        // Dereferencing the optional is valid here because the address of a member is not null, so
        // Progress returns a value. The event hands on copies of the id and numbers, not the
        // mission itself.
        CompletedMission done{m.id, static_cast<MissionReward>(m.rewardType), *Progress(&m.data)};
        MetaHooks::Get().missionCompleted.Raise(done);
    });
    // This version also sets up the shop, which the fallback in ConnectMetaGame does not.
    h.initCatalogues = [] {
        EventController::Init();
        Map::Init(RemoteVars::GetString("map_1", "scene_name"));
        Cosmetics::Init();
        Shop::Init();
    };
    // The status crosses over by number, so ChallengeStatus and the controller's own status type
    // have to be numbered alike.
    h.holidayMissionStatus = [] { return static_cast<ChallengeStatus>(HolidayEventController::MissionStatus()); };
    h.lookKind = [](const std::string& id) { return static_cast<LookKind>(Cosmetics::GetType(id)); };
    // Does nothing when no menu exists.
    h.updateMenuConsent = [] {
        if (MenuController* menu = MenuController::Instance()) menu->UpdateGDPRUI();
    };
    // The result tells the caller whether there was a consent controller to show the intro, so it
    // can carry on by itself when there was none.
    h.showConsentIntro = [] {
        GDPRController* consent = GDPRController::Instance();
        if (consent) consent->ShowIntro();
        return consent != nullptr;
    };
}

} // namespace

void RegisterMetaTypes() {
    // The registered name may differ from the C++ one: Mission::Data goes in as "Meta.MissionData"
    // and EventBase as "Meta.EventBase", while MenuController keeps its plain name.
    TypeRegistry::Get()
        .Add<Mission::Data>("Meta.MissionData")
        .Add<Mission>("Meta.Mission")
        .Add<MissionSet>("Meta.MissionSet")
        .Add<MissionManager>("Meta.MissionManager")
        .Add<EventBase>("Meta.EventBase")
        .Add<MenuController>("MenuController")
        .Add<SettingsController>("SettingsController")
        .Add<GDPRController>("GDPRController")
        .Add<ToggleSetting>("ToggleSetting")
        .Add<RichTextLink>("RichTextLink")
        .Add<HolidayEventController>("Meta.HolidayEventController")
        .Add<DailyChallengeController>("DailyChallengeController")
        .Add<BadgeEventLimitedUI>("BadgeEventLimitedUI")
        .Add<BadgeBuffLimitedUI>("BadgeBuffLimitedUI")
        .Add<BadgeEventUI>("BadgeEventUI")
        .Add<EventRewardController>("EventRewardController")
        .Add<EventSnowmanController::SnowmanSpawnerPosition>("Meta.SnowmanSpawnerPosition")
        .Add<EventSnowmanController>("EventSnowmanController")
        .Add<BuffController::UserInterface>("Meta.BuffUserInterface")
        .Add<BuffController>("BuffController")
        .Add<GachaController>("GachaController");
    RegisterLooksTypes();
    InstallHooks();
    // The function is handed over, not called, so this line does not yet switch the store to
    // SecurePrefs. Since InstallHooks has already run, the hooks it set are kept when the
    // connection is made.
    MetaHooks::SetConnection(ConnectMetaGame);
}

} // namespace bm
