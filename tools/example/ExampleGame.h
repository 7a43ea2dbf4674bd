#pragma once
// A sample of how a game drives the rewards client: it starts the client,
// follows its connection, counts test quest and achievement progress, opens the
// tracker window, shows ads, toggles the banner, reconnects, spends reward
// currency, asks for a rating, and enrolls in test lotteries from the keyboard
// (Space: "test3", A: "test"). Every call goes through the facade and the
// lotteries' entry point.
#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "rewards/Lottery.h"

namespace bm {

class ExampleGame : public Component {
public:
    Ref<Object> loadingObject;
    Ref<Object> mainScreen;
    Ref<Text> glimmetsAmountText;
    Ref<Text> errorText;
    Ref<Button> incrementQuestButton;
    Ref<Button> incrementAchievementButton;
    Ref<Button> showProgressButton;
    Ref<Button> watchRewardedAdButton;
    Ref<Button> watchInterstitialAdButton;
    Ref<Button> toggleBanner;
    Ref<Button> retryButton;
    Ref<Button> showRateUs;
    Ref<Button> spendGlimmet;

    void Start() override;
    void Update() override;

    static void Describe(Fields<ExampleGame>& f);

private:
    void Init();
    void OnQuilloryInitialized();
    void OnQuilloryFailed(const Exception& e);
    void Connected_OnValueChanged(bool connected);
    void IncrementTestQuests();
    void IncrementTestAchievement();
    void ShowRewarded();
    void ShowInterstitial();
    void ToggleBanner();
    void Spend();
    void Enroll(const std::string& id);
    static void InstantLotteryHandler_OnInstantLotteryChanged(const InstantLotteryState& state);
    static void Show(const Ref<Object>& o, bool shown);
    template <typename C>
    static void Show(const Ref<C>& c, bool shown) {
        if (C* component = c.Get()) component->GetObject().SetActive(shown);
    }
};

} // namespace bm
