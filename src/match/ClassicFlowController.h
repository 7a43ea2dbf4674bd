#pragma once
// Runs a Classic match: eight avatars, a two-minute clock, the live ranking,
// markers for bots out of view, kill announcements, the optional revive offer,
// and the end: rewards, statistics and the hand-over to the next screens.
#include "match/ModeFlow.h"

namespace bm {

class ClassicFlowController : public RankedFlow {
public:
    Ref<AudioClip> sfxWin, sfxLose;
    Ref<RectTransform> panelRevive;
    Ref<CanvasGroup> canvasGroupPanelRevive;
    Ref<Image> iconReviveCircle;
    Ref<RectTransform> panelReviveWatchAds, panelReviveCoins;
    Ref<Text> textReviveCoinsAmount;
    float reviveTimer = 20;
    int reviveByCoinsAmount = 20;

    ClassicFlowController() : RankedFlow(true, true) {}

    // Hooks of the contract.
    void InitializeGame() override;
    bool SpawnSeparately() const override;
    bool SpawnInCircle() const override;
    void AnnounceKill(int count, const std::string& killedPlayerName) override;

    void HideKillAnnouncement();
    void OnReviveByAdsClicked();
    void OnReviveByCoinClicked();
    void OnReviveNoThanksClicked();
    void Revive();

    void Update() override;
    void LateUpdate() override;

    static void Describe(Fields<ClassicFlowController>& f);

private:
    Routine StageResult();
    Routine ReviveOffer();
    Routine HandOver(float wait, int experience, int coins);
    void EndGame(bool bypassRevive);
    void CloseRevive(std::function<void()> then);

    bool gameStopped = false;
    float reviveTimerCounter = 0;
    bool isRevivable = true, isWindowReviveClicked = false, shouldShowRewardedAds = false;
    bool bypassEndSoundAndDelay = false, reviveEnabled = false;
    Ref<Tween> sequence;
};

/// Plays an effect once through the match's own source.
void PlayEffect(AudioClip* clip);

} // namespace bm
