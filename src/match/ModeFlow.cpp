/*
 * Runs the course that the match modes share, from the warm-up countdown through the match clock
 * to the end reports and the gift-box screen. StageHud hands the bound widgets and settings to the
 * HUD helpers, CountDown sets gameStarted, and TickHud then runs gameTimer down and calls back at
 * zero. RankedFlow adds the live ranking and off-screen markers on top. Its avatar list is
 * borrowed through allPlayers, which has to be set before WatchAvatars, UpdateRivals or WarmUp
 * dereference it.
 */
#include "match/ModeFlow.h"

#include "arena/GameController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/util/Localization.h"
#include "match/MatchEvents.h"
#include "match/MatchRules.h"
#include "match/MatchStats.h"
#include "rewards/NoticeLane.h"

#include <cmath>

namespace bm {

void ModeFlow::Describe(Fields<ModeFlow>& f) {
    f.Inherit<GameFlowController>();
    f("textWarmUpTimer", &ModeFlow::textWarmUpTimer)("panelWarmUp", &ModeFlow::panelWarmUp);
    f("canvasGroupWarmUp", &ModeFlow::canvasGroupWarmUp);
    f("textEndTimer", &ModeFlow::textEndTimer)("panelEndTimer", &ModeFlow::panelEndTimer);
    f("canvasGroupEnd", &ModeFlow::canvasGroupEnd);
    f("panelTutorial", &ModeFlow::panelTutorial)("iconArrow", &ModeFlow::iconArrow)("iconHand", &ModeFlow::iconHand);
    f("canvasGroupTutorial", &ModeFlow::canvasGroupTutorial)("canvasGroupArrow", &ModeFlow::canvasGroupArrow);
    f("canvasGroupHand", &ModeFlow::canvasGroupHand);
    f("textGameTimer", &ModeFlow::textGameTimer);
    f("iconSizeUp", &ModeFlow::iconSizeUp)("canvasGroupSizeUp", &ModeFlow::canvasGroupSizeUp);
    f("iconSizeDown", &ModeFlow::iconSizeDown)("canvasGroupSizeDown", &ModeFlow::canvasGroupSizeDown);
    f("totalFollowersCount", &ModeFlow::totalFollowersCount)("totalPlayers", &ModeFlow::totalPlayers);
    f("gameTimer", &ModeFlow::gameTimer)("warmUpTimer", &ModeFlow::warmUpTimer);
    f("showTimeLeftAt", &ModeFlow::showTimeLeftAt)("showTimeDuration", &ModeFlow::showTimeDuration);
}

// The clock rounds up, so 59.2 seconds left reads 01:00 and 00:00 appears only once the timer is
// really at zero.
void ModeFlow::ShowClock() {
    if (textGameTimer) textGameTimer->text = match::ToTimer(match::ClockSeconds(gameTimer));
}

// Needs the described fields filled in, and has to run before CountDown, which shows and ticks the
// helpers staged here.
void ModeFlow::StageHud() {
    if (panelEndTimer) panelEndTimer->GetObject().SetActive(false);
    ShowClock();
    // Filled by position, so the order must follow the members of WarmUpCountdown; pulseCounter
    // falls back to 0.
    warmUp = {textWarmUpTimer, panelWarmUp, canvasGroupWarmUp, warmUpTimer};
    warmUp.Stage();
    // Starting from a fresh value clears the threshold index and the fading and busy flags along
    // with the widgets.
    endWarning = {};
    endWarning.text = textEndTimer;
    endWarning.panel = panelEndTimer;
    endWarning.group = canvasGroupEnd;
    endWarning.thresholds = showTimeLeftAt;
    endWarning.showDuration = showTimeDuration;
    hint = {panelTutorial, iconArrow, iconHand, canvasGroupTutorial, canvasGroupArrow, canvasGroupHand};
    hint.Stage();
    sizeIcons = {iconSizeUp, iconSizeDown, canvasGroupSizeUp, canvasGroupSizeDown};
    // Keeps the full match length before the clock starts to fall; LogEnd subtracts the remaining
    // time from it.
    totalGameTimer = gameTimer;
}

// Without an avatar list this falls back to the lone player, or to nothing. The result is a copy,
// so a loop over it is not disturbed if the shared list changes meanwhile.
std::vector<Ref<Player>> ModeFlow::Avatars() const {
    if (allPlayers) return *allPlayers;
    return player ? std::vector<Ref<Player>>{player} : std::vector<Ref<Player>>{};
}

Routine ModeFlow::CountDown() {
    warmUp.Show();
    hint.Show();
    while (!warmUp.Tick(Time::Delta())) co_await Wait::NextFrame();
    // Set before the event is raised, so handlers already see a started match; the avatars are
    // enabled only after those handlers have run.
    gameStarted = true;
    OnGameStartedEvent.Raise();
    for (auto& ref : Avatars())
        if (Player* p = ref.Get()) p->EnableAllFunctionality();
}

// The timer stops at 0 rather than going negative, and each further call at zero returns true
// again.
bool ModeFlow::TickClock(float dt) {
    gameTimer = std::max(0.f, gameTimer - dt);
    ShowClock();
    return gameTimer <= 0;
}

void ModeFlow::TickHud(float dt, const std::function<void()>& timeUp) {
    hint.Update(gameStarted);
    // At zero, timeUp is called every frame until gameEnded is set, so the callback has to lead to
    // that flag being set.
    if (gameStarted && !gameEnded && TickClock(dt)) timeUp();
    // Not tied to gameEnded, so the warning goes on updating after the match has ended.
    if (gameStarted) endWarning.Update(gameTimer, dt);
}

// The kill handlers hold `markers` by reference, so it must outlive any kill event they can still
// receive. Calling this twice would subscribe each avatar twice.
void ModeFlow::WatchAvatars(OffscreenMarkers& markers, const std::string& markerTemplate, RectTransform* markerParent) {
    std::vector<Ref<Player>>& all = *allPlayers;
    markers.Create(all, markerTemplate, markerParent ? &markerParent->GetObject() : nullptr,
                   [this](Object& marker) { OnInstantiatedGameObjectEvent.Raise(Ref<Object>(&marker)); });
    for (auto& ref : all) {
        Player* p = ref.Get();
        if (!p) continue;
        if (!p->IsBot()) sizeIcons.Bind(*p, this);
        p->OnKilled.Subscribe(this, [this, &markers](Player* victim) {
            if (allPlayers && victim) markers.Remove(*allPlayers, *victim);
        });
    }
}

// Ranking, marks and markers wait for the start, while the kill count is rewritten on every call
// as long as there is a human and a text.
void ModeFlow::UpdateRivals(LiveRanking& ranking, OffscreenMarkers& markers, Text* killCount, bool slide) {
    std::vector<Ref<Player>>& all = *allPlayers;
    Player* human = player.Get();
    if (gameStarted) {
        ranking.Update(all, human, slide);
        ranking.UpdateMarks(human);
        markers.Update(all);
    }
    if (human && killCount)
        killCount->text = vorn::Localization::Say("hud_eliminations", {{"count", Grouped(human->KillCount())}});
}

// Counts a vanished reference as well as an inactive object, the human included: of 8 avatars with
// one gone and two inactive, the result is 3. No list gives 0.
int ModeFlow::EliminatedCount() const {
    int out = 0;
    if (allPlayers)
        for (auto& ref : *allPlayers)
            if (!ref || !ref->GetObject().ActiveSelf()) out++;
    return out;
}

// Without a GameController the costume and circle ids go out empty. The event refers to a local,
// so a handler must copy what it wants to keep.
void ModeFlow::ReportPlay(const Player& human) const {
    const GameController* game = GameController::Instance();
    MatchEvents::Play play{human.HighestFollowerCount(), game ? game->CurrentPlayerSkinId : std::string(),
                           game ? game->CurrentPlayerColorId : std::string()};
    MatchEvents::Played().Raise(play);
}

// Tests the same conditions as AfterEnd, so notices are held back only when the gift box is
// expected; AfterEnd releases them.
void ModeFlow::KeepNoticesForTheGiftBox() {
    const GameController* game = GameController::Instance();
    if (game && game->ShouldShowChest() && SceneManager::CanLoad("Chest")) NoticeLane::Get().Take(*this);
}

Routine ModeFlow::AfterEnd(float wait) {
    GameController* game = GameController::Instance();
    co_await Wait::For(wait);
    if (game && game->ShouldShowChest() && SceneManager::CanLoad("Chest")) {
        // The callback only sets this flag; the routine polls it once a frame and resumes after
        // the gift box is left.
        bool done = false;
        MatchStats::ShowChest([&done] { done = true; });
        while (!done) co_await Wait::NextFrame();
    }
    // Reached with or without a gift box, so notices taken earlier do not stay held.
    NoticeLane::Get().Release(*this);
}

// An empty `win` logs the end of the game but no battle result. Play time is whole seconds rounded
// down: a 120 second match with 45.5 left reports 74.
void ModeFlow::LogEnd(int coins, int place, const Player& human, std::optional<bool> win) const {
    Tracker* tracker = Tracker::Existing();
    if (!tracker) return;
    tracker->Log("player.endGame",
                 {Tracker::PayloadBasic(), AppController::PayloadEndGame(coins, place, human.KillCount())});
    if (win)
        tracker->Log(*win ? "player.battleWin" : "player.battleLose",
                     {Tracker::PayloadBasic(), AppController::PayloadBattle(*win),
                      AppController::PayloadPlaytimeGame(std::floor(totalGameTimer - gameTimer))});
}

// ---- Classic and Stay ------------------------------------------------------------

void RankedFlow::Describe(Fields<RankedFlow>& f) {
    f.Inherit<ModeFlow>();
    f("textKillCount", &RankedFlow::textKillCount);
    f("topRanks", &RankedFlow::topRanks)("playerRank", &RankedFlow::playerRank);
    f("navigationPrefab", &RankedFlow::navigationPrefab)("panelPlayerNavigation", &RankedFlow::panelPlayerNavigation);
    f("audioClipKill", &RankedFlow::audioClipKill);
    f("killAnnouncementBackground", &RankedFlow::killAnnouncementBackground);
    f("killAnnouncementTextTitles", &RankedFlow::killAnnouncementTextTitles);
    f("killAnnouncementTextValue", &RankedFlow::killAnnouncementTextValue);
    f("killAnnouncements", &RankedFlow::killAnnouncements);
}

// Has to run before WarmUp reaches ranking.Begin, which works on these rows.
void RankedFlow::StageRanking() {
    ranking.rows = topRanks;
    ranking.own = playerRank;
}

// Keeps only a pointer to the caller's vector, which must therefore stay alive for the whole
// match. Both members are set before the routine starts because WarmUp dereferences the list at
// once.
void RankedFlow::InitializeAfterPlayerSpawned(Player* human, std::vector<Ref<Player>>* all) {
    player = Ref<Player>(human);
    allPlayers = all;
    StartRoutine(WarmUp());
}

Routine RankedFlow::WarmUp() {
    std::vector<Ref<Player>>& all = *allPlayers;
    WatchAvatars(markers, navigationPrefab, panelPlayerNavigation.Get());
    // Held avatars are released by CountDown, which enables all of them whether or not they were
    // held here.
    if (holdAvatars)
        for (auto& ref : all)
            if (Player* p = ref.Get()) p->DisableAllFunctionality();
    ranking.Begin(all, slideRows);
    co_await CountDown();
}

// If nothing has been sorted yet, the avatar list stands in, in its own order; with neither, the
// result is empty.
std::vector<Ref<Player>> RankedFlow::FinalRanking() const {
    if (!ranking.sorted.empty() || !allPlayers) return ranking.sorted;
    return *allPlayers;
}

// Finds the first avatar that is not a bot. Empty references are skipped but still take up a
// place, so {empty, bot, human} gives 2.
std::optional<size_t> RankedFlow::HumanPlace(const std::vector<Ref<Player>>& list) {
    for (size_t i = 0; i < list.size(); i++)
        if (Player* a = list[i].Get(); a && !a->IsBot()) return i;
    return std::nullopt;
}

void ModeFlow::HideHud() {
    if (Object* hud = GetObject().FindChild("HUD")) hud->SetActive(false);
}

} // namespace bm
