#pragma once
// The daily challenge screen, scene "DailyChallenge", over the menu: today's
// objective with its progress and the time left, and by the day's status a
// skip (ad) or Play Now, the gift box to open, or a new objective (ad) once
// the gift is opened. The gift holds a coin prize or, rarely, a costume.
#include "engine/audio/Audio.h"
#include "engine/widgets/Slider.h"
#include "foundation/core/Singleton.h"
#include "meta/daily/RewardScreenKit.h"

#include <functional>
#include <vector>

namespace bm {

class AvatarView;

class DailyChallengeController : public Component {
public:
    Ref<AudioClip> sfxGiftbox, sfxConfetti;
    Ref<CanvasGroup> overlay;
    Ref<RectTransform> particleGiftbox, particleConfetti;
    Ref<RectTransform> buttonBack, panelCoins, panelBubble, panelGiftbox, panelCoinReward, panelCoinRewardAmount,
        panelTimer, panelButtonSkipAndPlay, panelButtonOpenNow, panelButtonRefreshMission, panelButtonOkay;
    Ref<CanvasGroup> canvasGroupButtonBack, canvasGroupPanelCoins, canvasGroupBubble, canvasGroupPanelGiftbox,
        canvasGroupCoinReward, canvasGroupCoinRewardAmount, canvasGroupTimer, canvasGroupSkilAndPlay,
        canvasGroupOpenNow, canvasGroupRefreshMission, canvasGroupOkay;
    Ref<Text> textYouGotCoin, textYouGotSkin, textNextChallengeIn, textExpiredIn;
    Ref<RectTransform> iconGiftboxTop, particleGiftboxSpawnpos, coinSpawnPos;
    Ref<Text> textCoinRewardAmount, textTimer, textMission, textStatus, coinsValue;
    Ref<Image> imageLightSpot;
    Ref<CanvasGroup> canvasGroupLightCircle;
    Ref<Slider> sliderPercentage;
    /// The won costume on the preview avatars; its RawImage is the screen's
    /// player picture, off until a costume is won.
    Ref<AvatarView> preview;

    float giftboxYPosOffset = 100;
    std::vector<int> prizepool{30, 5, 40, 20, 50, 5};
    float chanceToGetSkins = 0.01f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Back();
    void SkipMission();
    void PlayNow();
    void OpenNow();
    void RefreshMission();
    void Okay();
    void UpdateUI();

    /// What a gift holds for a roll in [0, 1]: a costume id from the
    /// not-yet-owned coin costumes when the roll is within the chance and
    /// there is one, else empty (then the prize pool pays).
    static std::string PickCostume(float roll, float chance, const std::vector<std::string>& unowned, int pick);

    static void Describe(Fields<DailyChallengeController>& f);

    bool buttonPlayClicked = false, isOpeningGiftbox = false;

private:
    /// Shows a rewarded ad and runs `then` once it was watched, if the screen is still open.
    void AfterWatchedAd(const std::string& source, std::function<void(DailyChallengeController&)> then);
    Routine Opening();
    float HideUIAndAnimateGiftbox();
    void ShowSkinReward(const std::string& id, float delay);
    void ShowCoinReward(int amount, float delay);
    /// The preview wears the won costume with the equipped face and circle.
    void UpdatePlayerMesh(const std::string& id);
    /// The avatars drop in from above and the ring grows under them.
    void AnimatePlayers();
    void ShowPreview(bool on) const;
    void OnDaysReset();
    void PlaceConfetti();

    reward::Piece P(const Ref<RectTransform>& r, const Ref<CanvasGroup>& g) const { return {r, g, {}}; }
    reward::Piece T(const Ref<Text>& t) const;
    std::vector<reward::Piece> Panels() const;

    Ref<Tween> animationSequence;
    Vec2 originalGiftboxPos{0};
    Vec3 originalGiftboxScale{1}, originalParticleGiftboxScale{1}, originalParticleConfettiScale{1};
    EventToken resetToken;
    bool leaving = false;
};

} // namespace bm
