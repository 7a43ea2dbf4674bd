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
        int rewardType = 0;
    };
    std::map<int, Mission> missions;
    std::vector<std::pair<int, int>> levelReports; // (reported level, stored level then)
    int saves = 0;

    void Install(bool withLevelHook = true) {
        auto& h = MetaHooks::Get();
        if (withLevelHook)
            h.playerLevelUp = [this](int level) {
                levelReports.emplace_back(level, SecurePrefs::GetInt("user_level"));
            };
        h.isCompleted = [this](int o) { return missions.count(o) && missions[o].completed; };
        h.missionId = [this](int o) -> std::optional<std::string> {
            if (!missions.count(o)) return std::nullopt;
            return missions[o].id;
        };
        h.missionData = [this](int o) -> std::optional<MissionProgress> {
            if (!missions.count(o)) return std::nullopt;
            return MissionProgress{o, missions[o].value, missions[o].target};
        };
        h.increment = [this](int o, float v) { Change(o, missions.count(o) ? missions[o].value + v : 0); };
        h.setValue = [this](int o, float v) { Change(o, v); };
        h.saveMissions = [this] { saves++; };
    }

    void Change(int o, float v) {
        if (!missions.count(o)) return;
        Mission& m = missions[o];
        if (m.completed) return;
        m.value = std::min(v, m.target);
        if (m.value >= m.target) {
            m.completed = true;
            MetaHooks::Get().missionCompleted.Raise(CompletedMission{m.id, m.rewardType, {o, m.value, m.target}});
        }
    }
};

} // namespace bm::test
