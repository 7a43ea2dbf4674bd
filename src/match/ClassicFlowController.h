#pragma once
// Runs a Classic match: eight avatars, a two-minute clock, the live ranking,
// markers for bots out of view, kill announcements, the optional revive offer,
// and the end: rewards, statistics and the hand-over to the next screens.
#include "engine/audio/Audio.h"
#include "match/ModeFlow.h"

namespace bm {

class ClassicFlowController : public ModeFlow {
public:
    Ref<AudioClip> sfxWin, sfxLose;
    Ref<Text> textKillCount;
    std::vector<Ref<RankUI>> topRanks;
    Ref<RankUI> playerRank;
    std::string navigationPrefab;
    Ref<RectTransform> panelPlayerNavigation;
    Ref<RectTransform> panelRevive;
    Ref<CanvasGroup> canvasGroupPanelRevive;
    Ref<Image> iconReviveCircle;
    Ref<RectTransform> panelReviveWatchAds, panelReviveCoins;
    Ref<Text> textReviveCoinsAmount;
    float reviveTimer = 20;
    int reviveByCoinsAmount = 20;
    Ref<AudioClip> audioClipKill;
    Ref<Image> killAnnouncementBackground;
    std::vector<Ref<Text>> killAnnouncementTextTitles;
    Ref<Text> killAnnouncementTextValue;
    std::vector<std::string> killAnnouncements;

    // Hooks of the contract.
    void InitializeGame() override;
    bool SpawnSeparately() const override;
    bool SpawnInCircle() const override;
    void InitializeAfterPlayerSpawned(Player* player, std::vector<Ref<Player>>* allPlayers) override;
    bool StartsWithFollower() const override { return true; }
    void AnnounceKill(int count, const std::string& killedPlayerName) override;

    void HideKillAnnouncement();
    void OnReviveByAdsClicked();
    void OnReviveByCoinClicked();
    void OnReviveNoThanksClicked();
    void Revive();

    const std::vector<Ref<Player>>& Ranking() const { return ranking.sorted; }

    void Update() override;
    void LateUpdate() override;

    static void Describe(Fields<ClassicFlowController>& f);

private:
    Routine WarmUp();
    Routine StageResult();
    Routine ReviveOffer();
    Routine HandOver(float wait, int experience, int coins);
    void EndGame(bool bypassRevive);
    void CloseRevive(std::function<void()> then);

    LiveRanking ranking;
    OffscreenMarkers markers;
    bool gameStopped = false;
    float reviveTimerCounter = 0;
    bool isRevivable = true, isWindowReviveClicked = false, shouldShowRewardedAds = false;
    bool bypassEndSoundAndDelay = false, reviveEnabled = false;
    Ref<Tween> sequence;
};

/// Plays an effect once through the match's own source.
void PlayEffect(AudioClip* clip);

} // namespace bm
