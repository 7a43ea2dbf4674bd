/*
 * Follows the quest view that holds the button: each setup of the row decides whether the button
 * shows, and a tap runs an ad, raises the quest by one and sets the row up again with fresh data.
 */
#include "rewards/windows/CompleteQuestForAdButton.h"

#include "engine/core/Log.h"
#include "framework/app/App.h"
#include "rewards/Quillory.h"

namespace bm {

// Hands out a reference to one function shared by all these buttons, so assigning to it changes
// the ad for each of them. An empty function makes taps do nothing.
std::function<IPromisePtr<bool>()>& CompleteQuestForAdButton::ShowAd() {
    static std::function<IPromisePtr<bool>()> show = [] { return Quillory::ShowRewardedAd("quests_window", true); };
    return show;
}

void CompleteQuestForAdButton::Start() {
    QuestView* view = Get<QuestView>();
    if (!view) view = GetObject().GetInParent<QuestView>();
    if (!view) {
        Log::Error("Place this button inside quest view!");
        return;
    }
    questView = view;
    view->OnQuestSetup().Subscribe(this, [this](const std::shared_ptr<QuestData>& d) { QuestViewOnOnQuestSetup(d); });
    // The row may have been set up before this subscription, so its current value is handled once
    // by hand.
    QuestViewOnOnQuestSetup(std::get<1>(view->Value()));
    if (Button* b = watchAdButton.Get()) b->onClick.Subscribe(this, [this] { OnWatchAdClick(); });
}

void CompleteQuestForAdButton::QuestViewOnOnQuestSetup(const std::shared_ptr<QuestData>& data) {
    if (!data) return;
    IProgressTracker* tracker = TrackerModule();
    if (Button* b = watchAdButton.Get())
        b->GetObject().SetActive(tracker && tracker->GetQuestStatus(data->id) == ProgressItemStatus::Active);
}

void CompleteQuestForAdButton::OnWatchAdClick() {
    if (isWatchingAd || !ShowAd()) return;
    auto shown = ShowAd()();
    if (!shown) return;
    // Set only once an ad promise exists; both its outcomes go through the handler below, which
    // clears the flag.
    isWatchingAd = true;
    Ref<CompleteQuestForAdButton> self = this;
    auto answered = [self](bool earned) {
        CompleteQuestForAdButton* b = self.Get();
        if (!b) return;
        b->isWatchingAd = false;
        QuestView* view = b->questView.Get();
        IProgressTracker* tracker = TrackerModule();
        if (!earned || !view || !view->HasValue() || !tracker) return;
        // Read after the ad, so the step goes to the quest that the row holds at that time.
        auto [config, data, claim] = view->Value();
        Ref<QuestView> row = view;
        tracker->IncrementQuest(data->id, 1)->Done([row, config = config, claim = claim] {
            QuestView* v = row.Get();
            IProgressTracker* t = TrackerModule();
            if (!v || !t) return;
            v->SetUp({config, t->FindQuestData(config->id), claim});
        });
    };
    shown->Done([answered](const bool& earned) { answered(earned); });
    shown->Catch([answered](const Exception&) { answered(false); });
}

} // namespace bm
