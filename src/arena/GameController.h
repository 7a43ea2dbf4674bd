#pragma once
// The match context: the per-match controller of the scene "Game". Every arena
// piece reads the match through it (mode, view rotation, speeds, avatars,
// followers, gift boxes, the mode flow, the started and ended flags), and it
// keeps the match clean-up list: everything made for one match, each object
// once, handed to the flow at the end, whose result screen destroys it.
#include "arena/Difficulty.h"
#include "arena/bots/BotNames.h"
#include "arena/flow/GameFlowController.h"
#include "arena/map/LevelLayout.h"
#include "foundation/core/Singleton.h"

#include <set>
#include <string>
#include <vector>

namespace bm {

class Player;
class FollowerComponent;

class GameController : public SceneSingleton<GameController> {
public:
    using GameMode = bm::GameMode;

    std::string CurrentPlayerSkinId;
    std::string CurrentPlayerColorId;
    /// The stored mode number read at set-up, as it stands; kept after the match.
    static inline GameMode gameMode = GameMode::Classic;
    /// The scene name of the match's map; kept after the match.
    static inline std::string gameMap;
    std::string chestTemplate;      // authored: resources path of the gift-box template
    Ref<Object> directionalLight;   // authored: the sun, turned with the view
    std::string playerTemplate;     // loaded from "Players/player" when empty
    std::string playerMeshTemplate; // loaded from "PlayersMesh/player_" + body id when empty

    Ref<Player> player;
    std::vector<Ref<Player>> allPlayers;
    std::vector<Ref<FollowerComponent>> allFollowers;
    std::vector<Ref<Object>> allChests;
    std::vector<Ref<Object>> allInstantiatedObjects;
    std::vector<std::string> allBotNames = BotNames::All();
    Quat pov{1, 0, 0, 0};
    Ref<GameFlowController> flow;
    bool gameStarted = false;
    bool gameEnded = false;
    std::vector<float> playerLevelSpeed;
    float playerBaseSpeed = 5.75f;
    float followerBaseSpeed = 2.5f;
    bool shouldShowChest = false;
    Event<> OnInitialized;

    Quat POV() const { return pov; }
    Ref<Player> CurrentPlayer() const { return player; }
    const std::vector<Ref<Player>>& AllPlayers() const { return allPlayers; }
    const std::vector<Ref<FollowerComponent>>& AllFollowers() const { return allFollowers; }
    GameFlowController* GetFlow() const { return flow.Get(); }
    static GameMode CurrentGameMode() { return gameMode; }
    bool GameStarted() const { return gameStarted; }
    bool GameEnded() const { return gameEnded; }
    int TotalFollowers() const;
    int TotalPlayers() const;
    float PlayerBaseSpeed() const { return playerBaseSpeed; }
    float FollowerBaseSpeed() const { return followerBaseSpeed; }
    bool ShouldShowChest() const { return shouldShowChest; }
    /// Whether the running flow is the Classic one (the missions count Classic matches only).
    bool IsClassicFlow() const;

    /// Adds an object to the clean-up list once; a second add does nothing.
    void AddToInstantiatedList(Object* object);

    // The match's road: built by the set-up routine, started and ended by the flow.
    void StartGame();
    void EndGame(int playerFinishPos);
    void OnPlayerCollideWithChest();
    void RandomizePOV();
    Player* SpawnPlayer(bool isBot, const std::string& bodyMeshId, const std::string& hairMeshId, int hairColorIndex,
                        const std::string& clotheMeshId, const std::string& faceId);
    void InitializePlayer(Player& avatar, bool isBot, Difficulty difficulty);
    void SpawnFollowers(std::vector<FollowersSpawnerPosition> areas, bool playerStartsWithFollower, int maxCount,
                        const std::string& bodyMeshId, const std::string& hairMeshId, int hairColorIndex,
                        const std::string& clotheMeshId, const std::string& faceId);

    void Start() override;
    void OnDestroy() override;

    static void Describe(Fields<GameController>& f) {
        f.Inherit<Component>();
        f("chestTemplate", &GameController::chestTemplate)("directionalLight", &GameController::directionalLight);
        f("playerTemplate", &GameController::playerTemplate);
        f("playerMeshTemplate", &GameController::playerMeshTemplate);
    }

private:
    Routine SetUp();
    std::set<std::pair<uint32_t, uint32_t>> allInstantiatedObjectSet; // handles of the listed objects
};

} // namespace bm
