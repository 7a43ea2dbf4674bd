#pragma once
// One row of the rewards service's offer list: icon, texts, the time left,
// and the accept and claim buttons that the offer's state allows. The row's
// value is the offer wall's own entry, so an answer that updates the entry
// shows as soon as the row sets itself up again.
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "ui/behaviours/Behaviours.h"
#include "ui/elements/ElementSet.h"

namespace bm {

/// The status word of a row in the player's language; none for a deleted offer, which keeps the last one.
std::optional<std::string> OfferStatusText(OfferStatus status);

class OfferView : public ElementFor<std::shared_ptr<OfferData>> {
public:
    Ref<Texture> defaultIcon;
    Ref<DownloadabeRawImage> icon;
    Ref<Text> titleText, descriptionText, rewardText, timerText;
    Ref<AsyncButton> acceptButton, claimRewardButton;
    Ref<Text> statusText;
    Ref<Object> completedState;
    Ref<Button> gameIconButton;

    static void Describe(Fields<OfferView>& f) {
        f.Inherit<Element>();
        f("defaultIcon", &OfferView::defaultIcon)("icon", &OfferView::icon)("titleText", &OfferView::titleText);
        f("descriptionText", &OfferView::descriptionText)("rewardText", &OfferView::rewardText);
        f("timerText", &OfferView::timerText)("acceptButton", &OfferView::acceptButton);
        f("claimRewardButton", &OfferView::claimRewardButton)("statusText", &OfferView::statusText);
        f("completedState", &OfferView::completedState)("gameIconButton", &OfferView::gameIconButton);
    }

    void Init() override;
    void OnEnable() override;
    void UpdateTimerText();
    IPromisePtr<> Accept();
    IPromisePtr<> ClaimReward();
    void OpenStorePage();

protected:
    void OnClicked() override {}
    void OnSetUp(const std::shared_ptr<OfferData>& offer) override;

private:
    ICustomOfferWall* offerWall = nullptr;
    bool subscribed = false;
};

} // namespace bm
