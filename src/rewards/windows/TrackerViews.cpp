/*
 * Fills the rows of the quests window from a config and its record, and switches the window's
 * tabs. Both row kinds go through ProgressRow::Fill by way of SetUpRow and build on the status it
 * returns: quest rows decide whether to follow the server clock, achievement rows how many stars
 * to light. While a quest cools down, clock changes rewrite its countdown until the status
 * differs, and then the row is filled afresh. A tab needs Init before Show and Hide can act on its
 * canvas group.
 */
#include "rewards/windows/TrackerViews.h"

#include "framework/app/App.h"
#include "ui/text/UIExtentions.h"
#include "ui/windows/Window.h"

namespace bm {

IProgressTracker* TrackerModule() {
    IApp* app = App<>::Core();
    return app ? app->GetModule<IProgressTracker>() : nullptr;
}

void ApplyStatus(const std::vector<StatusElement>& elements, ProgressItemStatus status) {
    // Two passes, because entries may share objects. An object listed under both Completed and
    // Rewarded would otherwise be switched on by the first entry and off again by the second.
    for (const StatusElement& e : elements)
        for (const Ref<Object>& o : e.elements)
            if (Object* obj = o.Get()) obj->SetActive(false);
    for (const StatusElement& e : elements)
        if (e.status == status)
            for (const Ref<Object>& o : e.elements)
                if (Object* obj = o.Get()) obj->SetActive(true);
}

// Widgets that are not set are skipped, so a row layout may leave some of them out.
ProgressItemStatus ProgressRow::Fill(const ProgressItemConfig& config, IProgressData& data, const ClaimAction& claim) {
    if (AsyncButton* b = claimButton.Get()) b->Init(claim);
    // With a progress of 3 out of 10, the title receives 10 as its argument and the progress text
    // reads "3/10".
    auto [current, target] = data.GetProgress(config);
    if (Text* t = title.Get()) t->SetText(LocalizedText(config.titleKey, {Node(target)}));
    if (Text* t = description.Get()) t->SetText(LocalizedText(config.descriptionKey));
    ProgressItemStatus status = data.GetStatus(config);
    ApplyStatus(elements, status);
    if (Text* t = reward.Get()) t->SetText(std::to_string(data.GetReward(config)));
    if (Image* i = icon.Get()) i->sprite = Ref<Sprite>(config.icon.Value());
    if (Image* bar = progressBar.Get()) bar->SetFillAmount(data.GetProgressNormalized(config));
    if (Text* t = progressText.Get()) t->SetText(std::to_string(current) + "/" + std::to_string(target));
    return status;
}

// ---- quest row -----------------------------------------------------------------

void QuestView::OnSetUp(const Bound& v) {
    ProgressItemStatus status = SetUpRow(v);
    // Reset first, as a row can be bound again: one that followed a cooling quest must not go on
    // counting for the next item.
    watching = false;
    if (status == ProgressItemStatus::OnCooldown)
        if (IServerTime* time = App<>::Core() ? App<>::Core()->ServerTime() : nullptr) {
            // One subscription for the row's life, tied to the row: the clock
            // module may be gone before the row at the end of the program.
            if (!subscribed)
                time->Now().OnValueChanged().Subscribe(this, [this](const int64_t& now) {
                    if (watching) Now_OnValueChanged(now);
                });
            subscribed = true;
            watching = true;
            // Called by hand so that the countdown shows without waiting for the next clock
            // change. The flag has to be set before this, since the call clears it if the cooldown
            // is already over.
            Now_OnValueChanged(time->Now().Value());
        }
    // Raised for an empty row too, so the record passed may be null.
    onQuestSetup.Raise(std::get<1>(v));
}

void QuestView::Now_OnValueChanged(int64_t now) {
    if (!HasValue()) return;
    auto& [config, data, claim] = Value();
    if (data->GetStatus(*config, now) == ProgressItemStatus::OnCooldown) {
        // With an unlock time of 1000 and a clock at 940, 60 seconds remain. If the status still
        // says OnCooldown past the unlock time, the text is left empty rather than negative.
        int64_t remaining = data->unlockTimestamp - now;
        if (Text* t = cooldownText.Get())
            t->SetText(remaining < 0 ? std::string() : UIExtentions::ToTimerStringOfSeconds(remaining));
        return;
    }
    watching = false;
    // Runs the shared set-up and not OnSetUp, so onQuestSetup is not raised again.
    SetUpRow(Value());
}

// ---- achievement row -------------------------------------------------------------

void AchievementView::OnSetUp(const Bound& v) {
    ProgressItemStatus status = SetUpRow(v);
    auto& [config, data, claim] = v;
    if (!config || !data) return;
    int steps = static_cast<int>(config->Steps().size());
    if (StarBar* bar = starBar.Get()) {
        bar->GetObject().SetActive(steps > 1);
        // A star for each step paid: a step still waiting is not, though the
        // record may have moved past it.
        int32_t waiting = data->WaitingStep(*config);
        // Of 4 steps, a record at step 3 whose step 1 still waits lights 1 star. With no step
        // waiting it lights 3, and a Rewarded status lights all 4.
        int lit = status == ProgressItemStatus::Rewarded ? steps : waiting >= 0 ? waiting : data->currentStep;
        bar->SetUp({lit, steps});
    }
}

// ---- tab --------------------------------------------------------------------

void TabPanel::Init(std::function<void(TabPanel&)> onClick, bool showOpenButton, Color selected, Color unselected) {
    selectedColor = selected;
    unselectedColor = unselected;
    if (Button* b = openButton.Get()) b->GetObject().SetActive(showOpenButton);
    canvasGroup = Ref<CanvasGroup>(Get<CanvasGroup>());
    ElementSet* set = Get<ElementSet>();
    // The list may sit on the tab itself or on an object below it; the tab's own comes first.
    if (!set) set = GetObject().GetInChildren<ElementSet>(true);
    elementSet = Ref<ElementSet>(set);
    if (Button* b = openButton.Get()) {
        // Init may run again on the same tab. Without this, one click would call both the old and
        // the new callback.
        if (subscribed) b->onClick.Unsubscribe(clickToken);
        Ref<TabPanel> self = this;
        clickToken = b->onClick.Subscribe(this, [self, onClick] {
            if (TabPanel* t = self.Get(); t && onClick) onClick(*t);
        });
        subscribed = true;
    }
    // Tabs start closed. This comes last because Hide uses the colour and the canvas group set
    // above.
    Hide();
}

void TabPanel::Show() {
    if (Button* b = openButton.Get())
        if (Graphic* g = b->Get<Graphic>()) g->color = selectedColor;
    if (CanvasGroup* g = canvasGroup.Get()) {
        g->SetAlpha(1);
        g->blocksRaycasts = true;
        g->interactable = true;
    }
}

void TabPanel::Hide() {
    if (Button* b = openButton.Get())
        if (Graphic* g = b->Get<Graphic>()) g->color = unselectedColor;
    // The panel's object stays active and just turns transparent, so raycasts and interaction must
    // go off as well, or an unseen tab would catch clicks meant for the open one.
    if (CanvasGroup* g = canvasGroup.Get()) {
        g->SetAlpha(0);
        g->blocksRaycasts = false;
        g->interactable = false;
    }
}

} // namespace bm
