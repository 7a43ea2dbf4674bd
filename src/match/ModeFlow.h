#pragma once
// What the three mode flows have in common: the widgets and settings of the
// warm-up, the clock and its end-time warning, the steering hint and the size
// icons, with the routines that run them. Classic, Solo and Stay add their
// own rules on top; Classic and Stay share the ranked part as well.
#include "arena/flow/GameFlowController.h"
#include "engine/audio/Audio.h"
#include "match/FlowHud.h"

namespace bm {

class ModeFlow : public GameFlowController {
public:
    Ref<Text> textWarmUpTimer;
    Ref<RectTransform> panelWarmUp;
    Ref<CanvasGroup> canvasGroupWarmUp;
    Ref<Text> textEndTimer;
    Ref<RectTransform> panelEndTimer;
    Ref<CanvasGroup> canvasGroupEnd;
    Ref<RectTransform> panelTutorial, iconArrow, iconHand;
    Ref<CanvasGroup> canvasGroupTutorial, canvasGroupArrow, canvasGroupHand;
    Ref<Text> textGameTimer;
    Ref<RectTransform> iconSizeUp;
    Ref<CanvasGroup> canvasGroupSizeUp;
    Ref<RectTransform> iconSizeDown;
    Ref<CanvasGroup> canvasGroupSizeDown;
    int totalFollowersCount = 1000;
    int totalPlayers = 8;
    float gameTimer = 120;
    float warmUpTimer = 3;
    std::vector<float> showTimeLeftAt;
    float showTimeDuration = 1;

    int TotalPlayers() const override { return totalPlayers; }
    bool IsRandomizePOV() const override { return true; }
    int TotalFollowers() const override { return totalFollowersCount; }
    void SetAllInstantiatedObject(const std::vector<Ref<Object>>& list) override { allInstantiatedObject = list; }

    bool GameStarted() const { return gameStarted; }
    bool GameEnded() const { return gameEnded; }

    static void Describe(Fields<ModeFlow>& f);

protected:
    /// Raises a played match: the human's best crowd and the costume and
    /// circle colour the match dressed it in.
    void ReportPlay(const Player& human) const;
    /// At the end, before anything there announces itself: when the gift-box
    /// screen comes next, banners and toasts wait until it has gone (its
    /// heading lies where they appear).
    void KeepNoticesForTheGiftBox();
    /// The warm-up panel, warning, hint and clock text as a match begins.
    void StageHud();
    /// Pops in the warm-up and the hint, counts down, then starts the match
    /// and enables every avatar.
    Routine CountDown();
    /// One frame of the clock; true on the frame it runs out.
    bool TickClock(float dt);
    /// One frame of the hint, the clock and its warning; `timeUp` runs on the
    /// frame the clock runs out.
    void TickHud(float dt, const std::function<void()>& timeUp);
    void ShowClock();
    /// Markers for the bots, size icons on the human, and marker removal on
    /// every elimination: the warm-up's first step in Classic and Stay.
    void WatchAvatars(OffscreenMarkers& markers, const std::string& markerTemplate, RectTransform* markerParent);
    /// A late update's rival views: the live ranking, the leader and threat
    /// marks, the off-screen markers (after the start) and the kill count.
    void UpdateRivals(LiveRanking& ranking, OffscreenMarkers& markers, Text* killCount, bool slide);
    /// Avatars out of play; only one left means the match is over.
    int EliminatedCount() const;
    /// The pause after the end: `wait` seconds, or, when a gift box was
    /// touched, the gift-box screen after that wait and then none.
    Routine AfterEnd(float wait);
    /// Switches the match's head-up display off, as the result screen comes
    /// up over the match: no clock, ranking or marker shows beneath it.
    void HideHud();
    /// The avatars that the warm-up enables when it ends.
    std::vector<Ref<Player>> Avatars() const;
    /// The end's analytics: the match's end and, when given, its win or loss.
    void LogEnd(int coins, int place, const Player& human, std::optional<bool> win) const;

    Ref<Player> player;
    std::vector<Ref<Player>>* allPlayers = nullptr;
    std::vector<Ref<Object>> allInstantiatedObject;
    WarmUpCountdown warmUp;
    EndTimeWarning endWarning;
    SteeringHint hint;
    SizeIcons sizeIcons;
    bool gameStarted = false, gameEnded = false;
    float totalGameTimer = 0;
    float endDelay = 1;
};

/// Classic and Stay: eight avatars ranked live, markers for the bots out of
/// view, the kill count and the kill announcement's widgets.
class RankedFlow : public ModeFlow {
public:
    Ref<Text> textKillCount;
    std::vector<Ref<RankUI>> topRanks;
    Ref<RankUI> playerRank;
    std::string navigationPrefab;
    Ref<RectTransform> panelPlayerNavigation;
    Ref<AudioClip> audioClipKill;
    Ref<Image> killAnnouncementBackground;
    std::vector<Ref<Text>> killAnnouncementTextTitles;
    Ref<Text> killAnnouncementTextValue;
    std::vector<std::string> killAnnouncements;

    void InitializeAfterPlayerSpawned(Player* player, std::vector<Ref<Player>>* allPlayers) override;
    bool StartsWithFollower() const override { return true; }
    const std::vector<Ref<Player>>& Ranking() const { return ranking.sorted; }

    static void Describe(Fields<RankedFlow>& f);

protected:
    /// Classic slides its rows in and holds the avatars still through the
    /// warm-up; Stay only rewrites its rows.
    RankedFlow(bool slideRows, bool holdAvatarsInWarmUp) : slideRows(slideRows), holdAvatars(holdAvatarsInWarmUp) {}

    /// The rows and the human's own row, as a match begins.
    void StageRanking();
    /// The live views of one late update.
    void UpdateRivals() { ModeFlow::UpdateRivals(ranking, markers, textKillCount.Get(), slideRows); }
    /// The ranking the match ended with: spawn order when nothing was ranked yet.
    std::vector<Ref<Player>> FinalRanking() const;
    /// The human's 0-based place in a ranking, or none.
    static std::optional<size_t> HumanPlace(const std::vector<Ref<Player>>& ranking);
    /// Before time-up only survival counts; at time-up only first place.
    bool Won(bool alive, std::optional<size_t> place) const { return gameTimer > 0 ? alive : (place && *place == 0); }

    LiveRanking ranking;
    OffscreenMarkers markers;

private:
    Routine WarmUp();

    const bool slideRows, holdAvatars;
};

} // namespace bm
