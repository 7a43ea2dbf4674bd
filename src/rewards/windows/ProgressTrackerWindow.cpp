/*
 * Runs the tabbed window: picks a tab, asks the tracker or the offer wall for its list and fills
 * the rows when the answer arrives. Init waits for the modules, SetUpTabs then prepares the tabs,
 * and a show or a return from the background leads through OnStartShowing to OpenTab. From there
 * OnTabPanelClick does the switching, for the window's own choice and for the player's clicks
 * alike. The answers come later through promises, so their callbacks check that the window still
 * exists. The loading flag links these fetches to Update, which fades the icon towards it.
 */
#include "rewards/windows/ProgressTrackerWindow.h"

#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "framework/app/AppBoot.h"
#include "rewards/windows/OfferView.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

namespace {
/// Credits are fetched again at most this often when the window opens.
constexpr double creditsRefreshSeconds = 5;
} // namespace

void ProgressTrackerWindow::Open(IProgressTracker* tracker) {
    IApp* app = App<>::Core();
    if (!app) return;
    if (!tracker) tracker = TrackerModule();
    IWindowsManager* windows = app->WindowsManager();
    if (!tracker || !windows) return;
    windows->Show<ProgressTrackerWindow>(tracker);
}

void ProgressTrackerWindow::Init(WindowsManager& manager) {
    Window::Init(manager);
    if (CanvasGroup* g = loadingIcon.Get()) {
        g->SetAlpha(1);
        g->GetObject().SetActive(true);
    }
    for (const Ref<TabPanel>& tab : {questsPanel, achievementsPanel, offerWallPanel})
        if (TabPanel* t = tab.Get()) t->GetObject().SetActive(true);
    // Every subscription here is tied to the window: the modules may go first at the end of the program.
    if (IApp* app = App<>::Core(); app && app->Boot())
        app->Boot()->OnResumed().Subscribe(this, [this] { BootOnOnResumed(); });
    if (Button* b = closeReconnectButton.Get()) b->onClick.Subscribe(this, [this] { Hide(); });
    Ref<ProgressTrackerWindow> self = this;
    App<>::WaitForState(AppState::ModulesInitialized, [self] {
        if (ProgressTrackerWindow* w = self.Get()) w->SetUpTabs();
    });
    // Stays set until a list arrives, so the icon shows from the first frame on.
    loading = true;
}

void ProgressTrackerWindow::SetUpTabs() {
    IApp* app = App<>::Core();
    // May be null; the offers tab is then initialised with false, and UpdateOfferWall returns at
    // once.
    offerWall = app ? app->GetModule<ICustomOfferWall>() : nullptr;
    auto click = [this](TabPanel& tab) { OnTabPanelClick(tab); };
    if (TabPanel* t = achievementsPanel.Get()) t->Init(click, true, selectedColor, unselectedColor);
    if (TabPanel* t = questsPanel.Get()) t->Init(click, true, selectedColor, unselectedColor);
    if (TabPanel* t = offerWallPanel.Get()) t->Init(click, offerWall != nullptr, selectedColor, unselectedColor);
    tabsReady = true;
    // A show that came before the modules were up opens its tab now.
    if (openWhenReady && IsShown()) OpenTab(Arguments());
    // Cleared even if the window was hidden meanwhile: tabsReady is set by now, so the next show
    // opens its tab directly.
    openWhenReady = false;
}

void ProgressTrackerWindow::OnStartShowing(IProgressTracker* const& tracker) {
    if (!tabsReady) {
        // The tracker needn't be stored here, as SetUpTabs reads it back from Arguments().
        openWhenReady = true;
        return;
    }
    OpenTab(tracker);
}

void ProgressTrackerWindow::OpenTab(IProgressTracker* tracker) {
    if (!tracker) return;
    double now = Time::RealTimeSinceStartup();
    // Limits credit fetches only; the tab's list is requested on every open. After a fetch at 12.0
    // s, opening at 16.0 s skips it (4 is not above 5), while 17.5 s fetches again.
    if (now - lastRefreshTime > creditsRefreshSeconds) {
        lastRefreshTime = now;
        tracker->RefreshCredits();
    }
    // Subscribes on the first open only, so reopening or resuming doesn't stack up handlers that
    // would each refill the lists.
    if (!progressTracker) {
        progressTracker = tracker;
        tracker->OnClaimError().Subscribe(this, [this](const Exception& e) { OnClaimError(e); });
        tracker->OnAchievementUpdated().Subscribe(
            this, [this](const std::shared_ptr<AchievementData>&) { UpdateAchievements(); });
        tracker->OnQuestUpdated().Subscribe(this, [this](const std::shared_ptr<QuestData>&) { UpdateQuests(); });
    }
    if (TabPanel* tab = GetTabToShow()) OnTabPanelClick(*tab);
}

void ProgressTrackerWindow::BootOnOnResumed() {
    // Takes the same path as a show, so the tab is chosen anew and its list fetched again.
    if (IsShown()) OnStartShowing(Arguments());
}

// A claimable reward wins over the tab last used, which wins over achievements. If the player left
// on offers and a quest can be claimed, quests opens; with nothing to claim, offers opens again.
TabPanel* ProgressTrackerWindow::GetTabToShow() {
    bool quest = false;
    if (progressTracker && progressTracker->IsAnyRewardAvailable(quest))
        return quest ? questsPanel.Get() : achievementsPanel.Get();
    if (TabPanel* last = activeTabPanel.Get()) return last;
    return achievementsPanel.Get();
}

void ProgressTrackerWindow::OnTabPanelClick(TabPanel& tab) {
    // Hiding comes before showing, so clicking the open tab hides it, shows it again and reloads
    // its list.
    if (TabPanel* active = activeTabPanel.Get()) active->Hide();
    IApp* app = App<>::Core();
    // IOfferWall is a different module from the ICustomOfferWall that fills the offers tab; this
    // one only decides on the external button.
    bool external = app && app->GetModule<IOfferWall>() != nullptr;
    if (Object* o = externalOfferWallButton.Get()) o->SetActive(tab.showExternalOfferWallButton && external);
    activeTabPanel = Ref<TabPanel>(&tab);
    if (Text* h = heading.Get(); h && !tab.title.empty()) h->text = LocalizedText(tab.title);
    tab.Show();
    if (&tab == achievementsPanel.Get())
        UpdateAchievements();
    else if (&tab == questsPanel.Get())
        UpdateQuests();
    else if (&tab == offerWallPanel.Get())
        UpdateOfferWall();
}

// Leaves loading and the present rows alone until the answer comes, so an update from the tracker
// swaps the list without flashing the icon.
void ProgressTrackerWindow::UpdateAchievements() {
    if (!progressTracker) return;
    Ref<ProgressTrackerWindow> self = this;
    using List = std::vector<AchievementView::Bound>;
    progressTracker->GetAchievements()->Done([self](const List& list) {
        ProgressTrackerWindow* w = self.Get();
        if (!w) return;
        if (TabPanel* t = w->achievementsPanel.Get())
            if (ElementSet* set = t->GetElementSet()) set->SetUp<AchievementView>(list);
        w->loading = false;
    });
}

void ProgressTrackerWindow::UpdateQuests() {
    if (!progressTracker) return;
    Ref<ProgressTrackerWindow> self = this;
    using List = std::vector<QuestView::Bound>;
    progressTracker->GetQuests()->Done([self](const List& list) {
        ProgressTrackerWindow* w = self.Get();
        if (!w) return;
        if (TabPanel* t = w->questsPanel.Get())
            if (ElementSet* set = t->GetElementSet()) set->SetUp<QuestView>(list);
        w->loading = false;
    });
}

void ProgressTrackerWindow::UpdateOfferWall() {
    if (!offerWall) return;
    loading = true;
    TabPanel* tab = offerWallPanel.Get();
    // Unlike the other two lists, the old rows go before the fetch, and the icon covers the gap.
    if (tab && tab->GetElementSet()) tab->GetElementSet()->Clear();
    Ref<ProgressTrackerWindow> self = this;
    offerWall->FetchOffersData()->Done([self] {
        ProgressTrackerWindow* w = self.Get();
        if (!w || !w->offerWall) return;
        if (TabPanel* t = w->offerWallPanel.Get())
            if (ElementSet* set = t->GetElementSet()) {
                std::vector<OfferView::ValueType> offers;
                for (const auto& o : w->offerWall->GetOffers()) offers.push_back(o);
                set->SetUp<OfferView>(offers);
            }
        w->loading = false;
    });
}

void ProgressTrackerWindow::OnClaimError(const Exception&) {
    if (WindowsManager* m = Manager()) m->Show<PopUpWindow>(std::string("generic_error"));
}

void ProgressTrackerWindow::Update() {
    if (!IsShown()) return;
    if (CanvasGroup* g = loadingIcon.Get()) {
        float target = loading ? 1.0f : 0.0f;
        // Moves a fraction of the remaining way per frame: at 1/60 s it is a third, so alpha falls
        // 1, 0.67, 0.44. The cap matters on slow frames, where 0.1 s would give 2 and overshoot
        // the target.
        float t = std::min(1.0f, Time::UnscaledDelta() * 20);
        g->SetAlpha(g->Alpha() + (target - g->Alpha()) * t);
    }
}

} // namespace bm
