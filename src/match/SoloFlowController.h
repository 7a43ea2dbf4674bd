#pragma once
// Runs a Solo match: the human alone against the clock, with a progress bar
// towards the highest reward threshold; the match ends at time-up or when
// every follower of the map follows the human.
#include "engine/widgets/Slider.h"
#include "match/ModeFlow.h"

namespace bm {

class SoloFlowController : public ModeFlow {
public:
    Ref<AudioClip> sfxWin;
    Ref<Text> textProgress, textBestProgress;
    Ref<Slider> slider;

    SoloFlowController() { totalPlayers = 1; }

    void InitializeGame() override;
    bool IsSpeedConstant() const override { return true; }
    void InitializeAfterPlayerSpawned(Player* player, std::vector<Ref<Player>>* allPlayers) override;

    /// The human's followers over the last threshold; not capped at 1.
    float GetProgress() const;
    const std::vector<int>& Thresholds() const { return expCoin; }

    void Update() override;
    static void Describe(Fields<SoloFlowController>& f);

private:
    Routine StageResult();
    Routine WarmUp();
    Routine HandOver(float wait, int reward);
    void EndGame();

    std::vector<int> expCoin;
    int bestScore = 0;
    int followerCountForHighestReward = 200;
};

class StayFlowController : public RankedFlow {
public:
    StayFlowController() : RankedFlow(false, false) {}

    void InitializeGame() override;
    bool SpawnSeparately() const override { return true; }

    void Update() override;
    void LateUpdate() override;
    static void Describe(Fields<StayFlowController>& f) { f.Inherit<RankedFlow>(); }

private:
    Routine ShowResult(int experience, int coins, std::vector<Ref<Player>> finalRanking);
    void EndGame();
};

} // namespace bm
