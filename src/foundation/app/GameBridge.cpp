/*
 * Routes the meta-game's storage calls to SecurePrefs and forwards mission and catalogue hooks to
 * the meta-game's own classes. Connecting replaces the whole store window each time but fills a
 * hook only while it is empty. The mission hooks look up the current set when called, so they can
 * be bound before a set exists and follow a later change of set.
 */
#include "foundation/app/GameBridge.h"

#include "foundation/app/MetaHooks.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/MetaStore.h"
#include "meta/catalogues/Cosmetics.h"
#include "meta/catalogues/EventController.h"
#include "meta/catalogues/Map.h"
#include "meta/missions/MissionSet.h"

namespace bm {

namespace {
// Carries the number across unchanged and without a range check, so both enumerations must number
// an objective alike.
Mission::Objective O(int objective) { return static_cast<Mission::Objective>(objective); }
static_assert(static_cast<int>(Mission::Objective::Play2DaysConsecutively) == Objective::Play2DaysConsecutively);
static_assert(static_cast<int>(Mission::Objective::Play7DaysConsecutively) == Objective::Play7DaysConsecutively);
static_assert(static_cast<int>(Mission::Objective::WatchAds5) == Objective::WatchAds5);
static_assert(static_cast<int>(Mission::Objective::WatchAds15) == Objective::WatchAds15);
static_assert(static_cast<int>(Mission::Objective::WatchAds25) == Objective::WatchAds25);
static_assert(static_cast<int>(Mission::Objective::WatchAds50) == Objective::WatchAds50);
static_assert(static_cast<int>(Mission::Objective::WatchAds100) == Objective::WatchAds100);
static_assert(static_cast<int>(Mission::Objective::WatchAds150) == Objective::WatchAds150);
} // namespace

void ConnectMetaGame() {
    MetaStore store;
    store.hasKey = [](const std::string& k) { return SecurePrefs::HasKey(k); };
    store.getBool = [](const std::string& k) { return SecurePrefs::GetBool(k); };
    store.setBool = [](const std::string& k, bool v) { SecurePrefs::SetBool(k, v); };
    store.getString = [](const std::string& k) { return SecurePrefs::GetString(k); };
    store.setString = [](const std::string& k, const std::string& v) { SecurePrefs::SetString(k, v); };
    // The shell is looked up at each save; with none, the request is dropped, though values
    // already set have gone to SecurePrefs.
    store.save = [] {
        if (auto* shell = MobileController::Shell()) shell->SaveProgress();
    };
    MetaStore::Use(std::move(store));

    auto& h = MetaHooks::Get();
    // A hook filled in beforehand wins, and connecting again leaves earlier bindings alone.
    if (!h.isCompleted)
        h.isCompleted = [](int o) {
            MissionSet* set = MissionSet::Current();
            return set && set->IsCompleted(O(o));
        };
    if (!h.missionId)
        h.missionId = [](int o) -> std::optional<std::string> {
            MissionSet* set = MissionSet::Current();
            return set ? set->GetMissionId(O(o)) : std::nullopt;
        };
    if (!h.missionData)
        h.missionData = [](int o) -> std::optional<MissionProgress> {
            MissionSet* set = MissionSet::Current();
            // The numbers are copied out, so the caller holds a snapshot that later progress
            // doesn't change.
            Mission::Data* d = set ? set->GetData(O(o)) : nullptr;
            if (!d) return std::nullopt;
            return MissionProgress{o, d->value, d->target};
        };
    if (!h.increment)
        h.increment = [](int o, float v) {
            // Without a current set the step is dropped, not kept for a later one.
            if (MissionSet* set = MissionSet::Current()) set->Increment(O(o), v);
        };
    if (!h.setValue)
        h.setValue = [](int o, float v) {
            if (MissionSet* set = MissionSet::Current()) set->SetValue(O(o), v);
        };
    if (!h.saveMissions) h.saveMissions = [] { MissionSet::Save(); };
    if (!h.lookKind) h.lookKind = [](const std::string& id) { return static_cast<int>(Cosmetics::GetType(id)); };
    if (!h.initCatalogues)
        h.initCatalogues = [] {
            EventController::Init();
            // The scene name is read when the hook runs, not when it is bound, so the remote
            // variables must be ready by then.
            Map::Init(RemoteVars::GetString("map_1", "scene_name"));
            Cosmetics::Init();
        };
}

} // namespace bm

namespace bm {
// Only the store window is replaced; bound hooks stay until MetaHooks::Reset empties them.
void DisconnectMetaGame() { MetaStore::Use(MetaStore{}); }
} // namespace bm
