#pragma once
// The missions as one authored list ("Missions/mission_set") with the
// player's progress laid over it from the store ("mission_data"). Lookups by
// objective see the first mission of that objective in list order; progress
// moves every mission of it, and each one that completes raises the event once.
#include "arena/missions/Mission.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace bm {

class MissionSet : public Asset {
public:
    static constexpr const char* ResourcesMissionSet = "Missions/mission_set";
    static constexpr const char* StoreKey = "mission_data";

    std::vector<Mission> missions;
    static void Describe(Fields<MissionSet>& f) { f("missions", &MissionSet::missions); }

    /// The loaded set, loading it first when there is none; null when the
    /// asset is missing (a later call tries again).
    static MissionSet* Current();
    /// Loads the asset and lays the stored progress over it.
    static void Load();
    /// The same from a given asset (the resources' one, or a test's).
    static void LoadFrom(const MissionSet& asset);
    /// Writes the current set's JSON into the store (not the save file).
    static void Save();
    /// Drops the current set, so that the next use loads afresh.
    static void Reset();
    /// Raised with each mission that has just been completed.
    static Event<Mission&>& OnMissionCompleted();

    void Increment(Mission::Objective objective, float amount);
    void SetValue(Mission::Objective objective, float value);
    /// The per-match missions (not continuous, not completed) go back to zero.
    void ResetMissions();
    /// The daily restart of one objective: back to zero and in progress.
    void ResetMission(Mission::Objective objective);

    bool HasMission(const std::string& id) const;
    Mission::Data* GetData(const std::string& id);
    /// The objective text of the mission with that id; empty when none has it.
    std::string ToString(const std::string& id) const;

    bool IsCompleted(Mission::Objective objective) const;
    Mission::Data* GetData(Mission::Objective objective);
    /// Nothing (not even an empty text) when no mission has the objective.
    std::optional<std::string> ToString(Mission::Objective objective) const;
    Mission* GetMission(Mission::Objective objective);
    std::optional<std::string> GetMissionId(Mission::Objective objective) const;

    /// Rebuilds the id index (first occurrence wins).
    void BuildIndex();

private:
    template <typename Step>
    void Apply(Mission::Objective objective, Step step);
    std::map<std::string, size_t> missionsDict;
};

} // namespace bm
