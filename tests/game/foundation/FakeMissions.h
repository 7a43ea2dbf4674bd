#pragma once
// A mission set in miniature behind the meta hooks: objectives with a value,
// a target and a completion flag, and a record of level reports with the
// level the store held at that moment.
#include "foundation/app/MetaHooks.h"
#include "foundation/store/SecurePrefs.h"

#include <map>
#include <vector>

namespace bm::test {

struct FakeMissions {
    struct Mission {
        std::string id;
        float value = 0, target = 1;
        bool completed = false;
        MissionReward rewardType = MissionReward::Costume;
    };
    std::map<int, Mission> missions;               // by the objective's number
    std::vector<std::pair<int, int>> levelReports; // (reported level, stored level then)
    int saves = 0;

    void Install(bool withLevelHook = true) {
        auto& h = MetaHooks::Get();
        if (withLevelHook)
            h.playerLevelUp = [this](int level) {
                levelReports.emplace_back(level, SecurePrefs::GetInt("user_level"));
            };
        h.isCompleted = [this](Objective code) {
            int o = static_cast<int>(code);
            return missions.count(o) && missions[o].completed;
        };
        h.missionId = [this](Objective code) -> std::optional<std::string> {
            int o = static_cast<int>(code);
            if (!missions.count(o)) return std::nullopt;
            return missions[o].id;
        };
        h.missionData = [this](Objective code) -> std::optional<MissionProgress> {
            int o = static_cast<int>(code);
            if (!missions.count(o)) return std::nullopt;
            return MissionProgress{code, missions[o].value, missions[o].target};
        };
        h.increment = [this](Objective code, float v) {
            int o = static_cast<int>(code);
            Change(o, missions.count(o) ? missions[o].value + v : 0);
        };
        h.setValue = [this](Objective code, float v) { Change(static_cast<int>(code), v); };
        h.saveMissions = [this] { saves++; };
    }

    void Change(int o, float v) {
        if (!missions.count(o)) return;
        Mission& m = missions[o];
        if (m.completed) return;
        m.value = std::min(v, m.target);
        if (m.value >= m.target) {
            m.completed = true;
            MetaHooks::Get().missionCompleted.Raise(
                CompletedMission{m.id, m.rewardType, {static_cast<Objective>(o), m.value, m.target}});
        }
    }
};

} // namespace bm::test
