#pragma once
// Runs a Classic match: eight avatars, a two-minute clock, the live ranking,
// markers for bots out of view, kill announcements, the optional revive offer,
// and the end: rewards, statistics and the hand-over to the next screens.
#include "arena/flow/GameFlowController.h"
#include "engine/audio/Audio.h"
#include "match/FlowHud.h"

namespace bm {

class ClassicFlowController : public GameFlowController {
public:
    Ref<AudioClip> sfxWin, sfxLose;
    Ref<Text> textWarmUpTimer;
    Ref<RectTransform> panelWarmUp;
    Ref<CanvasGroup> canvasGroupWarmUp;
    Ref<Text> textEndTimer;
    Ref<RectTransform> panelEndTimer;
    Ref<CanvasGroup> canvasGroupEnd;
    Ref<RectTransform> panelTutorial, iconArrow, iconHand;
    Ref<CanvasGroup> canvasGroupTutorial, canvasGroupArrow, canvasGroupHand;
    Ref<Text> textGameTimer, textKillCount;
    Ref<RectTransform> iconSizeUp;
    Ref<CanvasGroup> canvasGroupSizeUp;
    Ref<RectTransform> iconSizeDown;
    Ref<CanvasGroup> canvasGroupSizeDown;
    std::vector<Ref<RankUI>> topRanks;
    Ref<RankUI> playerRank;
    std::string navigationPrefab;
    Ref<RectTransform> panelPlayerNavigation;
    Ref<RectTransform> panelRevive;
    Ref<CanvasGroup> canvasGroupPanelRevive;
    Ref<Image> iconReviveCircle;
    Ref<RectTransform> panelReviveWatchAds, panelReviveCoins;
    Ref<Text> textReviveCoinsAmount;
    int totalFollowersCount = 1000;
    int totalPlayers = 8;
    float gameTimer = 120;
    float warmUpTimer = 3;
    std::vector<float> showTimeLeftAt;
    float showTimeDuration = 1;
    float reviveTimer = 20;
    int reviveByCoinsAmount = 20;
    Ref<AudioClip> audioClipKill;
    Ref<Image> killAnnouncementBackground;
    std::vector<Ref<Text>> killAnnouncementTextTitles;
    Ref<Text> killAnnouncementTextValue;
    std::vector<std::string> killAnnouncements;

    // Hooks of the contract.
    void InitializeGame() override;
    int TotalPlayers() const override { return totalPlayers; }
    bool IsRandomizePOV() const override { return true; }
    int TotalFollowers() const override { return totalFollowersCount; }
    bool SpawnSeparately() const override;
    bool SpawnInCircle() const override;
    void InitializeAfterPlayerSpawned(Player* player, std::vector<Ref<Player>>* allPlayers) override;
    bool StartsWithFollower() const override { return true; }
    void SetAllInstantiatedObject(const std::vector<Ref<Object>>& list) override { allInstantiatedObject = list; }
    void AnnounceKill(int count, const std::string& killedPlayerName) override;

    void HideKillAnnouncement();
    void OnReviveByAdsClicked();
    void OnReviveByCoinClicked();
    void OnReviveNoThanksClicked();
    void Revive();

    bool GameStarted() const { return gameStarted; }
    bool GameEnded() const { return gameEnded; }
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

    Ref<Player> player;
    std::vector<Ref<Player>>* allPlayers = nullptr;
    std::vector<Ref<Object>> allInstantiatedObject;
    LiveRanking ranking;
    OffscreenMarkers markers;
    WarmUpCountdown warmUp;
    EndTimeWarning endWarning;
    SteeringHint hint;
    SizeIcons sizeIcons;
    bool gameStarted = false, gameEnded = false, gameStopped = false;
    float totalGameTimer = 0;
    float reviveTimerCounter = 0;
    bool isRevivable = true, isWindowReviveClicked = false, shouldShowRewardedAds = false;
    bool bypassEndSoundAndDelay = false, reviveEnabled = false;
    float endDelay = 1;
    Ref<Tween> sequence;
};

/// Plays an effect once through the match's own source.
void PlayEffect(AudioClip* clip);

} // namespace bm
