/*
 * Shows leaderboards as tabs with a list of rows and the player's own row. Showing the window
 * builds the tabs and subscriptions, a tab choice leads to DisplayBoard, and a scope change leads
 * through SwitchScope to RefreshAll. Both paths share FetchRows, which fills the list for the
 * selected board and merely refreshes the others. Two counters tie the answers to the latest
 * request, and hiding bumps both so that late answers fall away. Board pointers are not owned, so
 * they are checked against the module before the board is used for rows, entries or unsubscribing.
 */
#include "ui/cloud/LeaderboardWindow.h"

#include "framework/app/App.h"

#include <algorithm>

namespace bm {

namespace {
// The window gets its boards as plain pointers; the leaderboards module may
// drop them (a log-out, a new profile) while the window is open.
bool StillThere(ILeaderboard* board) {
    if (!board) return false;
    IApp* app = App<>::Core();
    auto* module = app ? app->GetModule<ICloudLeaderboards>() : nullptr;
    // Without the module there is no list to compare with, so the pointer counts as present. With
    // it, only the address is compared and the board itself is not touched.
    if (!module) return true;
    auto boards = module->GetLeaderboards();
    return std::find(boards.begin(), boards.end(), board) != boards.end();
}
} // namespace

void LeaderboardButton::OnSetUp(ILeaderboard* const& board) {
    if (nameText && board) nameText->SetText(LocalizedText(board->GetTitle()));
}

void LeaderboardEntryView::OnSetUp(const LeaderboardRow& row) {
    if (!row) return;
    if (displayName) displayName->SetText(row->DisplayName);
    if (position) position->SetText(std::to_string(row->Position));
    if (score) score->SetText(row->Score.ToString());
    if (avatar) avatar->SetUp(row->Avatar);
    if (valueIcon && row->ValueIcon) valueIcon->sprite = row->ValueIcon;
}

std::string LeaderboardWindow::LeaderboardTab::Name() const {
    return Leaderboard ? LocalizedText(Leaderboard->GetTitle()) : std::string();
}

// ---- showing and hiding -----------------------------------------------------------

void LeaderboardWindow::OnStartShowing(const std::vector<ILeaderboard*>& boards) {
    OnStartHiding(); // a show over a show: the old subscriptions go first
    leaderboards.clear();
    Ref<LeaderboardWindow> self = this;
    for (ILeaderboard* board : boards) {
        // Null boards get no tab, so tab indices count only the boards kept: {A, null, B} gives A
        // at 0 and B at 1.
        if (!board) continue;
        leaderboards.push_back(std::make_shared<LeaderboardTab>(board));
        boardTokens.emplace_back(board, board->OnPlayerEntryUpdated().Subscribe(this, [self] {
            if (auto* w = self.Get()) w->OnPlayerEntryUpdated();
        }));
    }
    if (toolbar) {
        std::vector<TabPtr> tabs(leaderboards.begin(), leaderboards.end());
        settingUpTabs = true; // the toolbar selects before it fills: that selection shows nothing
        toolbar->SetUp(tabs, 0);
        settingUpTabs = false;
        // The toolbar subscription is made once and outlasts a hide. Subscribing on each show
        // would run DisplayBoard several times for one selection.
        if (!listeningToToolbar) {
            toolbar->SelectedTab().OnValueChanged().Subscribe(this, [self](const int& index) {
                if (auto* w = self.Get(); w && !w->settingUpTabs) w->DisplayBoard(index);
            });
            listeningToToolbar = true;
        }
        toolbar->SetSelected(0);
    } else {
        DisplayBoard(0);
    }
    for (auto& [button, friendsOnly] :
         {std::pair{globalLeaderboardsButton, false}, std::pair{friendsOnlyLeaderboardButton, true}}) {
        if (!button) continue;
        // Unlike the toolbar, the scope buttons are subscribed anew on each show, so the old
        // handlers are cleared first. This removes every subscriber of these clicks, including any
        // added elsewhere.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [self, friendsOnly] {
            if (auto* w = self.Get()) w->SwitchScope(friendsOnly);
        });
    }
}

void LeaderboardWindow::OnStartHiding() {
    // A board the module has dropped may no longer exist, so its token is simply forgotten.
    // Unsubscribing through it would use a dead pointer.
    for (auto& [board, token] : boardTokens)
        if (StillThere(board)) board->OnPlayerEntryUpdated().Unsubscribe(token);
    boardTokens.clear();
    // Answers still on their way have nothing left to fill.
    rowsRequest++;
    ownRowRequest++;
}

void LeaderboardWindow::Update() {
    if (elements) elements->UpdateElements();
}

// ---- one board ----------------------------------------------------------------------

ILeaderboard* LeaderboardWindow::SelectedBoard() const {
    // Before the first display selectedTab is -1, and an empty window has no valid index at all.
    // The negative test must come before the cast, which would turn -1 into a huge number.
    if (selectedTab < 0 || static_cast<size_t>(selectedTab) >= leaderboards.size()) return nullptr;
    ILeaderboard* board = leaderboards[static_cast<size_t>(selectedTab)]->Leaderboard;
    return StillThere(board) ? board : nullptr;
}

void LeaderboardWindow::DisplayBoard(int tabIndex) {
    selectedTab = tabIndex;
    // Bumped even when the rows come from the buffer, so that a fetch still running for the
    // previous tab cannot overwrite them.
    rowsRequest++;
    // The own row has a separate counter because it does not depend on the scope: a scope change
    // bumps only rowsRequest and leaves a pending own-row answer valid.
    uint64_t mine = ++ownRowRequest;
    if (elements) elements->Clear();
    ILeaderboard* board = SelectedBoard();
    if (!board) {
        // No board to show: an empty list, and no own row.
        if (playerEntry) playerEntry->GetObject().SetActive(false);
        if (loadingPanel) loadingPanel->SetActive(false);
        return;
    }
    if (LeaderboardRow own = board->GetPlayerEntry()) {
        ShowOwnRow(own);
    } else {
        if (playerEntry) playerEntry->GetObject().SetActive(false);
        Ref<LeaderboardWindow> self = this;
        board->FetchPlayerEntry()->Done([self, mine](const LeaderboardRow& row) {
            if (auto* w = self.Get(); w && w->ownRowRequest == mine) w->ShowOwnRow(row);
        });
    }
    // The buffer serves only when it has rows and is in sync; an empty one is always fetched.
    if (board->GetPlayers().empty() || !board->EntriesInSync()) {
        FetchRows(board, isCurrentlyFriendsOnly);
    } else {
        if (loadingPanel) loadingPanel->SetActive(false);
        ShowRows(board->GetPlayers());
    }
}

// The board must be non-null and still present; both callers check that first. Only the selected
// board touches the list and the loading panel.
void LeaderboardWindow::FetchRows(ILeaderboard* board, bool friendsOnly) {
    if (board != SelectedBoard()) {
        board->FetchEntries(friendsOnly); // refreshes that board's buffer for when its tab is chosen
        return;
    }
    if (elements) elements->Clear();
    if (loadingPanel) loadingPanel->SetActive(true);
    uint64_t mine = ++rowsRequest;
    Ref<LeaderboardWindow> self = this;
    auto fetched = board->FetchEntries(friendsOnly);
    // A failed fetch is not reported: the loading panel stays over the empty
    // list until another board or scope is chosen.
    fetched->Done([self, mine](const std::vector<LeaderboardRow>& rows) {
        auto* w = self.Get();
        if (!w || w->rowsRequest != mine) return;
        if (w->loadingPanel) w->loadingPanel->SetActive(false);
        w->ShowRows(rows);
    });
}

void LeaderboardWindow::ShowRows(const std::vector<LeaderboardRow>& rows) {
    if (!elements) return;
    elements->SetUp<LeaderboardEntryView>(rows);
    // Run at once as well as in Update, so the new rows do not wait for the next frame.
    elements->UpdateElements();
}

void LeaderboardWindow::ShowOwnRow(const LeaderboardRow& row) {
    // A null row changes nothing: a row already on show stays, and a hidden one stays hidden.
    if (!playerEntry || !row) return;
    playerEntry->GetObject().SetActive(true);
    playerEntry->SetUp(row);
}

void LeaderboardWindow::OnPlayerEntryUpdated() {
    if (!IsShown()) return;
    // The event does not say which board changed, so the selected board's entry is read again
    // whichever one fired.
    if (ILeaderboard* board = SelectedBoard()) ShowOwnRow(board->GetPlayerEntry());
}

// ---- scope ----------------------------------------------------------------------------

void LeaderboardWindow::SwitchScope(bool friendsOnly) {
    bool previous = isCurrentlyFriendsOnly;
    isCurrentlyFriendsOnly = friendsOnly;
    IApp* app = App<>::Core();
    auto* linking = friendsOnly && app ? app->GetModule<IFacebookCloudAuthentication>() : nullptr;
    // Friends come from the linked social account: link it first. Without a
    // linking module the back end's own friends list is all there is.
    if (!linking || linking->IsLinked()) return RefreshAll();
    Ref<LeaderboardWindow> self = this;
    auto link = linking->LinkAccount();
    link->Done([self](const FacebookProfilePtr&) {
        // The player may have gone back to the global scope while linking, and then this answer
        // must not reload anything.
        if (auto* w = self.Get(); w && w->isCurrentlyFriendsOnly) w->RefreshAll();
    });
    link->Catch([self, previous](const Exception&) {
        // Linking failed, so the flag returns to its value before the click; the buttons and rows
        // were never changed.
        if (auto* w = self.Get()) w->isCurrentlyFriendsOnly = previous;
    });
}

// Only the button leading to the other scope is visible: in friends-only scope that is the global
// one.
void LeaderboardWindow::ScopeButtons() {
    if (globalLeaderboardsButton) globalLeaderboardsButton->GetObject().SetActive(isCurrentlyFriendsOnly);
    if (friendsOnlyLeaderboardButton) friendsOnlyLeaderboardButton->GetObject().SetActive(!isCurrentlyFriendsOnly);
}

void LeaderboardWindow::RefreshAll() {
    ScopeButtons();
    // Drops pending answers even if no selected board is left to fetch. With tab 1 of 3 selected
    // and the counter at 5, this makes it 6 and FetchRows for tab 1 makes it 7; only answer 7
    // fills the list.
    rowsRequest++;
    for (auto& tab : leaderboards)
        if (StillThere(tab->Leaderboard)) FetchRows(tab->Leaderboard, isCurrentlyFriendsOnly);
}

} // namespace bm
