#pragma once
// The leaderboard window: one tab per board, the player's own row, and a
// scrolling list of rows, in the global or the friends-only scope. A board's
// rows come from its buffer while in sync, else they are fetched; only the
// answer for the tab and scope on show ever fills the list.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "ui/behaviours/Behaviours.h"
#include "ui/elements/InfiniteElementSet.h"
#include "ui/elements/Toolbar.h"
#include "ui/windows/Window.h"

namespace bm {

using LeaderboardRow = std::shared_ptr<LeaderboardPlayerEntry>;

/// A tab button's label for one board.
class LeaderboardButton : public ElementFor<ILeaderboard*> {
public:
    Ref<bm::Text> nameText;
    static void Describe(Fields<LeaderboardButton>& f) {
        f.Inherit<Element>();
        f("nameText", &LeaderboardButton::nameText);
    }

protected:
    void OnClicked() override {}
    void OnSetUp(ILeaderboard* const& board) override;
};

/// One row: place, name, score, and the picture and score icon when the row
/// has them.
class LeaderboardEntryView : public ElementFor<LeaderboardRow> {
public:
    Ref<bm::Text> displayName;
    Ref<bm::Text> position;
    Ref<bm::Text> score;
    Ref<DownloadabeRawImage> avatar;
    Ref<Image> valueIcon;
    static void Describe(Fields<LeaderboardEntryView>& f) {
        f.Inherit<Element>();
        f("displayName", &LeaderboardEntryView::displayName)("position", &LeaderboardEntryView::position);
        f("score", &LeaderboardEntryView::score)("avatar", &LeaderboardEntryView::avatar);
        f("valueIcon", &LeaderboardEntryView::valueIcon);
    }

protected:
    void OnClicked() override {}
    void OnSetUp(const LeaderboardRow& row) override;
};

class LeaderboardWindow : public WindowWithArgs<std::vector<ILeaderboard*>> {
public:
    class LeaderboardTab : public ITab {
    public:
        explicit LeaderboardTab(ILeaderboard* board) : Leaderboard(board) {}
        ILeaderboard* Leaderboard;
        std::string Name() const override;
        Ref<Sprite> Icon() const override { return {}; }
    };

    Ref<InfiniteElementSet> elements;
    Ref<LeaderboardEntryView> playerEntry;
    Ref<Toolbar> toolbar;
    Ref<Object> loadingPanel;
    Ref<Button> globalLeaderboardsButton;
    Ref<Button> friendsOnlyLeaderboardButton;

    static void Describe(Fields<LeaderboardWindow>& f) {
        f.Inherit<Window>();
        f("elements", &LeaderboardWindow::elements)("playerEntry", &LeaderboardWindow::playerEntry);
        f("toolbar", &LeaderboardWindow::toolbar)("loadingPanel", &LeaderboardWindow::loadingPanel);
        f("globalLeaderboardsButton", &LeaderboardWindow::globalLeaderboardsButton);
        f("friendsOnlyLeaderboardButton", &LeaderboardWindow::friendsOnlyLeaderboardButton);
    }

    using WindowWithArgs<std::vector<ILeaderboard*>>::OnStartShowing;
    void OnStartShowing(const std::vector<ILeaderboard*>& boards) override;
    void OnStartHiding() override;
    void Update() override;

    void DisplayBoard(int tabIndex);
    void SwitchScope(bool friendsOnly);
    void RefreshAll();
    bool IsCurrentlyFriendsOnly() const { return isCurrentlyFriendsOnly; }
    const std::vector<std::shared_ptr<LeaderboardTab>>& Tabs() const { return leaderboards; }
    int SelectedTab() const { return selectedTab; }

private:
    ILeaderboard* SelectedBoard() const;
    void FetchRows(ILeaderboard* board, bool friendsOnly);
    void ShowRows(const std::vector<LeaderboardRow>& rows);
    void ShowOwnRow(const LeaderboardRow& row);
    void OnPlayerEntryUpdated();
    void ScopeButtons();

    std::vector<std::shared_ptr<LeaderboardTab>> leaderboards;
    std::vector<std::pair<ILeaderboard*, EventToken>> boardTokens;
    bool isCurrentlyFriendsOnly = false;
    bool listeningToToolbar = false;
    bool settingUpTabs = false;
    int selectedTab = -1;
    // Which request may still fill the list and the own row: any answer that
    // is not the latest one is dropped.
    uint64_t rowsRequest = 0;
    uint64_t ownRowRequest = 0;
};

} // namespace bm
