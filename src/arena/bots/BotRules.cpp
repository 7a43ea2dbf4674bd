/*
 * Answers a bot's questions from plain numbers and flags. Whatever must last between calls stays
 * with the caller: HoldTarget and StuckCheck write their timers back through a reference, while
 * UpdateHardBots only reports which streaks to clear. Chance comes in through the Random passed
 * along or as a ready roll.
 */
#include "arena/bots/BotRules.h"

#include "arena/Global.h"

#include <algorithm>
#include <limits>

namespace bm {

DifficultySettings SettingsFor(Difficulty d) {
    switch (d) {
    case Difficulty::Hard:
        return {20, 0.05f, 1.125f};
    case Difficulty::Normal:
        return {10, 0.25f, 1.0f};
    case Difficulty::Easy:
        return {2.5f, 2.0f, 0.75f};
    default:
        return {};
    }
}

float DrawTurningRate(Difficulty d, Random& random, float current) {
    switch (d) {
    case Difficulty::Easy:
        return static_cast<float>(random.Range(3, 5));
    case Difficulty::Normal:
        return static_cast<float>(random.Range(4, 7));
    case Difficulty::Hard:
        return static_cast<float>(random.Range(5, 9));
    default:
        return current;
    }
}

// The divisor starts at 5 and grows by one per 20 followers, so the threshold can dip: 39 / 6
// gives 6, but 40 / 7 gives 5.
int WeakCrowdThreshold(int own) { return own / ((10 * (own / 2) + 500) / 100); }

int ChooseTarget(const std::vector<BotHit>& hits, int ownLevel, int ownCount) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t k = 0; k < hits.size(); k++) {
        const BotHit& h = hits[k];
        // Drops even a candidate already found, so the order of the hits matters.
        if (!h.hasFollower && !h.hasDetector) return -1;
        if (h.leaderIsSelf) continue;
        if (!h.hasFollower && h.hasLeader && h.leaderLevel < ownLevel) return -1;
        // A bot without followers skips every led hit here, so the threshold below gets a positive
        // count.
        if (h.hasLeader && (ownCount <= 0 || h.leaderCount <= 0 || h.leaderLevel == ownLevel)) continue;
        float score = h.distanceSq;
        if (h.hasLeader && h.leaderLevel < ownLevel) {
            if (h.leaderCount < WeakCrowdThreshold(ownCount)) continue;
            // The score is a squared distance: 16 becomes 2 and beats a free follower at 3.
            score *= 0.125f;
        }
        if (score < bestScore) {
            best = static_cast<int>(k);
            bestScore = score;
        }
    }
    return best;
}

bool WanderTowardsHuman(int roll, int humanLevel, int ownLevel, int seconds, Difficulty d) {
    int score = roll;
    if (humanLevel >= 1 && ownLevel > humanLevel) score += 20 * (ownLevel - humanLevel) + seconds / 2;
    if (d == Difficulty::Easy)
        score += 25;
    else if (d == Difficulty::Normal)
        score += 10;
    // Without a level lead, Easy needs a roll of 65, Normal 80 and Hard 90. A lead of two levels
    // after 20 seconds adds 50, so Normal then needs 30.
    return score >= 90;
}

Vec3 FleeTargetAfterRay(Vec3 d, bool firstHitIsBorder) {
    if (!firstHitIsBorder) return Vec3(0);
    // The larger component moves to the other axis with its sign: (3, 0, 1) gives (0, 0, 3).
    return d.x * d.x > d.z * d.z ? Vec3(0, 0, d.x) : Vec3(d.z, 0, 0);
}

bool HoldTarget(bool stronger, float& runawayTimer, float dt) {
    if (!stronger) {
        runawayTimer = 0;
        return false;
    }
    // Tested before adding: with steps of 0.5, four calls hold the target and the fifth drops it.
    if (runawayTimer < 2) {
        runawayTimer += dt;
        return true;
    }
    runawayTimer = 0;
    return false;
}

bool StuckCheck(float distanceSqFromSnapshot, float& counter, float dt, float limit) {
    if (distanceSqFromSnapshot < 2)
        counter += dt;
    else
        counter = 0;
    if (counter > limit) {
        counter = 0;
        return true;
    }
    return false;
}

SetupPick PickFirstArea(size_t i, const std::vector<int>& npcTargets, size_t areaCount, Difficulty d, Random& random) {
    if (!npcTargets.empty() && npcTargets.size() >= i) {
        int last = npcTargets.back();
        if (last >= 0 && static_cast<size_t>(last) < areaCount) return {true, last};
    }
    int n = static_cast<int>(areaCount);
    switch (d) {
    case Difficulty::Normal:
        // Of 40 areas, Normal draws from 4 to 39, Easy from 8 to 39 and the default case from 0 to
        // 3.
        return {false, random.Range(n / 10, n)};
    case Difficulty::Easy:
        return {false, random.Range(n / 5, n)};
    default:
        return {false, random.Range(0, n / 10)};
    }
}

HardBotCount UpdateHardBots(int winStreak, int loseStreak, int hard) {
    HardBotCount out{hard, false, false};
    if (winStreak >= Global::UpdateDifficultyWinStreak) {
        // At the cap the count stays put, yet the streak is still reported for clearing.
        out.hard = std::min(out.hard + 1, Global::MaxHardBot);
        out.resetWinStreak = true;
    }
    if (loseStreak >= Global::UpdateDifficultyLoseStreak) {
        out.hard = std::max(out.hard - 1, Global::MinHardBot);
        out.resetLoseStreak = true;
    }
    return out;
}

Difficulty DrawBotDifficulty(int i, int hard, Random& random) {
    if (i < hard) return Difficulty::Hard;
    return random.Range(1, 101) <= 70 ? Difficulty::Normal : Difficulty::Easy;
}

} // namespace bm
