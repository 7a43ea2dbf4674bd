/*
 * Keeps leaders and followers in vectors and answers the questions a capture pass asks about them,
 * so rules can run on bare data. Membership is held twice, in the leader's list and in the
 * follower's own index; Add and Remove change the first and SetLeader the second, so a full move
 * needs both. Each change to a list also works the leader's level out again from the table.
 * Effects and reports go to a log that tests can compare in order.
 */
#pragma once
// A crowd world made of plain records, for running the capture rules and the
// level table without a scene: leaders with a level table, followers with a
// leader index, detectors whose slots the test (or a tiny query) fills.
#include "arena/crowd/CaptureRules.h"
#include "arena/crowd/LevelTable.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bm::test {

struct PlainLeader {
    std::string name;
    bool human = false;
    bool active = true;
    bool hadFollower = false;
    int level = 0;
    int kills = 0;
    std::string killedBy;
    Vec2 pos{0};
    std::vector<int> followers; // in joining order
};

struct PlainFollower {
    int leader = -1; // -1: free
    Vec2 pos{0};
};

struct PlainCrowd {
    std::vector<LevelUpData> table;
    std::vector<PlainLeader> leaders;
    std::vector<PlainFollower> followers;
    std::vector<std::vector<int>> slots; // per leader: follower indices, -2 for a destroyed collider
    std::vector<bool> detection;
    // What the pass reported, in order.
    std::vector<std::string> log;
    int eliminations = 0;

    // Slots and detection grow with the leaders, since a detector shares its leader's index. The
    // result is that plain index, not a handle.
    int AddLeader(std::string name, bool human = false) {
        leaders.push_back({std::move(name), human});
        slots.emplace_back();
        detection.push_back(true);
        return static_cast<int>(leaders.size()) - 1;
    }
    // Joining goes through Add so that level and hadFollower are set as in a capture. On an empty
    // crowd with one leader, AddFollower(0) calls Add(1, 1), stores leader 0 and returns index 0.
    int AddFollower(int leader = -1) {
        followers.push_back({});
        int f = static_cast<int>(followers.size()) - 1;
        if (leader >= 0) {
            Add(leader + 1, f + 1);
            followers[f].leader = leader;
        }
        return f;
    }

    // The model the pass runs on; handles are index + 1 so that 0 is "none".
    std::vector<int> Detectors() const {
        std::vector<int> d;
        for (size_t i = 0; i < leaders.size(); i++) d.push_back(static_cast<int>(i));
        return d;
    }
    bool DetectorLive(int) const { return true; }
    bool DetectionEnabled(int d) const { return detection[d]; }
    int LeaderOfDetector(int d) const { return d + 1; }
    // At most ten slots are reported: with 12 filled, the last two are not seen.
    int Hits(int d) const { return static_cast<int>(std::min<size_t>(slots[d].size(), 10)); }
    bool SlotLive(int d, int j) const { return slots[d][j] != -2; }
    // Slot value 4 becomes handle 5, and a negative value becomes 0, no follower.
    int FollowerAt(int d, int j) const { return slots[d][j] >= 0 ? slots[d][j] + 1 : 0; }
    // A free follower holds -1, which turns into handle 0.
    int LeaderOf(int f) const { return followers[f - 1].leader + 1; }
    int Level(int l) const { return leaders[l - 1].level; }
    // The follower must have a leader, because handle 0 has no entry to read a level from.
    int CrowdLevel(int f) const { return Level(LeaderOf(f)); }
    int Count(int l) const { return static_cast<int>(leaders[l - 1].followers.size()); }
    bool IsHuman(int l) const { return leaders[l - 1].human; }
    bool IsActive(int l) const { return leaders[l - 1].active; }
    // Logs the plain index, so handle 3 with a heart gives "heart 2". Other effects leave no
    // entry.
    void Effect(int f, CaptureEffect e) {
        if (e == CaptureEffect::Heart) log.push_back("heart " + std::to_string(f - 1));
        if (e == CaptureEffect::BrokenHeart) log.push_back("broken_heart " + std::to_string(f - 1));
    }
    // A follower already in the list changes nothing, not even the level. Otherwise the new count
    // goes to FollowLevel together with the level held so far.
    void Add(int l, int f) {
        auto& L = leaders[l - 1];
        if (std::find(L.followers.begin(), L.followers.end(), f - 1) != L.followers.end()) return;
        L.followers.push_back(f - 1);
        L.hadFollower = true;
        L.level = FollowLevel(table, Count(l), L.level);
    }
    void Remove(int l, int f) {
        auto& L = leaders[l - 1];
        auto it = std::find(L.followers.begin(), L.followers.end(), f - 1);
        if (it == L.followers.end()) return;
        L.followers.erase(it);
        L.level = FollowLevel(table, Count(l), L.level);
    }
    // The kill is credited either way, but the victim only drops out if it has ever had a
    // follower.
    void Eliminate(int taker, int victim) {
        auto& V = leaders[victim - 1];
        V.killedBy = leaders[taker - 1].name;
        if (V.hadFollower) V.active = false;
        leaders[taker - 1].kills++;
        eliminations++;
    }
    void ReportTheft() { log.push_back("theft"); }
    void ReportKill(int, int victim) { log.push_back("kill " + leaders[victim - 1].name); }
    void ReportGain() { log.push_back("gain"); }
    void Tap() { log.push_back("tap"); }
    void Launch(int, int) {}
    // Handle 0 stores -1 and so frees the follower.
    void SetLeader(int f, int l) { followers[f - 1].leader = l - 1; }
};

} // namespace bm::test
