#pragma once
// The quests window: tabs for achievements, quests and the rewards
// service's offers, each filled with one row per item from the tracker and
// the offer wall. It opens on the tab with something to claim, follows the
// tracker's updates while it lives, and refreshes when the game comes back
// from the background. Nothing is shown before the modules are up: a show
// asked for earlier opens its tab once they are.
#include "engine/widgets/Text.h"
#include "rewards/windows/TrackerViews.h"
#include "ui/windows/Window.h"

namespace bm {

class ProgressTrackerWindow : public WindowWithArgs<IProgressTracker*> {
public:
    Ref<TabPanel> achievementsPanel, questsPanel, offerWallPanel;
    Ref<Object> externalOfferWallButton;
    Ref<CanvasGroup> loadingIcon;
    Color selectedColor{1, 1, 1, 1};
    Color unselectedColor{0.5f, 0.5f, 0.5f, 1};
    Ref<Button> closeReconnectButton;

    static void Describe(Fields<ProgressTrackerWindow>& f) {
        f.Inherit<Window>();
        f("achievementsPanel", &ProgressTrackerWindow::achievementsPanel);
        f("questsPanel", &ProgressTrackerWindow::questsPanel);
        f("offerWallPanel", &ProgressTrackerWindow::offerWallPanel);
        f("externalOfferWallButton", &ProgressTrackerWindow::externalOfferWallButton);
        f("loadingIcon", &ProgressTrackerWindow::loadingIcon);
        f("selectedColor", &ProgressTrackerWindow::selectedColor);
        f("unselectedColor", &ProgressTrackerWindow::unselectedColor);
        f("closeReconnectButton", &ProgressTrackerWindow::closeReconnectButton);
        f("heading", &ProgressTrackerWindow::heading);
    }

    /// Shows the window with this tracker, through the application's window
    /// manager; the tracker module when none is given. Nothing without either.
    static void Open(IProgressTracker* tracker = nullptr);

    void Init(WindowsManager& manager) override;
    using WindowWithArgs<IProgressTracker*>::OnStartShowing;
    void OnStartShowing(IProgressTracker* const& tracker) override;
    void Update() override;

    void OnTabPanelClick(TabPanel& tab);
    TabPanel* GetTabToShow();
    void UpdateAchievements();
    void UpdateQuests();
    void UpdateOfferWall();

    TabPanel* ActiveTab() const { return activeTabPanel.Get(); }
    bool Loading() const { return loading; }
    bool TabsReady() const { return tabsReady; }

private:
    void SetUpTabs();
    void OpenTab(IProgressTracker* tracker);
    void OnClaimError(const Exception& e);
    void BootOnOnResumed();

    IProgressTracker* progressTracker = nullptr;
    ICustomOfferWall* offerWall = nullptr;
    double lastRefreshTime = 0;
    bool loading = false;
    Ref<TabPanel> activeTabPanel;
    Ref<Text> heading; // names the open tab
    bool tabsReady = false;
    bool openWhenReady = false;
};

} // namespace bm
