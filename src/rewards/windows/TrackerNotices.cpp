/*
 * Reacts to quest and achievement updates with a toast and a badge, and opens the quests window
 * from the toast or from a button. The components wait for the ModulesInitialized state before
 * they rely on the tracker. In the toast, an update passes a status check, lands in one waiting
 * slot and is shown once the notice lane and the other windows are clear. Each show starts a
 * routine that hides the toast again. The lane is taken just before the show and released in
 * OnHidden, which is also where a click on the view button finally opens the quests window.
 */
#include "rewards/windows/TrackerNotices.h"

#include "framework/app/App.h"
#include "rewards/NoticeLane.h"
#include "rewards/windows/ProgressTrackerWindow.h"
#include "ui/util/UnscaledWait.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

// ---- toast --------------------------------------------------------------------

void NotificationWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    // Remembered because OnStartShowing moves this same transform and needs the authored spot to
    // go back to.
    if (auto* r = GetObject().Get<RectTransform>()) place = r->anchoredPosition;
    if (Button* b = viewButton.Get()) b->onClick.Subscribe(this, [this] { OnViewClick(); });
    Ref<NotificationWindow> self = this;
    // The state may be reached long after Init, so the callback holds a Ref and looks the toast up
    // again instead of capturing this.
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        if (NotificationWindow* w = self.Get()) w->Watch(TrackerModule());
    });
}

void NotificationWindow::Watch(IProgressTracker* tracker) {
    progressTracker = tracker;
    if (!tracker) return;
    // Tied to the toast, as the badge's are to the badge: the events outlive both.
    tracker->OnQuestUpdated().Subscribe(this, [this](const std::shared_ptr<QuestData>& d) {
        if (d) OnQuestUpdated(*d);
    });
    tracker->OnAchievementUpdated().Subscribe(this, [this](const std::shared_ptr<AchievementData>& d) {
        if (d) OnAchievementUpdated(*d);
    });
}

void NotificationWindow::OnQuestUpdated(const QuestData& data) {
    // Updates with a status other than Completed end here, so plain progress raises no toast.
    if (!progressTracker || progressTracker->GetQuestStatus(data.id) != ProgressItemStatus::Completed) return;
    auto config = progressTracker->GetQuestConfig(data.id);
    if (!config) return;
    Request(Args{true, config->reward, LocalizedText(config->titleKey, {Node(config->targetAmount)})});
}

void NotificationWindow::OnAchievementUpdated(const AchievementData& data) {
    if (!progressTracker || progressTracker->GetAchievementStatus(data.id) != ProgressItemStatus::Completed) return;
    auto config = progressTracker->GetAchievementConfig(data.id);
    if (!config) return;
    // The step whose reward waits, which progress may have carried the record past.
    int32_t waitingStep = data.WaitingStep(*config);
    // A negative index means no step waits for its claim. The check also keeps the cast below from
    // turning it into a huge index.
    if (waitingStep < 0) return;
    const StepConfig& step = config->Steps()[static_cast<size_t>(waitingStep)];
    Request(Args{false, step.reward, LocalizedText(config->titleKey, {Node(step.targetAmount)})});
}

bool NotificationWindow::MayShow() {
    // The toast's own hold on the lane and its own shown state do not count, so a toast still on
    // screen does not hold back the next request.
    if (NoticeLane::Get().HeldByOther(this)) return false;
    if (WindowsManager* manager = Manager())
        for (Window* w : manager->Registered())
            if (w != this && w->IsShown()) return false;
    return true;
}

void NotificationWindow::Request(const NotificationArgs& args) {
    // A later completion while one waits takes its place, as one reported
    // while the toast is on screen does.
    const bool alreadyWaiting = waiting.has_value();
    waiting = args;
    // The wait already running will pick up the new arguments from the slot. If A and then B
    // complete during one wait, a single toast appears, for B.
    if (alreadyWaiting) return;
    Ref<NotificationWindow> self = this;
    auto show = [self] {
        NotificationWindow* w = self.Get();
        if (!w || !w->waiting) return;
        NotificationArgs a = std::move(*w->waiting);
        // Emptied before Show, so that a completion reported from then on starts a request of its
        // own instead of just overwriting the slot.
        w->waiting.reset();
        // Held from the request on, so that no banner starts before the toast
        // is up; the limit covers a show the manager never makes.
        NoticeLane::Get().Take(*w, w->stayDuration + 3);
        w->Show(a);
    };
    IApp* app = App<>::Core();
    ITimer* timer = app ? app->GetModule<ITimer>() : nullptr;
    // Without a timer there is nothing to wait with, so the toast is shown at once even if MayShow
    // says no.
    if (MayShow() || !timer) {
        show();
        return;
    }
    timer
        ->WaitUntil([self] {
            NotificationWindow* w = self.Get();
            return !w || w->MayShow();
        })
        ->Then(show);
}

void NotificationWindow::OnStartShowing(const NotificationArgs& args) {
    // Where a screen's heading lies in the usual place, the toast hangs lower.
    if (auto* r = GetObject().Get<RectTransform>()) {
        // SpotFor gives a distance downwards, hence the minus sign: a spot of 120 puts the toast
        // at y -120 and keeps the authored x.
        auto below = NoticeLane::Get().SpotFor(*r);
        r->SetAnchoredPosition(below ? Vec2(place.x, -*below) : place);
    }
    if (Object* o = questTitle.Get()) o->SetActive(args.isQuest);
    if (Object* o = achievementTitle.Get()) o->SetActive(!args.isQuest);
    if (Text* t = itemNameText.Get()) t->SetText(args.name);
    if (Text* t = rewardText.Get()) t->SetText(std::to_string(args.reward));
    // Cleared for each show, so a click from an earlier one cannot open the quests window when
    // this one ends.
    clickedView = false;
    StartRoutine(HideLater(stayDuration));
}

Routine NotificationWindow::HideLater(float seconds) {
    co_await WaitUnscaled(seconds);
    // The view button may have hidden the toast during the wait.
    if (IsShown()) Hide();
}

void NotificationWindow::OnViewClick() {
    // Set before Hide, because OnHidden reads it to tell a click from the stay time running out.
    clickedView = true;
    Hide();
}

void NotificationWindow::OnHidden() {
    NoticeLane::Get().Release(*this);
    if (!clickedView) return;
    clickedView = false;
    ProgressTrackerWindow::Open(progressTracker);
}

// ---- badge --------------------------------------------------------------------

void ProgressNotificator::Awake() {
    // The badge starts hidden and stays so without a tracker. The handlers subscribed below are
    // what switch the object on again.
    GetObject().SetActive(false);
    Ref<ProgressNotificator> self = this;
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        ProgressNotificator* n = self.Get();
        if (!n) return; // the scene went before the modules were up
        n->progressTracker = TrackerModule();
        IProgressTracker* tracker = n->progressTracker;
        if (!tracker) return;
        // The menu is unloaded at every match: these end with the badge.
        tracker->OnQuestUpdated().Subscribe(n, [n](const std::shared_ptr<QuestData>&) { n->CheckAvaialbility(); });
        tracker->OnAchievementUpdated().Subscribe(
            n, [n](const std::shared_ptr<AchievementData>&) { n->CheckAvaialbility(); });
        n->CheckAvaialbility();
    });
}

void ProgressNotificator::CheckAvaialbility() {
    // The call needs this argument, but the badge makes no difference between quests and
    // achievements.
    bool quest = false;
    GetObject().SetActive(progressTracker && progressTracker->IsAnyRewardAvailable(quest));
}

// ---- open button ------------------------------------------------------------------

void OpenProgressTrackerButton::OnEnable() {
    Ref<OpenProgressTrackerButton> self = this;
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        // Asked once the modules are initialized, since a missing tracker before that would not
        // mean that the game has none.
        if (OpenProgressTrackerButton* b = self.Get(); b && !TrackerModule()) b->GetObject().SetActive(false);
    });
}

void OpenProgressTrackerButton::OnPointerClick(PointerEventData&) {
    if (IProgressTracker* tracker = TrackerModule()) ProgressTrackerWindow::Open(tracker);
}

} // namespace bm
