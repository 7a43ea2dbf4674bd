/*
 * Connects two sides that know each other only through function objects. ConnectMetaGame first
 * replaces the current MetaStore with one that forwards to SecurePrefs, then fills the empty
 * entries of MetaHooks with calls into missions and catalogues. Enum values cross the border as
 * bare numbers, which the assertions at the top check while compiling.
 */
#include "meta/GameBridge.h"

#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "arena/missions/MissionSet.h"
#include "foundation/app/MetaHooks.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/MetaStore.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/catalogues/EventController.h"
#include "meta/missions/MissionManager.h"

namespace bm {

namespace {
// Converts by number alone, so it relies on both enums numbering their objectives alike.
Mission::Objective O(Objective objective) { return static_cast<Mission::Objective>(objective); }
// The hooks' codes are the missions' and the catalogue's own numbers.
constexpr bool Same(Objective a, Mission::Objective b) { return static_cast<int>(a) == static_cast<int>(b); }
// Renumbering one of these objectives on one side stops the build here, instead of letting a
// report count towards a different mission. A new shared objective needs its own line.
static_assert(Same(Objective::Play2DaysConsecutively, Mission::Objective::Play2DaysConsecutively));
static_assert(Same(Objective::Play7DaysConsecutively, Mission::Objective::Play7DaysConsecutively));
static_assert(Same(Objective::WatchAds5, Mission::Objective::WatchAds5));
static_assert(Same(Objective::WatchAds15, Mission::Objective::WatchAds15));
static_assert(Same(Objective::WatchAds25, Mission::Objective::WatchAds25));
static_assert(Same(Objective::WatchAds50, Mission::Objective::WatchAds50));
static_assert(Same(Objective::WatchAds100, Mission::Objective::WatchAds100));
static_assert(Same(Objective::WatchAds150, Mission::Objective::WatchAds150));
// Reward and look kinds are cast in the same way, here and in MetaTypes.cpp, so their numbers are
// pinned too.
static_assert(static_cast<int>(MissionReward::Map) == static_cast<int>(Mission::RewardType::Map));
static_assert(static_cast<int>(MissionReward::Giftbox) == static_cast<int>(Mission::RewardType::Giftbox));
static_assert(static_cast<int>(LookKind::Costume) == static_cast<int>(Cosmetics::CosmeticType::Cosmetics));
static_assert(static_cast<int>(LookKind::CircleColour) == static_cast<int>(Cosmetics::CosmeticType::Circle));
static_assert(static_cast<int>(LookKind::Face) == static_cast<int>(Cosmetics::CosmeticType::Faces));
} // namespace

void ConnectMetaGame() {
    MetaStore store;
    store.hasKey = [](const std::string& k) { return SecurePrefs::HasKey(k); };
    store.getBool = [](const std::string& k) { return SecurePrefs::ReadBool(k); };
    store.setBool = [](const std::string& k, bool v) { SecurePrefs::SetBool(k, v); };
    store.getString = [](const std::string& k) { return SecurePrefs::ReadString(k); };
    store.setString = [](const std::string& k, const std::string& v) { SecurePrefs::SetString(k, v); };
    // Saving goes through the shell's SaveProgress; without a shell the call does nothing.
    store.save = [] {
        if (auto* shell = MobileController::Shell()) shell->SaveProgress();
    };
    // Use replaces the whole current store, so what was written to the in-memory one before this
    // point is not carried over.
    MetaStore::Use(std::move(store));

    // Hooks are assigned only when still empty. Those set earlier by InstallHooks in MetaTypes.cpp
    // therefore stay, including its initCatalogues, which also runs Shop::Init.
    auto& h = MetaHooks::Get();
    // Only a match scene has mission hooks; elsewhere the report is skipped.
    if (!h.playerLevelUp)
        h.playerLevelUp = [](int level) {
            if (MissionManager* m = MissionManager::Instance()) m->PlayerLevelUp(level);
        };
    if (!h.isCompleted)
        h.isCompleted = [](Objective o) {
            // The current set is looked up on each call, not captured, because it may be absent or
            // replaced between calls. No set counts as not completed.
            MissionSet* set = MissionSet::Current();
            return set && set->IsCompleted(O(o));
        };
    if (!h.missionId)
        h.missionId = [](Objective o) -> std::optional<std::string> {
            MissionSet* set = MissionSet::Current();
            return set ? set->GetMissionId(O(o)) : std::nullopt;
        };
    if (!h.missionData)
        h.missionData = [](Objective o) -> std::optional<MissionProgress> {
            MissionSet* set = MissionSet::Current();
            Mission::Data* d = set ? set->GetData(O(o)) : nullptr;
            // Both a missing set and a missing mission end up as nullopt, so a caller cannot tell
            // the two apart.
            if (!d) return std::nullopt;
            // Copies the numbers out, so the caller holds a snapshot and not a pointer into the
            // mission set.
            return MissionProgress{o, d->value, d->target};
        };
    if (!h.increment)
        h.increment = [](Objective o, float v) {
            if (MissionSet* set = MissionSet::Current()) set->Increment(O(o), v);
        };
    if (!h.setValue)
        h.setValue = [](Objective o, float v) {
            if (MissionSet* set = MissionSet::Current()) set->SetValue(O(o), v);
        };
    if (!h.saveMissions) h.saveMissions = [] { MissionSet::Save(); };
    if (!h.lookKind) h.lookKind = [](const std::string& id) { return static_cast<LookKind>(Cosmetics::GetType(id)); };
    if (!h.initCatalogues)
        h.initCatalogues = [] {
            EventController::Init();
            // The map catalogue is given a scene name from the remote variables, unlike the plain
            // Map::Init call in the map selector.
            Map::Init(RemoteVars::GetString("map_1", "scene_name"));
            Cosmetics::Init();
        };
}

} // namespace bm
