#pragma once
// The event screen, scene "EventReward": the rewards of the running events
// one at a time, each on a preview with the mission that unlocks it and its
// progress, and Play (a match in the event's mode) or a completed mark once
// the reward is owned. Opened by the menu's event badge.
#include "foundation/core/Singleton.h"
#include "meta/catalogues/EventController.h"
#include "meta/daily/RewardScreenKit.h"

#include "engine/widgets/Slider.h"

#include <memory>
#include <vector>

namespace bm {

class AvatarView;

class EventRewardController : public SceneSingleton<EventRewardController> {
public:
    Ref<CanvasGroup> overlay;
    Ref<RectTransform> buttonBack, panelCoins, buttonPreviousEvent, buttonNextEvent, panelBubble, buttonPlay,
        buttonCheckmark;
    Ref<CanvasGroup> canvasGroupButtonBack, canvasGroupPanelCoins, canvasGroupPreviousEvent, canvasGroupNextEvent,
        canvasGroupBubble, canvasGroupButtonPlay, canvasGroupCheckmark;
    Ref<Text> textMission, textPercentage, textComplete;
    Ref<Slider> sliderPercentage;
    /// The reward's picture, lit once it is owned and dark until then.
    Ref<Image> icon;
    /// The preview avatars, in the default looks and the reward.
    Ref<AvatarView> preview;

    /// Opens on the first unowned reward of the event `eventId`.
    void Show(const std::string& eventId);
    void NextReward() { Page(1); }
    void PreviousReward() { Page(-1); }
    void PlayEvent();
    void Back();

    void OnDestroy() override;
    static void Describe(Fields<EventRewardController>& f);

    /// The sub-event to open on: the first of the event `eventId` that has
    /// its reward still to win (or the event's only one), else 0.
    static int OpeningIndex(const std::vector<std::shared_ptr<EventController::EventData>>& events,
                            const std::string& eventId);

    int eventIndex = 0;
    std::vector<EventController::SubEventData> allSubEvents;

private:
    Routine Opening(std::string eventId);
    void UpdateEventUI(bool animated);
    void Page(int step);
    /// The default looks, then the reward on top of them.
    void DressPreview(const std::string& rewardId) const;
    Routine Closing();

    reward::Piece Bubble() const { return {panelBubble, canvasGroupBubble, {}}; }
    reward::Piece Play() const { return {buttonPlay, canvasGroupButtonPlay, {}}; }
    reward::Piece Check() const { return {buttonCheckmark, canvasGroupCheckmark, {}}; }
    reward::Piece Complete() const {
        return {textComplete ? Ref<RectTransform>(textComplete->GetObject().Get<RectTransform>())
                             : Ref<RectTransform>(),
                {},
                textComplete};
    }

    Ref<Tween> animationSequence;
    bool buttonPlayClicked = false, closing = false;
};

} // namespace bm
