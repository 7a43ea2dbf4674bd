#pragma once
// A quest row's button that completes one step of its quest for a watched
// rewarded ad. It shows only while the row's quest is active, and ignores
// clicks while its ad is under way.
#include "engine/widgets/Selectable.h"
#include "rewards/windows/TrackerViews.h"

namespace bm {

class CompleteQuestForAdButton : public Component {
public:
    Ref<Button> watchAdButton;
    static void Describe(Fields<CompleteQuestForAdButton>& f) {
        f("watchAdButton", &CompleteQuestForAdButton::watchAdButton);
    }

    void Start() override;
    bool IsWatchingAd() const { return isWatchingAd; }

private:
    void QuestViewOnOnQuestSetup(const std::shared_ptr<QuestData>& quest);
    void OnWatchAdClick();
    Ref<QuestView> questView;
    bool isWatchingAd = false;
};

} // namespace bm
