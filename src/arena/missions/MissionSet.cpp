/*
 * Keeps one current mission set: a copy of the authored list with the stored values laid over it
 * by mission id. Load finds the asset and LoadFrom builds, merges, indexes and installs the new
 * set, so callers reach it through Current. Progress calls run through Apply, which raises the
 * completion event, while the two resets write to the missions directly and raise nothing. Changes
 * stay in memory until Save is called. The id index holds positions in the list, so BuildIndex
 * must run again whenever missions are added, removed or reordered.
 */
#include "arena/missions/MissionSet.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "foundation/store/MetaStore.h"

namespace bm {

namespace {
std::unique_ptr<MissionSet>& Slot() {
    static std::unique_ptr<MissionSet> current;
    return current;
}
} // namespace

Event<Mission&>& MissionSet::OnMissionCompleted() {
    static Event<Mission&> event;
    return event;
}

MissionSet* MissionSet::Current() {
    if (!Slot()) Load();
    return Slot().get();
}

void MissionSet::Reset() { Slot().reset(); }

void MissionSet::Load() {
    // The old set goes first, so a missing asset leaves no current set instead of a stale one.
    // Pointers taken from the old set are dead from here on.
    Slot().reset();
    auto* asset = Resources::Load<MissionSet>(ResourcesMissionSet);
    if (!asset) return;
    LoadFrom(*asset);
}

void MissionSet::LoadFrom(const MissionSet& asset) {
    auto set = std::make_unique<MissionSet>();
    set->missions = asset.missions;
    MetaStore& store = MetaStore::Current();
    const bool stored = store.hasKey(StoreKey);
    if (stored) {
        MissionSet saved;
        saved.missions = asset.missions;
        try {
            FromJson(saved, store.getString(StoreKey));
        } catch (const std::exception& e) {
            // Unreadable progress is dropped; the authored set stands.
            Log::Error(std::string("Error parsing mission data: ") + e.what());
            // A failed parse may have filled part of the list. Emptying it means no id matches
            // below, so every mission keeps its authored value.
            saved.missions.clear();
        }
        saved.BuildIndex();
        // The authored list decides which missions exist and in what order. Only the value is
        // taken from the store: a saved id that is no longer authored is ignored, and a new
        // mission keeps its authored start.
        for (Mission& m : set->missions) {
            auto it = saved.missionsDict.find(m.id);
            if (it == saved.missionsDict.end()) continue;
            m.SetValue(m.data.objective, saved.missions[it->second].data.value);
            m.Validate();
        }
    }
    set->BuildIndex();
    // The set has to be in the slot before Save, which writes whatever the slot holds.
    Slot() = std::move(set);
    if (!stored) Save();
}

void MissionSet::Save() {
    if (Slot()) MetaStore::Current().setString(StoreKey, ToJson(*Slot()));
}

void MissionSet::BuildIndex() {
    missionsDict.clear();
    // try_emplace leaves an existing entry alone, so ids a, b, a give a=0 and b=1.
    for (size_t i = 0; i < missions.size(); i++) missionsDict.try_emplace(missions[i].id, i);
}

// Runs the step on the whole list without filtering; the step hands the objective to each mission.
// Completion is compared before and after, so a mission that was complete and stays so raises
// nothing.
template <typename Step>
void MissionSet::Apply(Mission::Objective objective, Step step) {
    for (size_t i = 0; i < missions.size(); i++) {
        bool was = missions[i].IsCompleted();
        step(missions[i]);
        // Listeners run before the next mission is looked at; index access
        // keeps this safe should one of them touch the list.
        if (i < missions.size() && missions[i].IsCompleted() != was) OnMissionCompleted().Raise(missions[i]);
    }
    (void)objective;
}

void MissionSet::Increment(Mission::Objective objective, float amount) {
    Apply(objective, [&](Mission& m) { m.Increment(objective, amount); });
}

void MissionSet::SetValue(Mission::Objective objective, float value) {
    Apply(objective, [&](Mission& m) { m.SetValue(objective, value); });
}

void MissionSet::ResetMissions() {
    for (Mission& m : missions)
        if (!m.continuous && !m.IsCompleted()) {
            m.data.value = 0;
            m.status = Mission::Status::InProgress;
        }
}

// Unlike ResetMissions, this also restarts a completed or continuous mission, but only the first
// one with the objective.
void MissionSet::ResetMission(Mission::Objective objective) {
    if (Mission* m = GetMission(objective)) {
        m->data.value = 0;
        m->status = Mission::Status::InProgress;
    }
}

bool MissionSet::HasMission(const std::string& id) const {
    for (const Mission& m : missions)
        if (m.id == id) return true;
    return false;
}

// The pointer leads into the missions vector, so it lasts only until the list changes or the set
// is replaced.
Mission::Data* MissionSet::GetData(const std::string& id) {
    auto it = missionsDict.find(id);
    return it == missionsDict.end() ? nullptr : &missions[it->second].data;
}

std::string MissionSet::ToString(const std::string& id) const {
    auto it = missionsDict.find(id);
    return it == missionsDict.end() ? std::string() : missions[it->second].ToString();
}

Mission* MissionSet::GetMission(Mission::Objective objective) {
    for (Mission& m : missions)
        if (m.data.objective == objective) return &m;
    return nullptr;
}

// False can mean either that the first match is unfinished or that no mission has the objective.
bool MissionSet::IsCompleted(Mission::Objective objective) const {
    for (const Mission& m : missions)
        if (m.data.objective == objective) return m.IsCompleted();
    return false;
}

Mission::Data* MissionSet::GetData(Mission::Objective objective) {
    Mission* m = GetMission(objective);
    return m ? &m->data : nullptr;
}

std::optional<std::string> MissionSet::ToString(Mission::Objective objective) const {
    for (const Mission& m : missions)
        if (m.data.objective == objective) return m.ToString();
    return std::nullopt;
}

std::optional<std::string> MissionSet::GetMissionId(Mission::Objective objective) const {
    for (const Mission& m : missions)
        if (m.data.objective == objective) return m.id;
    return std::nullopt;
}

} // namespace bm
