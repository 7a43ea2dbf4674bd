#pragma once
// What the three mode flows have in common: the widgets and settings of the
// warm-up, the clock and its end-time warning, the steering hint and the size
// icons, with the routines that run them. Classic, Solo and Stay add their
// own rules on top.
#include "arena/flow/GameFlowController.h"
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
    /// The warm-up panel, warning, hint and clock text as a match begins.
    void StageHud();
    /// Pops in the warm-up and the hint, counts down, then starts the match
    /// and enables every avatar.
    Routine CountDown();
    /// One frame of the clock; true on the frame it runs out.
    bool TickClock(float dt);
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

} // namespace bm
