#pragma once
// The brain of one bot avatar: it keeps a target follower from a periodic
// query, lets its state machine choose between wandering, chasing and fleeing,
// plans a path over the navigation mesh (or goes straight when big and far from
// the border) and steers its avatar toward the next corner.
#include "arena/bots/BotRules.h"
#include "arena/bots/BotStates.h"
#include "arena/crowd/FairOverlap.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "foundation/core/Singleton.h"

#include <memory>

namespace bm {

class Player;
class FollowerComponent;

class NPC : public Component, public BotAgent {
public:
    std::unique_ptr<FSMSystem> fsm;
    StateID state = StateID::NullStateID;
    Ref<Player> playerInstance;
    Ref<FollowerComponent> nearbyMagnet;
    Vec3 destinationPosition{0};
    bool canFindingPath = true;
    NavPath path;
    int pathIndex = 0;
    int colliderDetectionAmount = 50;
    int boundaryDetectionAmount = 1;
    FairOverlap magnetColliders{50};
    FairOverlap boundaryColliders{1};
    float timerSinceGameStarted = 0;
    float randomPathRadius = 50;
    float detectionRadius = 10;
    float detectionRadiusModifier = 0;
    float detectionTimer = 0.15f;
    float detectionTimerCounter = 0.15f;
    float velocityModifier = 1;
    float turningRateModifier = 1;
    float turningRateScale = 1;
    Vec3 targetSpawnPosition{0};
    bool isDoneTargetSpawnPosition = false;
    bool isCalculatedPathTargetSpawnPosition = false;
    float collisionTimer = 0.25f;
    float collisionTimerCounter = 0;
    int boundaryAmount = 0;
    bool usingNavMesh = false;
    float lastPositionCheckDelay = 2;
    float lastPositionCheckStartTimer = 0;
    float runawayTimer = 0;
    Difficulty difficulty = Difficulty::Null;
    Vec3 lastPosition{0};
    /// Where the bot stood a frame ago, and how long it has pushed without
    /// moving at all: a bot heading straight for a target behind a planter
    /// slides along it until it faces the target square on, and stays there.
    Vec3 lastFramePosition{0};
    float pinnedTime = 0;
    /// The next plan goes round what holds the bot, over the navigation mesh.
    bool planAround = false;
    uint32_t mask = 0;
    uint32_t maskBoundary = 0;
    std::vector<int> currentMaskFollowers;
    int currentMask = 0;
    std::string mapSceneName;

    /// The target, dropped first when the bot itself or an empty crowd leads it.
    FollowerComponent* NearbyMagnet();
    void EnablePathCalculation();
    void DisablePathCalculation() { canFindingPath = false; }
    void GetPath(std::optional<Vec3> destination) override;
    void GoTo(float magnitudeThreshold) override;
    /// The length of a fresh navigation path from the bot to `point`, corner
    /// to corner; 0 when there is no path of two corners or more.
    float GetDistance(Vec3 point) const;
    void InitialStart();

    // The state machine's view of the bot.
    Situation Observe() override;
    Difficulty GetDifficulty() const override { return difficulty; }
    std::optional<Difficulty> TargetLeaderBotDifficulty() override;
    std::optional<Vec3> TargetPosition() override;
    Vec3 Position() const override;
    void SetTransition(Transition t) override;
    int RollPercent() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(Fields<NPC>& f) { f.Inherit<Component>(); }

private:
    void Detect();
    void Collide();
    void SteerTo(Vec3 p);
    void HideOwnCrowd(bool hide);
};

/// The bots of a match; at the start it sends each to its first area.
class NPCManager : public SceneSingleton<NPCManager> {
public:
    std::vector<Ref<NPC>> npcs;
    std::vector<int> npcTargets;
    bool doneSetup = false;
    void AddNPC(NPC& npc) { npcs.emplace_back(&npc); }
    void Setup();
    static void Describe(Fields<NPCManager>& f) {
        f.Inherit<Component>();
        f("npcTargets", &NPCManager::npcTargets);
    }
};

} // namespace bm
