#pragma once
// The Solo result screen, scene "ResultSolo": the follower count counted up
// against the reward thresholds, the experience gain played on the top bar,
// the reward paid once when its icons have bounced in, a rewarded ad that pays
// it again, and the way back to the menu or into a new Solo match.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

class ResultSoloController : public SceneSingleton<ResultSoloController> {
public:
    float animationDuration = 0.25f;
    Ref<Image> background;
    Ref<RectTransform> topBar, textTimesUp, progress, rewardCoins, rewardExperience;
    Ref<Text> progressValue, rewardCoinsAmount, rewardExperienceAmount;
    Ref<RectTransform> bar;
    Ref<Slider> slider;
    std::vector<Ref<RectTransform>> points;
    // the top bar's level display
    Ref<Text> levelValue, levelProgress;
    Ref<Slider> levelBar;
    Ref<RectTransform> buttonDoubleReward, buttonContinue, buttonPlayAgain;

    /// Staging: hidden until the match ends.
    void Initialize();
    void InitializeUserInterface(int followers, float progress, int experience, int coins,
                                 const std::vector<int>& thresholds);
    /// Waits `delay` seconds (0: the next frame), shows the panel and keeps the
    /// match's clean-up list for leaving.
    Routine ShowUserInterfaceCoroutine(std::vector<Ref<Object>> instantiated, float delay);

    void DoubleReward();
    void Continue();
    void PlayAgain();
    void FreeSpin();

    /// The experience the level display starts from: the balance before this
    /// screen's pay-out.
    int64_t ShownExperienceStart() const { return shownExperience; }

    static void Describe(Fields<ResultSoloController>& f);

private:
    void Show();
    void CountUp();
    void ShowLevel(int64_t experience, int gain);
    void SpawnCoins();
    void SpawnExperience();
    void LoadMenu();
    /// Shows Continue, when Play Again stood in its place, after the free spin's ad failed.
    void OfferContinue();
    void Reload();

    bool isInitialized = false, leaving = false;
    int followerCount = 0, experienceGain = 2, coinGain = 2;
    float progressFill = 0;
    int64_t experienceBefore = 0, shownExperience = 0;
    std::vector<Ref<Object>> instantiated;
    Color originalColorBackground{0, 0, 0, 0.8f};
    Vec2 originalPositionTopBar{0};
    Vec3 scaleTimesUp{1}, scaleProgress{1}, scaleCoins{1}, scaleExperience{1};
    Vec3 scaleContinue{1}, scalePlayAgain{1}, scaleDoubleReward{1};
};

} // namespace bm
