/*
 * Holds compile-time constants, with no state and no functions. Its texts serve as store keys, as
 * resource paths and as names of layers, scenes and objects; its numbers tune play. Changing the
 * text of a key makes the game read a different entry, so values saved under the old text would no
 * longer be found. Some texts are prefixes to which an id is joined, and being plain pointers they
 * need a std::string on the other side of the plus.
 */
#pragma once
// The game's named constants: store keys, resource paths, layer and scene
// names and tuning numbers. One place to spell each of them, so that a key
// written by one screen is the key read by another.

namespace bm::Global {

// Mode templates and the avatar, follower and costume templates.
inline constexpr const char* PathGameModeClassic = "GameModes/classic";
// Solo and Stay load for their own stored numbers, 1 and 2; any other number plays the Classic
// template, so a stored 3 loads "GameModes/classic".
inline constexpr const char* PathGameModeSolo = "GameModes/solo";
inline constexpr const char* PathGameModeStay = "GameModes/stay";
inline constexpr const char* PathPlayer = "Players/player";
// Joined with a bare body id: "1" gives "PlayersMesh/player_1".
inline constexpr const char* PathPlayerMesh = "PlayersMesh/player_";
inline constexpr const char* PathFollower = "Followers/follower";
inline constexpr const char* PathFollowerMesh = "FollowersMesh/follower_";
// Ends at the folder, because an avatar's hair id brings its own prefix: "hair_3" gives
// "Hairs/Player/hair_3". The follower paths below already hold the prefix and take a bare "1"
// instead, so the two kinds of id can't be swapped.
inline constexpr const char* PathHairPlayerMesh = "Hairs/Player/";
inline constexpr const char* PathClothePlayerMesh = "Clothes/Player/";
inline constexpr const char* PathHairFollowerMesh = "Hairs/Follower/hair_";
inline constexpr const char* PathClotheFollowerMesh = "Clothes/Follower/clothes_";
// The set-up turns one costume id into two part ids by exchanging this prefix for the two below:
// "cosmetic_3" becomes "hair_3" and "clothes_3". Costume ids and part names therefore have to
// share their numbering.
inline constexpr const char* PrefixCosmetic = "cosmetic";
inline constexpr const char* PrefixHead = "hair";
inline constexpr const char* PrefixBody = "clothes";
inline constexpr const char* BodyObjectName = "skin_1";
inline constexpr const char* ClotheObjectName = "clothe";
// Given to the hair object of avatars and followers alike once it is made, replacing the
// template's own name.
inline constexpr const char* HairObjectName = "hair";

// Store keys of the match set-up.
inline constexpr const char* UserGameMode = "user_game_mode";
// The set-up writes this key back when the stored map can't be used, so it then holds the map
// really played. It is a separate entry from UserGameMap.
inline constexpr const char* UserMapSceneName = "user_map_scene_name";
inline constexpr const char* UserEquippedCosmetic = "user_equipped_cosmetic";
inline constexpr const char* UserEquippedFace = "user_equipped_face";
inline constexpr const char* UserEquippedCircle = "user_equipped_circle";
// An empty name is kept as it is in the store; the match shows "Player" in its place.
inline constexpr const char* PlayerName = "player_name";
// Both streaks feed the hard-bot count at set-up, which puts a streak back to 0 when the update
// asks for it.
inline constexpr const char* WinStreak = "win_streak";
inline constexpr const char* LoseStreak = "lose_streak";
inline constexpr const char* TotalHardBot = "hard_bot_count";
inline constexpr int MinHardBot = 0;
inline constexpr int MaxHardBot = 4;
inline constexpr int UpdateDifficultyWinStreak = 2;
inline constexpr int UpdateDifficultyLoseStreak = 2;
// Counts first places outside Solo and goes back to 0 on reaching ten. RateTotalWinClassic further
// down has a similar name but another key, "user_total_win".
inline constexpr const char* RateTotalWin = "rate_total_win";
// Set to true at the tenth counted win. The key's text lacks the "not" of the constant's name, so
// read the value by the constant.
inline constexpr const char* RateNotFirstTime = "rate_first_time";
// One eighth: eight such steps, as many as PaletteMaxCount, add up to exactly 1.
inline constexpr float TextureOffset = 0.125f;
inline constexpr int PaletteMaxCount = 8;

// Statistics.
inline constexpr const char* UserSessionID = "session_id";
inline constexpr const char* UserGameID = "game_id";
inline constexpr const char* UserTotalClassicPlay = "classic_play";
inline constexpr const char* UserTotalSoloPlay = "solo_play";
inline constexpr const char* UserAccumulativeClassic = "acc_classic";
inline constexpr const char* UserAccumulativeSolo = "acc_solo";
inline constexpr const char* UserWinRateClassic = "wr_classic_play";
inline constexpr const char* UserWinRateSolo = "wr_solo_play";
inline constexpr const char* UserBestSoloScore = "user_best_solo_score";
inline constexpr const char* userBestClassicScore = "user_best_classic_score";
inline constexpr const char* RateTotalWinClassic = "user_total_win";
inline constexpr const char* RateTotalPlay = "user_total_play";
inline constexpr const char* UserFirstGacha = "user_first_gacha";

// Looks and ownership.
inline constexpr const char* UserSkinHeadPrefix = "user_head_";
inline constexpr const char* UserSkinBodyPrefix = "user_body_";
inline constexpr const char* UserOwnedCosmetic = "user_cosmetic_";
inline constexpr const char* UserOwnedFace = "user_face_";
inline constexpr const char* UserOwnedCircle = "user_circle_";
inline constexpr const char* UserOwnedNewAndNotEquipped = "user_new_equipped";
inline constexpr const char* UserOwnedMap = "user_map_";
inline constexpr const char* UserEquippedHead = "user_equipped_head";
inline constexpr const char* UserEquippedBody = "user_equipped_body";

// Player progress.
inline constexpr const char* UserCoins = "coins";
inline constexpr const char* UserLastValidDate = "user_last_valid_date";
inline constexpr const char* UserTotalLoginInTicks = "user_total_login_in_ticks";
inline constexpr const char* UserLastLogin = "user_last_login";
inline constexpr const char* IsOldUser = "is_old_user";
inline constexpr const char* UserGameMap = "user_game_map";
inline constexpr const char* UserLevel = "user_level";
inline constexpr const char* UserCurrentExp = "user_exp";
inline constexpr const char* IsUsingNewLevelUpData = "is_using_new_level_up_data";
inline constexpr const char* UserBuffStart = "user_buff_start";
inline constexpr const char* RatePrefsKey = "rate_key";

// Daily challenge.
inline constexpr const char* HolidayEventDayCount = "holiday_event_day_count";
inline constexpr const char* HolidayEventNextReset = "holiday_event_next_reset";
inline constexpr const char* HolidayEventMissionStatus = "holiday_event_mission_status";
inline constexpr const char* HolidayEventMissionPlayDifferentSkin = "holiday_event_mission_play_different_skin";
inline constexpr const char* HolidayEventMissionWinDifferentMap = "holiday_event_mission_win_different_map";
inline constexpr const char* HolidayEventMissionPlayDifferentCircle = "holiday_event_mission_play_different_circle";

// Other resource paths.
inline constexpr const char* PathClotheCount = "Clothes/Player/count";
inline constexpr const char* PathHeadSprite = "Skins/Hairs/hair_";
inline constexpr const char* PathBodySprite = "Skins/Clothes/clothes_";
inline constexpr const char* PathFaceSprite = "Faces/";
inline constexpr const char* PathCirclePalette = "Palettes/palletes_1";

// Layers.
inline constexpr const char* MaskDefault = "Default";
// This text and the other arena layer names here must equal, letter for letter, the names that
// ArenaLayers::Install gives: "Movable" is layer 8 there. MaskDefault and MaskIgnoreRaycast are
// not among the layers it names.
inline constexpr const char* MaskMovable = "Movable";
inline constexpr const char* MaskOutsideScreen = "OutsideScreen";
inline constexpr const char* MaskOutsideScreenEnvironment = "OutsideScreenEnvironment";
inline constexpr const char* MaskPlayer = "Player";
inline constexpr const char* MaskIgnoreRaycast = "Ignore Raycast";
inline constexpr const char* MaskIgnorePlayerCollision = "IgnorePlayerCollision";
// The constant says boundary, but the layer's name is "Border", number 12 in ArenaLayers.
inline constexpr const char* MaskBoundary = "Border";

// Scenes.
inline constexpr const char* SceneLevel = "Level";
inline constexpr const char* SceneResultClassic = "ResultClassic";
inline constexpr const char* SceneResultSolo = "ResultSolo";
inline constexpr const char* SceneMain = "Main";
inline constexpr const char* SceneShop = "Shop";
inline constexpr const char* SceneMenu = "Menu";
inline constexpr const char* SceneLoading = "Loading";
// The scene of the match controller. The map's scene is loaded in addition to it, so both are
// present during a match.
inline constexpr const char* SceneGame = "Game";
inline constexpr const char* SceneSettings = "Settings";
inline constexpr const char* SceneGameModeSelector = "GameModeSelector";
inline constexpr const char* SceneMapSelector = "MapSelector";
inline constexpr const char* SceneSkins = "Skins";
inline constexpr const char* SceneCosmetics = "Cosmetics";
inline constexpr const char* SceneGacha = "Gacha";
inline constexpr const char* SceneBuff = "Buff";
inline constexpr const char* SceneEventReward = "EventReward";
inline constexpr const char* SceneDailyChallenge = "DailyChallenge";

// Tuning numbers.
inline constexpr int TotalBasicHairColor = 5;
inline constexpr int TotalHairType = 16;
inline constexpr int ExpRequirement = 200;
inline constexpr int DetectionStep = 125;
inline constexpr int MaximumTeammateHit = 25;
inline constexpr float DisableDetectionTimerInMiddle = 1.5f;
inline constexpr float DisableDetectionTimerWithoutLeader = 0.1f;
inline constexpr float DisableDetectionTimerWithLeader = 0.25f;
inline constexpr float MaxDistanceBetweenPlayerAndFollower = 3;
inline constexpr float FollowerMagnetSpeed = 1;
inline constexpr int MaxWeight = 500;
inline constexpr float MinWeightMultiplier = 0.75f;
inline constexpr int PlayerHairColorCount = 9;
inline constexpr float ArrowOffsetRatio = 0.3f;
inline constexpr float RadiusToSpriteRatio = 1.6f;
inline constexpr float CircleYOffset = 0.1f;

} // namespace bm::Global
