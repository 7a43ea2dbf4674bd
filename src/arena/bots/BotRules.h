#pragma once
// The bot brain's decisions as plain arithmetic: what a difficulty changes,
// which follower to pick from a query, where to wander, where to head at the
// match start, how the difficulty of the next match's bots is chosen. The bot
// component feeds them from the match; the tests feed them numbers.
#include "arena/Difficulty.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"

#include <vector>

namespace bm {

/// What a difficulty sets once before the bot's first frame.
struct DifficultySettings {
    float detectionRadiusModifier = 0;
    float detectionTimer = 0.15f;
    float velocityModifier = 1;
};
DifficultySettings SettingsFor(Difficulty d);

/// The turn rate drawn at each re-plan: Easy 3 or 4, Normal 4 to 6, Hard 5 to
/// 8; Null keeps the current rate.
float DrawTurningRate(Difficulty d, Random& random, float current);

/// One hit of the bot's follower query.
struct BotHit {
    bool hasFollower = false; // else, when hasDetector, an avatar's detector
    bool hasDetector = false;
    bool hasLeader = false;
    bool leaderIsSelf = false;
    int leaderLevel = 0;
    int leaderCount = 0;
    float distanceSq = 0;
};

/// The least size of a weaker crowd worth chasing for a bot with `own`
/// followers (integer arithmetic): own 10 needs 2, own 40 needs 5, own 100 needs 10.
int WeakCrowdThreshold(int own);

/// The hit to take as the new target, or -1 to keep the target unchanged. A
/// hit with neither component, or the detector of a weaker leader, ends the
/// cycle at once. Followers of a weaker crowd count as sqrt(8) times closer.
int ChooseTarget(const std::vector<BotHit>& hits, int ownLevel, int ownCount);

/// The wander choice: true to head for the human, false for a random point.
/// roll is 0..99; humanLevel and ownLevel are level indices; seconds is the
/// whole seconds since the match started.
bool WanderTowardsHuman(int roll, int humanLevel, int ownLevel, int seconds, Difficulty d);

/// A flee point beyond the border, on maps without their own flee rule: the
/// ray along d first hit the border object, so the bot heads for a point on
/// an axis through the centre; else for the centre itself.
Vec3 FleeTargetAfterRay(Vec3 d, bool firstHitIsBorder);

/// The bot follows the navigation mesh when its crowd is small or a border is near.
inline bool UsesNavMesh(int followers, int borderHits) { return followers < 16 || borderHits > 0; }

/// Holding a target that has left the detection range: a stronger crowd is
/// still fled from for 2 s, any other target is dropped at once. Returns
/// whether the target stays.
bool HoldTarget(bool stronger, float& runawayTimer, float dt);

/// The stuck check: true when the bot has stayed within sqrt(2) of its last
/// snapshot for more than 0.25 s; the counter restarts then.
bool StuckCheck(float distanceSqFromSnapshot, float& counter, float dt, float limit = 0.25f);

/// The first target area of a bot at list index i. Bots covered by the
/// authored targets share the area their last entry names (an index into the
/// areas in authored order); every other bot draws by difficulty from the
/// areas sorted by share: Hard the richest tenth, Normal past it, Easy past
/// the richest fifth. An empty or out-of-range authored list draws for all.
struct SetupPick {
    bool authored = false; // index into the authored order, else into the sorted one
    int index = 0;
};
SetupPick PickFirstArea(size_t i, const std::vector<int>& npcTargets, size_t areaCount, Difficulty d, Random& random);

/// Difficulty bookkeeping before the bots of a match: two wins in a row add a
/// hard bot (at most 4), two losses take one away (at least 0); the streak
/// that moved it starts again.
struct HardBotCount {
    int hard = 0;
    bool resetWinStreak = false;
    bool resetLoseStreak = false;
};
HardBotCount UpdateHardBots(int winStreak, int loseStreak, int hard);

/// Bot i's difficulty: Hard for the first `hard` bots, then Normal with 70%
/// and Easy with 30%.
Difficulty DrawBotDifficulty(int i, int hard, Random& random);

} // namespace bm
