/*
 * Drives the Solo and Stay matches frame by frame, ends them and hands their results to a result
 * screen. Solo loads that screen when the match is set up and leaves the paying of coins and
 * experience to it, while Stay adds both in EndGame, loads its screen afterwards and marks the
 * reward as paid. In both, gameEnded makes the ending run once although several checks can ask for
 * it.
 */
#include "match/SoloFlowController.h"

#include "arena/GameController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/app/UserData.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/util/Localization.h"
#include "match/ClassicFlowController.h"
#include "match/MatchEvents.h"
#include "match/MatchRules.h"
#include "match/MatchStats.h"
#include "match/ResultClassicController.h"
#include "match/ResultSoloController.h"

namespace bm {

namespace {
std::string BestText(int best) {
    vorn::Localization::Data values;
    values["score"] = Grouped(best);
    return vorn::Localization::Say("hud_best", values);
}
} // namespace

// ---- Solo ------------------------------------------------------------------

void SoloFlowController::Describe(Fields<SoloFlowController>& f) {
    f.Inherit<ModeFlow>();
    f("sfxWin", &SoloFlowController::sfxWin);
    f("textProgress", &SoloFlowController::textProgress)("textBestProgress", &SoloFlowController::textBestProgress);
    f("slider", &SoloFlowController::slider);
}

// Returns 0 without a human or with a threshold of 0 or less, which also keeps the division valid.
// Against a threshold of 200, 50 followers give 0.25 and 300 give 1.5.
float SoloFlowController::GetProgress() const {
    Player* p = player.Get();
    if (!p || followerCountForHighestReward <= 0) return 0;
    return static_cast<float>(p->FollowersCount()) / static_cast<float>(followerCountForHighestReward);
}

void SoloFlowController::InitializeGame() {
    // Runs alongside the rest of the set-up, so the result scene can load while the match is being
    // prepared.
    StartRoutine(StageResult());
    totalPlayers = RemoteVars::GetInt("total_player_solo", "total_player");
    gameTimer = RemoteVars::GetFloat("game_time_solo", "time");
    StageHud();
    bestScore = SecurePrefs::ReadInt("user_best_solo_score");
    if (textProgress) textProgress->text = Grouped(0);
    if (textBestProgress) textBestProgress->text = BestText(bestScore);
    if (slider) slider->SetValue(0, false);
    expCoin = match::ParseSoloThresholds(RemoteVars::GetString("solo_reward", "exp_coin"));
    // Needs at least one threshold, since back() on an empty vector is undefined, and takes the
    // last one as the highest.
    followerCountForHighestReward = expCoin.back();
}

Routine SoloFlowController::StageResult() {
    SceneManager::Load("ResultSolo", LoadMode::Additive);
    while (!ResultSoloController::Instance()) co_await Wait::NextFrame();
    // Hides the result widgets as soon as their scene is there, because it is loaded on top of the
    // running match.
    ResultSoloController::Instance()->Initialize();
}

void SoloFlowController::InitializeAfterPlayerSpawned(Player* human, std::vector<Ref<Player>>* all) {
    player = Ref<Player>(human);
    allPlayers = nullptr; // Solo keeps only the human
    (void)all;
    StartRoutine(WarmUp());
}

Routine SoloFlowController::WarmUp() {
    if (Player* p = player.Get()) sizeIcons.Bind(*p, this);
    co_await CountDown();
}

void SoloFlowController::Update() {
    // This call can end the match itself, so gameEnded is read only after it.
    TickHud(Time::Delta(), [this] { EndGame(); });
    Player* p = player.Get();
    // Repeated on every frame after the end, so the human stays disabled while the result is
    // awaited.
    if (gameEnded && p) p->DisableAllFunctionality();
    if (gameStarted && !gameEnded && p) {
        int count = p->FollowersCount();
        if (textProgress) textProgress->text = Grouped(count);
        if (slider) slider->SetValue(GetProgress(), false);
        // The best follows the count upwards but never down: from a best of 120, counts of 130 and
        // then 125 leave it at 130.
        if (count >= bestScore) {
            bestScore = count;
            if (textBestProgress) textBestProgress->text = BestText(bestScore);
        }
        // Tested after the best score is updated, so the count that ends the match is already part
        // of the record.
        if (count >= totalFollowersCount) EndGame();
    }
}

void SoloFlowController::EndGame() {
    Player* human = player.Get();
    if (gameEnded || !human) return;
    KeepNoticesForTheGiftBox();
    ReportPlay(*human);
    float progress = GetProgress();
    // The buffed amount is the one figure used from here on: it is stored, logged and shown as
    // both coins and experience.
    int reward = MatchStats::ApplyBuff(match::SoloReward(human->FollowersCount(), expCoin));
    MatchStats::RecordSoloResult(bestScore, progress);
    SecurePrefs::AddLong("tk_coin", reward);
    // Saved after the result and the coins are written, so that both are included.
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
    // Set before the event is raised, so listeners already find the match ended.
    gameEnded = true;
    OnGameEndedEvent.Raise(1);
    PlayEffect(sfxWin.Get());
    StartRoutine(HandOver(endDelay, reward));
    LogEnd(reward, 1, *human, std::nullopt);
}

Routine SoloFlowController::HandOver(float wait, int reward) {
    co_await AfterEnd(wait);
    MatchStats::DimMusic();
    Player* human = player.Get();
    if (ResultSoloController* result = ResultSoloController::Instance()) {
        // The human may have gone during the wait; the count and the progress then both come out
        // as 0.
        result->InitializeUserInterface(human ? human->FollowersCount() : 0, GetProgress(), reward, reward, expCoin);
        HideHud();
        // Started on the result screen, so the routine belongs to that component and not to this
        // flow.
        result->StartRoutine(result->ShowUserInterfaceCoroutine(allInstantiatedObject, 0));
    }
}

// ---- Stay ------------------------------------------------------------------

void StayFlowController::InitializeGame() {
    StageHud();
    StageRanking();
}

void StayFlowController::Update() {
    TickHud(Time::Delta(), [this] { EndGame(); });
    if (gameEnded && allPlayers)
        for (auto& ref : *allPlayers)
            if (Player* p = ref.Get()) p->DisableAllFunctionality();
}

void StayFlowController::LateUpdate() {
    if (!allPlayers) return;
    std::vector<Ref<Player>>& all = *allPlayers;
    Player* human = player.Get();
    UpdateRivals();
    if (!gameEnded && !all.empty()) {
        // Ends when one player is left, for example 8 players with 7 eliminated, or when the
        // human's object has been switched off.
        if (totalPlayers == EliminatedCount() + 1 || !human || !human->GetObject().ActiveSelf()) EndGame();
    }
}

void StayFlowController::EndGame() {
    Player* human = player.Get();
    if (gameEnded || !human || !allPlayers || allPlayers->empty()) return;
    // The ranking is taken once here, and the same copy decides the reward and goes to the result
    // screen.
    std::vector<Ref<Player>> finalRanking = FinalRanking();
    std::optional<size_t> p = HumanPlace(finalRanking);
    MatchEvents::Finished().Raise({GameMode::Stay, p, gameTimer, *human});
    // HumanPlace counts from 0, so index 0 is reported as place 1; a human without a place is
    // reported as 0.
    int place = p ? static_cast<int>(*p) + 1 : 0;
    match::Reward reward = match::PlaceReward(p); // Stay pays without the buff
    // Paid before the result screen exists, which is why ShowResult has to mark the reward as
    // paid.
    UserData::AddExperience(reward.experience);
    UserData::AddCoins(reward.coins);
    bool win = Won(human->GetObject().ActiveSelf(), p);
    MatchStats::RecordClassicResult(win, human->FollowersCount(), false);
    gameEnded = true;
    OnGameEndedEvent.Raise(place);
    SecurePrefs::AddLong("tk_coin", reward.coins);
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
    StartRoutine(ShowResult(reward.experience, reward.coins, finalRanking));
    LogEnd(reward.coins, place, *human, win);
}

Routine StayFlowController::ShowResult(int experience, int coins, std::vector<Ref<Player>> finalRanking) {
    MatchStats::DimMusic();
    SceneManager::Load("ResultClassic", LoadMode::Additive);
    while (!ResultClassicController::Instance()) co_await Wait::NextFrame();
    // The reward is already paid: the screen shows it and the ranking it was
    // paid for, and leads back with the match's objects, paying nothing again.
    ResultClassicController& result = *ResultClassicController::Instance();
    result.InitializeUserInterface();
    result.InitializeUserInterface(experience, coins, finalRanking, allInstantiatedObject, false);
    // Has to come before ShowUserInterface, so the screen knows the reward is settled by the time
    // it appears.
    result.MarkRewardPaid();
    HideHud();
    result.ShowUserInterface();
}

} // namespace bm
