#pragma once
// What the app controller and the player data ask of the menus and missions.
// The meta-game fills these in when it registers; an empty one means that
// part of the game is not there (no mission hooks in this scene, no catalogue),
// and the caller skips it.
#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>

namespace bm {

struct MissionProgress {
    int objective = 0;
    float value = 0;
    float target = 0;
};

struct CompletedMission {
    std::string id;
    int rewardType = 0; // Costume 0, Map 1, Giftbox 2
    MissionProgress data;
};

namespace Objective {
constexpr int Play2DaysConsecutively = 7, Play7DaysConsecutively = 8;
constexpr int WatchAds5 = 18, WatchAds15 = 19, WatchAds25 = 20, WatchAds50 = 22, WatchAds100 = 23, WatchAds150 = 24;
} // namespace Objective

struct MetaHooks {
    // Mission hooks of the match scene; empty when no such scene is loaded.
    std::function<void(int level)> playerLevelUp;
    // The current mission set.
    std::function<bool(int objective)> isCompleted;
    std::function<std::optional<std::string>(int objective)> missionId;
    std::function<std::optional<MissionProgress>(int objective)> missionData;
    std::function<void(int objective, float value)> increment;
    std::function<void(int objective, float value)> setValue;
    std::function<void()> saveMissions;
    Event<const CompletedMission&> missionCompleted;
    // Catalogues: built once in the order events, maps, looks, shop.
    std::function<void()> initCatalogues;
    /// Look kind of an id: 1 costume, 2 circle colour, 3 face, 0 otherwise.
    std::function<int(const std::string& id)> lookKind;
    /// The daily challenge's status: 0 running, 1 done, 2 gift opened.
    std::function<int()> holidayMissionStatus;
    /// Refreshes the main menu's consent panel when the menu is there.
    std::function<void()> updateMenuConsent;
    /// Opens the consent screen's first panel once its scene has loaded; false until then.
    std::function<bool()> showConsentIntro;

    static MetaHooks& Get();
    static void Reset();
};

} // namespace bm
