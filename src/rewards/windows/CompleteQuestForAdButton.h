#pragma once
// A button in a quest row: a watched rewarded ad completes one step of the
// row's quest. It shows only while that quest is in progress, and ignores
// taps while its ad is under way.
#include "rewards/windows/TrackerViews.h"

namespace bm {

class CompleteQuestForAdButton : public Component {
public:
    Ref<Button> watchAdButton;
    static void Describe(Fields<CompleteQuestForAdButton>& f) {
        f.Inherit<Component>();
        f("watchAdButton", &CompleteQuestForAdButton::watchAdButton);
    }
    void Start() override;
    void QuestViewOnOnQuestSetup(const std::shared_ptr<QuestData>& data);
    void OnWatchAdClick();
    bool WatchingAd() const { return isWatchingAd; }

    /// How the ad is shown; the facade's rewarded ad unless a test gives another.
    static std::function<IPromisePtr<bool>()>& ShowAd();

private:
    Ref<QuestView> questView;
    bool isWatchingAd = false;
};

} // namespace bm
