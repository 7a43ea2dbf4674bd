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

/// The mission objectives the app controller reports, numbered as the
/// missions number them; a hook may be handed any other objective too.
enum class Objective : int {
    Play2DaysConsecutively = 7,
    Play7DaysConsecutively = 8,
    WatchAds5 = 18,
    WatchAds15 = 19,
    WatchAds25 = 20,
    WatchAds50 = 22,
    WatchAds100 = 23,
    WatchAds150 = 24,
};

/// What a completed mission gives.
enum class MissionReward : int { Costume = 0, Map = 1, Giftbox = 2 };

/// The kind of look an item id names; None for an id that is no look.
enum class LookKind : int { None = 0, Costume = 1, CircleColour = 2, Face = 3 };

/// The daily challenge's mission today, as the store keeps it.
enum class ChallengeStatus : int { Running = 0, Completed = 1, GiftOpened = 2 };

struct MissionProgress {
    Objective objective{};
    float value = 0;
    float target = 0;
};

struct CompletedMission {
    std::string id;
    MissionReward rewardType = MissionReward::Costume;
    MissionProgress data;
};

struct MetaHooks {
    // Mission hooks of the match scene; empty when no such scene is loaded.
    std::function<void(int level)> playerLevelUp;
    // The current mission set.
    std::function<bool(Objective objective)> isCompleted;
    std::function<std::optional<std::string>(Objective objective)> missionId;
    std::function<std::optional<MissionProgress>(Objective objective)> missionData;
    std::function<void(Objective objective, float value)> increment;
    std::function<void(Objective objective, float value)> setValue;
    std::function<void()> saveMissions;
    Event<const CompletedMission&> missionCompleted;
    // Catalogues: built once in the order events, maps, looks, shop.
    std::function<void()> initCatalogues;
    std::function<LookKind(const std::string& id)> lookKind;
    std::function<ChallengeStatus()> holidayMissionStatus;
    /// Refreshes the main menu's consent panel when the menu is there.
    std::function<void()> updateMenuConsent;
    /// Opens the consent screen's first panel once its scene has loaded; false until then.
    std::function<bool()> showConsentIntro;

    static MetaHooks& Get();
    /// Empties every hook; the connection below stays.
    static void Reset();
    /// What binds the hooks and the meta-game's store to the game's own once
    /// the app controller has opened the store. The meta-game sets it when it
    /// registers, which happens once, so a fresh start keeps it.
    static void SetConnection(std::function<void()> connect);
    /// Runs the connection; nothing when no meta-game has registered.
    static void Connect();
};

} // namespace bm
