#pragma once
// The Classic result screen, scene "ResultClassic": staged hidden when a
// Classic match starts, filled with the reward and the final ranking and shown
// when it ends. Each reward is paid once, when its icon has grown in (unless
// the flow has paid it already); a rewarded ad pays it once more. It leads
// back to the menu, or straight into a new match.
#include "arena/avatar/Player.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

/// One row of the final ranking.
class RankResultUI : public Component {
public:
    Ref<Image> background;
    Ref<Text> numberValue, nameValue, scoreValue;
    Ref<Object> statusWin, statusDead;
    Vec3 originalScale{1};
    bool initialized = false;

    /// For a row template without this component: binds the children
    /// "Number", "Name", "Score", "Win" and "Dead" and the root's image.
    static RankResultUI& BindByNames(Object& row);
    void Initialize(int place, int score, const std::string& name, bool dead, Color back, Color text);

    static void Describe(Fields<RankResultUI>& f) {
        f.Inherit<Component>();
        f("background", &RankResultUI::background)("numberValue", &RankResultUI::numberValue);
        f("nameValue", &RankResultUI::nameValue)("scoreValue", &RankResultUI::scoreValue);
        f("statusWin", &RankResultUI::statusWin)("statusDead", &RankResultUI::statusDead);
    }
};

/// The final ranking: one row per avatar in place order, the human's row in
/// the player colours and eliminated bots greyed out with the dead mark. A
/// bot's row is written in its ring colour, lifted just enough to read on the
/// row when the ring colour is too dark for it.
class RankResultUIController : public Component {
public:
    /// The least contrast of a bot's text against its row, that of bold type
    /// of this size.
    static constexpr float MinimumContrast = 3.f;

    Ref<RectTransform> itself, container; // the rows go under container, else under this object
    std::string rankResultUIPrefab;
    std::vector<Ref<RankResultUI>> rankResultUIs;
    Color colorBackgroundPlayer{0, 0, 1, 1}, colorBackgroundOther{0, 0, 0, 1};
    Color colorTextPlayer{1, 1, 1, 1}, colorTextOtherDead{0.5f, 0.5f, 0.5f, 1};

    /// Replaces the rows with one per avatar of the ranking, first place first.
    void Initialize(const std::vector<Ref<Player>>& ranking);

    static void Describe(Fields<RankResultUIController>& f) {
        using C = RankResultUIController;
        f.Inherit<Component>();
        f("itself", &C::itself)("container", &C::container)("rankResultUIPrefab", &C::rankResultUIPrefab);
        f("colorBackgroundPlayer", &C::colorBackgroundPlayer)("colorBackgroundOther", &C::colorBackgroundOther);
        f("colorTextPlayer", &C::colorTextPlayer)("colorTextOtherDead", &C::colorTextOtherDead);
    }
};

class ResultClassicController : public SceneSingleton<ResultClassicController> {
public:
    float animationDuration = 0.25f;
    Ref<Image> background;
    Ref<RectTransform> topBar;
    // layout one: status, place, kills, rewards
    Ref<RectTransform> typeOne, status, itemRank, itemKill, rewardCoins, rewardExperience;
    Ref<Object> statusWin, statusLose, particleWin;
    Ref<Text> statusLoseBy, itemRankValue, itemKillValue, rewardCoinsAmount, rewardExperienceAmount;
    // layout two: place title, the whole ranking, kills, rewards
    Ref<RectTransform> typeTwo, textRankRect, killCountTwo, rewardCoinsTwo, rewardExperienceTwo;
    Ref<RankResultUIController> rankResultUIController;
    Ref<Text> textRank, killCountTwoValue, rewardCoinsTwoAmount, rewardExperienceTwoAmount;
    Ref<Object> particleWinTwo;
    // buttons and the first-result tutorial
    Ref<RectTransform> buttonDoubleReward, buttonContinue, buttonPlayAgain;
    Ref<Object> tutorial;
    Ref<CanvasGroup> overlayTutorial;
    Ref<RectTransform> buttonDoubleRewardTutorial, iconHand;

    bool isUsingNewResult = false;

    void Awake() override;

    /// Staging: the screen is hidden until the match ends.
    void InitializeUserInterface();
    void InitializeUserInterface(int experience, int coins, const std::vector<Ref<Player>>& finalRanking,
                                 const std::vector<Ref<Object>>& instantiated, bool showRewardedAds);
    /// The flow has credited the reward itself: the screen shows it and pays nothing.
    void MarkRewardPaid() { rewardAlreadyPaid = true; }
    void ShowUserInterface();

    void DoubleReward();
    void TutorialDoubleReward();
    void Continue();
    void PlayAgain();
    void FreeSpin();
    void TutorialFreeSpin();

    int ExperienceGain() const { return experienceGain; }
    int CoinGain() const { return coinGain; }
    int Rank() const { return rank; }

    static void Describe(Fields<ResultClassicController>& f);

private:
    void Show();
    void SpawnCoins();
    void SpawnExperience();
    void HideDoubleReward();
    void HideTutorial();
    void ShowRewardButton();
    void ShowExit(Sequence& s, float t);
    void LoadMenu();
    void ReloadGame();
    Routine ShowNextFrame();

    int type = 1, experienceGain = 1, coinGain = 2, rank = 0, killCount = 0;
    bool isWinning = false, rewardAlreadyPaid = false, staged = false, leaving = false;
    // Set once the double-reward hint has been answered: the hint's button
    // and hand, still due on the timeline, then stay away.
    bool tutorialDismissed = false;
    std::string killedBy;
    std::vector<Ref<Player>> allPlayers;
    std::vector<Ref<Object>> instantiated;
    Color originalColorBackground{0, 0, 0, 0.8f};
    Vec2 originalPositionTopBar{0};
    Vec3 scaleStatus{1}, scaleItemRank{1}, scaleItemKill{1}, scaleRewardCoins{1}, scaleRewardExperience{1};
    Vec3 scaleTextRank{1}, scaleKillTwo{1}, scaleCoinsTwo{1}, scaleExperienceTwo{1};
    Vec3 scaleContinue{1}, scalePlayAgain{1}, scaleDoubleReward{1};
};

} // namespace bm
