/*
 * Shows the button while the quest is active and, after an earned ad, adds one step through the
 * progress tracker and sets the row up again with the tracker's fresh quest data.
 */
#include "rewards/CompleteQuestForAdButton.h"

#include "engine/core/Log.h"
#include "framework/app/App.h"
#include "rewards/Quillory.h"

namespace bm {

namespace {
IProgressTracker* Tracker() {
    IApp* app = App<>::Core();
    return app ? app->GetModule<IProgressTracker>() : nullptr;
}
} // namespace

void CompleteQuestForAdButton::Start() {
    QuestView* view = GetObject().GetInParent<QuestView>();
    if (!view) {
        Log::Error("Place this button inside quest view!");
        return;
    }
    questView = Ref<QuestView>(view);
    view->OnQuestSetup().Subscribe(this, [this](const std::shared_ptr<QuestData>& q) { QuestViewOnOnQuestSetup(q); });
    // The view may already hold its quest, so the visibility is set once here as well as on each
    // later setup.
    QuestViewOnOnQuestSetup(std::get<1>(view->Value()));
    if (Button* b = watchAdButton.Get()) b->onClick.Subscribe(this, [this] { OnWatchAdClick(); });
}

void CompleteQuestForAdButton::QuestViewOnOnQuestSetup(const std::shared_ptr<QuestData>& quest) {
    // A null quest leaves the button as it was.
    if (!quest) return;
    IProgressTracker* tracker = Tracker();
    bool active = tracker && tracker->GetQuestStatus(quest->id) == ProgressItemStatus::Active;
    if (Button* b = watchAdButton.Get()) b->GetObject().SetActive(active);
}

void CompleteQuestForAdButton::OnWatchAdClick() {
    if (isWatchingAd) return;
    isWatchingAd = true;
    // The ad can outlast this button, so the callback looks it up again before touching it.
    Ref<CompleteQuestForAdButton> self(this);
    Quillory::ShowRewardedAd("quests_window", true)->Done([self](const bool& earned) {
        CompleteQuestForAdButton* me = self.Get();
        if (!me) return;
        me->isWatchingAd = false;
        QuestView* view = me->questView.Get();
        IProgressTracker* tracker = Tracker();
        if (!earned || !view || !tracker) return;
        auto [config, quest, claim] = view->Value();
        if (!config) return;
        Ref<QuestView> row(view);
        // config and claim are structured bindings, which a lambda before C++20 can capture only
        // as named copies like these.
        tracker->IncrementQuest(config->id, 1)->Done([row, config = config, claim = claim] {
            QuestView* v = row.Get();
            IProgressTracker* t = Tracker();
            if (v && t) v->SetUp({config, t->FindQuestData(config->id), claim});
        });
    });
}

} // namespace bm
