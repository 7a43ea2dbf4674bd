/*
 * Declares the settings, the records exchanged with the back end and the three handlers that work
 * on them. A handler sends a request, reads a response record, copies the states it carries into
 * its cache and settles the caller's promise, often with a smaller result type. Lottery owns the
 * settings and the handlers, and gives the handlers out only after its start has succeeded. The
 * handlers keep references to the settings and the script manager, so both must outlive them.
 * Describe pairs a record's fields with their names, so a new field needs an entry there too.
 */
#pragma once
// The lotteries of the rewards service: instant lotteries (the fortune wheel
// among them), the daily number lottery and the slot machine. The back end
// draws and pays; the handlers keep its last answers and never pay locally.
#include "framework/contracts/ServiceModules.h"
#include "framework/contracts/SharedRecords.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bm {

// A possible prize and its chance. Enroll does not consult these: the drawn amount arrives as the
// answer's reward.
struct RewardConfig {
    int32_t amount = 0;
    int32_t chance = 0;
    static void Describe(Fields<RewardConfig>& f) {
        f("amount", &RewardConfig::amount)("chance", &RewardConfig::chance);
    }
};
// What must be reached before a lottery opens. An empty type or a target of 0 means no condition,
// and IsLocked then reports the lottery as open.
struct LotteryCondition {
    std::string type;
    int32_t targetAmount = 0;
    static void Describe(Fields<LotteryCondition>& f) {
        f("type", &LotteryCondition::type)("targetAmount", &LotteryCondition::targetAmount);
    }
};
struct InstantLotteryConfig {
    // Matched against InstantLotteryState::id; the first entry with the id is used.
    std::string id;
    // GetLotteryAttemptsLeft subtracts the state's attemptsMade from this.
    int32_t maximumAttempts = 0;
    // The handler does not count the cooldown from this; it uses the unlockTimestamp that comes
    // with the state.
    int32_t cooldownMinutes = 0;
    std::vector<RewardConfig> possibleRewards;
    LotteryCondition condition;
    bool isSuper = false;
    bool giveConsolatoryPrize = false;
    int32_t minConsolatoryPrize = 0;
    int32_t maxConsolatoryPrize = 0;
    static void Describe(Fields<InstantLotteryConfig>& f) {
        f("id", &InstantLotteryConfig::id)("maximumAttempts", &InstantLotteryConfig::maximumAttempts);
        f("cooldownMinutes", &InstantLotteryConfig::cooldownMinutes);
        f("possibleRewards", &InstantLotteryConfig::possibleRewards)("condition", &InstantLotteryConfig::condition);
        f("isSuper", &InstantLotteryConfig::isSuper)("giveConsolatoryPrize",
                                                     &InstantLotteryConfig::giveConsolatoryPrize);
        f("minConsolatoryPrize", &InstantLotteryConfig::minConsolatoryPrize);
        f("maxConsolatoryPrize", &InstantLotteryConfig::maxConsolatoryPrize);
    }
};
// One row of the daily prize table. TicketResult carries the same pair of values for a ticket that
// was played.
struct RewardForNumberGuess {
    int32_t numbersGuessed = 0;
    int32_t reward = 0;
    static void Describe(Fields<RewardForNumberGuess>& f) {
        f("numbersGuessed", &RewardForNumberGuess::numbersGuessed)("reward", &RewardForNumberGuess::reward);
    }
};
// The defaults here stay in force when the settings cannot be loaded, since the start then goes on
// without them.
struct DailyLotteryConfig {
    std::vector<RewardForNumberGuess> rewardsPerGuessedNumber;
    // Limits the tickets for one raffle: State reports a full list as waiting for results, and the
    // tickets left are counted down from this number.
    int32_t maximumTicketsPerRaffle = 5;
    int32_t numbersToPickAmount = 4;
    int32_t totalNumbersAmount = 55;
    int32_t historySize = 30;
    int32_t cooldownHours = 24;
    static void Describe(Fields<DailyLotteryConfig>& f) {
        f("rewardsPerGuessedNumber", &DailyLotteryConfig::rewardsPerGuessedNumber);
        f("maximumTicketsPerRaffle", &DailyLotteryConfig::maximumTicketsPerRaffle);
        f("numbersToPickAmount", &DailyLotteryConfig::numbersToPickAmount);
        f("totalNumbersAmount", &DailyLotteryConfig::totalNumbersAmount);
        f("historySize", &DailyLotteryConfig::historySize)("cooldownHours", &DailyLotteryConfig::cooldownHours);
    }
};
struct SlotMachineReward {
    int32_t chance = 0;
    float multiplier = 0;
    static void Describe(Fields<SlotMachineReward>& f) {
        f("chance", &SlotMachineReward::chance)("multiplier", &SlotMachineReward::multiplier);
    }
};
struct SlotMachineConfig {
    std::vector<SlotMachineReward> slots;
    static void Describe(Fields<SlotMachineConfig>& f) { f("slots", &SlotMachineConfig::slots); }
};
// One object shared by all handlers through references. LoadConfig receives this same object, so
// it must keep its address for as long as a handler exists.
class LotteryConfig : public Asset {
public:
    std::vector<InstantLotteryConfig> instantLotteries;
    DailyLotteryConfig dailyLottery;
    SlotMachineConfig slotMachine;
    bool showWithdrawButton = false;
    bool testMode = false;
    bool resetCounterOnDaySkip = false;
    int32_t dayInSeconds = 5184000;
    static void Describe(Fields<LotteryConfig>& f) {
        f("instantLotteries", &LotteryConfig::instantLotteries)("dailyLottery", &LotteryConfig::dailyLottery);
        f("slotMachine", &LotteryConfig::slotMachine)("showWithdrawButton", &LotteryConfig::showWithdrawButton);
        f("testMode", &LotteryConfig::testMode)("resetCounterOnDaySkip", &LotteryConfig::resetCounterOnDaySkip);
        f("dayInSeconds", &LotteryConfig::dayInSeconds);
    }
};

struct InstantLotteryState {
    int32_t attemptsMade = 0;
    // Unix seconds on the back end's clock. A time already passed, such as the default 0, means no
    // cooldown.
    int64_t unlockTimestamp = 0;
    std::string id;
    // Progress towards the condition's targetAmount; the lottery opens when the two are equal.
    int32_t conditionCounter = 0;
    /// Time left until the unlock on the back end's clock as the daily lottery
    /// estimates it; throws while the lotteries are not started.
    TimeSpan GetCooldown() const;
    /// Time left until the unlock from `now` (unix seconds); zero once passed.
    TimeSpan GetCooldown(int64_t now) const;
    static void Describe(Fields<InstantLotteryState>& f) {
        f("attemptsMade", &InstantLotteryState::attemptsMade)("unlockTimestamp", &InstantLotteryState::unlockTimestamp);
        f("id", &InstantLotteryState::id)("conditionCounter", &InstantLotteryState::conditionCounter);
    }
};
// The answer to GetInstantLotteries. Its list becomes the handler's cache as a whole, in the order
// received.
struct InstantLotteryData {
    std::vector<InstantLotteryState> instantLotteries;
    static void Describe(Fields<InstantLotteryData>& f) {
        f("instantLotteries", &InstantLotteryData::instantLotteries);
    }
};
// The answer to an enrolment. Only code 200 counts as success, so a record left at its default of
// 0 is taken as refused.
struct EnrollInstantLotteryResponse {
    int32_t code = 0;
    // Logged whenever it is not empty, even beside code 200.
    std::string error;
    int32_t reward = 0;
    InstantLotteryState state;
    // Other lotteries that this enrolment changed. Those that are not in the cache are ignored.
    std::vector<InstantLotteryState> affectedLotteries;
    // Passed on to the wallet only when the reward is above 0.
    Wallet wallet;
    static void Describe(Fields<EnrollInstantLotteryResponse>& f) {
        f("code", &EnrollInstantLotteryResponse::code)("error", &EnrollInstantLotteryResponse::error);
        f("reward", &EnrollInstantLotteryResponse::reward)("state", &EnrollInstantLotteryResponse::state);
        f("affectedLotteries", &EnrollInstantLotteryResponse::affectedLotteries);
        f("wallet", &EnrollInstantLotteryResponse::wallet);
    }
};
// The answer to a spin. Spin hands on multiplier and reward only with code 200; for other codes
// the caller sees a plain unsuccessful result.
struct SlotMachineResponse {
    int32_t code = 0;
    std::string error;
    int32_t reward = 0;
    float multiplier = 0;
    Wallet wallet;
    static void Describe(Fields<SlotMachineResponse>& f) {
        f("code", &SlotMachineResponse::code)("error", &SlotMachineResponse::error);
        f("reward", &SlotMachineResponse::reward)("multiplier", &SlotMachineResponse::multiplier);
        f("wallet", &SlotMachineResponse::wallet);
    }
};

// RegisterTicket fills this by position as id, then numbers, so the order of the two fields
// matters.
struct Ticket {
    int32_t id = 0;
    std::vector<int32_t> numbers;
    static void Describe(Fields<Ticket>& f) { f("id", &Ticket::id)("numbers", &Ticket::numbers); }
};
// How one ticket did in a raffle. ClaimReward passes these on as PlayerTickets.
struct TicketResult {
    Ticket ticket;
    int32_t numbersGuessed = 0;
    int32_t reward = 0;
    static void Describe(Fields<TicketResult>& f) {
        f("ticket", &TicketResult::ticket)("numbersGuessed", &TicketResult::numbersGuessed);
        f("reward", &TicketResult::reward);
    }
};
// A raffle that was held. After a claim, its numbers and timestamp become ActualNumbers and
// UnixTimestamp in the result.
struct DailyRaffle {
    int32_t id = 0;
    std::vector<int32_t> numbers;
    int64_t timestamp = 0;
    static void Describe(Fields<DailyRaffle>& f) {
        f("id", &DailyRaffle::id)("numbers", &DailyRaffle::numbers)("timestamp", &DailyRaffle::timestamp);
    }
};
struct DailyRaffleHistory {
    int32_t id = 0;
    std::vector<TicketResult> ticketResults;
    DailyRaffle raffle;
    static void Describe(Fields<DailyRaffleHistory>& f) {
        f("id", &DailyRaffleHistory::id)("ticketResults", &DailyRaffleHistory::ticketResults);
        f("raffle", &DailyRaffleHistory::raffle);
    }
};
// The full daily state. Each answer replaces the cached one entirely, so nothing from an older
// answer is merged in.
struct DailyLotteryData {
    int32_t nextRaffleId = 0;
    std::vector<Ticket> tickets;
    std::vector<DailyRaffleHistory> raffleHistory;
    // On the same clock as now, in seconds. With now at 1000 and this at 4600, the raffle is 3600
    // seconds away when the answer arrives.
    int64_t nextRaffleTimestamp = 0;
    // Counts only when there are tickets and the raffle has ended; State ignores it otherwise.
    bool rewardIsReady = false;
    // The back end's time when it answered, from which the handler estimates the present time.
    int64_t now = 0;
    static void Describe(Fields<DailyLotteryData>& f) {
        f("nextRaffleId", &DailyLotteryData::nextRaffleId)("tickets", &DailyLotteryData::tickets);
        f("raffleHistory", &DailyLotteryData::raffleHistory);
        f("nextRaffleTimestamp", &DailyLotteryData::nextRaffleTimestamp);
        f("rewardIsReady", &DailyLotteryData::rewardIsReady)("now", &DailyLotteryData::now);
    }
    // Takes the last entry as the latest raffle. The pointer aims into raffleHistory and goes
    // stale when new data is stored.
    const DailyRaffleHistory* GetLastRaffle() const { return raffleHistory.empty() ? nullptr : &raffleHistory.back(); }
};
// The answer to a new ticket. It carries the whole daily state, so no second fetch is needed to
// see the ticket.
struct RegisterTicketResponse {
    int32_t code = 0;
    std::string error;
    DailyLotteryData data;
    static void Describe(Fields<RegisterTicketResponse>& f) {
        f("code", &RegisterTicketResponse::code)("error", &RegisterTicketResponse::error);
        f("data", &RegisterTicketResponse::data);
    }
};
// The answer to a claim: the payout and the raffle for the caller, the balance for the wallet, and
// fresh daily data for the cache.
struct DailyLotteryRewardResponse {
    int32_t code = 0;
    std::string error;
    DailyLotteryData data;
    int32_t totalReward = 0;
    std::vector<TicketResult> ticketResults;
    DailyRaffle raffle;
    Wallet wallet;
    static void Describe(Fields<DailyLotteryRewardResponse>& f) {
        f("code", &DailyLotteryRewardResponse::code)("error", &DailyLotteryRewardResponse::error);
        f("data", &DailyLotteryRewardResponse::data)("totalReward", &DailyLotteryRewardResponse::totalReward);
        f("ticketResults", &DailyLotteryRewardResponse::ticketResults)("raffle", &DailyLotteryRewardResponse::raffle);
        f("wallet", &DailyLotteryRewardResponse::wallet);
    }
};
/// Declared beside the daily records; no operation sends or reads it.
struct DailyLotterySummary {
    DailyLotteryData data;
    static void Describe(Fields<DailyLotterySummary>& f) { f("data", &DailyLotterySummary::data); }
};

// InvalidRequest means the back end answered with a code other than 200; UnknownError means the
// repeats were used up.
enum class LotteryResultType : int32_t { Success = 0, ConnectionError = 1, UnknownError = 2, InvalidRequest = 3 };
struct LotteryResult {
    // Failure is the default, so an empty result returned from a failed call cannot be read as a
    // success.
    LotteryResultType type = LotteryResultType::ConnectionError;
    int32_t rewardAmount = 0;
};
// What a claim gives its caller. ClaimReward fills it by position, so keep the field order in step
// with it.
struct DailyRaffleResult {
    std::vector<int32_t> ActualNumbers;
    std::vector<TicketResult> PlayerTickets;
    int32_t TotalReward = 0;
    int64_t UnixTimestamp = 0;
};
enum class DailyLotteryState : int32_t { AcceptingTickets = 0, WaitingForRaffleResults = 1, ReadyToClaimReward = 2 };
// An empty one stands for a refused bet as well as a failed call; the two are not told apart.
struct SlotMachineResult {
    bool success = false;
    float multiplier = 0;
    int32_t reward = 0;
};

/// The instant lotteries: the back end's states in its order, and enrolment.
class InstantLotteryHandler {
public:
    /// The back end's clock as the daily lottery estimates it; the device's without one.
    using Clock = std::function<int64_t()>;
    // The wallet may be null, and a win then leaves it out. An empty clock is replaced by the
    // device's time.
    InstantLotteryHandler(ICloudScriptManager& scripts, IWalletManager* wallet, const LotteryConfig& config, Clock now);

    /// Raised with each state that replaces a cached one.
    static Event<const InstantLotteryState&>& OnInstantLotteryChanged();

    // Resolves even when the call fails, with the list cached so far.
    IPromisePtr<std::vector<InstantLotteryState>> FetchLotteries();
    // Refers to the live cache, so its contents change with later fetches and enrolments; copy it
    // to keep a snapshot.
    const std::vector<InstantLotteryState>& GetLotteries() const { return buffer; }
    const InstantLotteryConfig* GetConfig(const std::string& id) const;
    bool IsOnCooldown(const std::string& id) const;
    TimeSpan GetLotteryCooldown(const std::string& id) const;
    int32_t GetLotteryAttemptsLeft(const std::string& id) const;
    // Fills progress as counter and target on every path, with the counter held at the target once
    // it is reached.
    bool IsLocked(const std::string& id, std::pair<int32_t, int32_t>& progress) const;
    // Repeats itself on unexpected codes before it gives up, so the promise may take several calls
    // to settle.
    IPromisePtr<LotteryResult> Enroll(const std::string& id);

private:
    const InstantLotteryState* Find(const std::string& id) const;
    void Replace(const InstantLotteryState& state);
    ICloudScriptManager& scripts;
    IWalletManager* wallet;
    const LotteryConfig& config;
    Clock now;
    std::vector<InstantLotteryState> buffer;
    // Repeats made so far by Enroll. The count belongs to the handler, not to one lottery.
    int32_t attempts = 0;
    // Callbacks hold a weak pointer to this. It expires with the handler, which tells them not to
    // use their captured this.
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

/// The daily number lottery: the player's tickets and the raffles the back end
/// holds. Between fetches the back end's clock is estimated from its last
/// answer and the real time since.
class DailyLotteryHandler {
public:
    /// Real seconds since process start.
    using RealTime = std::function<double()>;
    DailyLotteryHandler(ICloudScriptManager& scripts, IWalletManager* wallet, const LotteryConfig& config,
                        RealTime realTime = {});

    // Resolves at once, without a request, while the cached raffle is still ahead.
    IPromisePtr<> FetchLotteryData();
    IPromisePtr<> RegisterTicket(const std::vector<int32_t>& numbers);
    // The promise rejects when the back end refuses, so a caller needs a failure path here.
    IPromisePtr<DailyRaffleResult> ClaimReward();
    /// Reading it with no tickets after the raffle moves the raffle time a day on.
    DailyLotteryState State();
    int64_t Now() const;
    bool IsCurrentRaffleEnded() const;
    TimeSpan GetTimeTillNextRaffle() const;
    int32_t GetAvaialbleTicketAmountLeft() const;
    // Returns a copy; without data it logs an error and gives an empty list.
    std::vector<Ticket> GetCurrentTickets() const;
    const std::vector<DailyRaffleHistory>& GetHistory() const { return data.raffleHistory; }
    const DailyRaffleHistory* GetLastRaffle() const { return data.GetLastRaffle(); }
    const DailyLotteryConfig& GetConfig() const { return config.dailyLottery; }
    bool HasData() const { return hasData; }
    // Raised after a registered ticket and after a claim. FetchLotteryData does not raise it, so
    // its callers wait on the promise.
    Event<>& OnDataUdpated() { return dataUpdated; }

private:
    void Received(const DailyLotteryData& fresh);
    ICloudScriptManager& scripts;
    IWalletManager* wallet;
    const LotteryConfig& config;
    RealTime realTime;
    // The realTime reading taken when data was last stored; meaningful only together with
    // data.now.
    double secondsSinceLastServerTimeReceived = 0;
    DailyLotteryData data;
    // Stays true once the first answer is in, even if later calls fail.
    bool hasData = false;
    Event<> dataUpdated;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

/// The slot machine: the back end takes the bet and pays the draw.
class SlotMachineHandler {
public:
    // The parameters share the members' names: in each initialiser the outer name is the member
    // and the inner one the parameter.
    SlotMachineHandler(ICloudScriptManager& scripts, IWalletManager* wallet, const LotteryConfig& config)
        : scripts(scripts), wallet(wallet), config(config) {}
    // Refuses a bet that is not positive or exceeds the wallet's credits, and any bet when there
    // is no wallet.
    IPromisePtr<SlotMachineResult> Spin(int32_t betAmount);
    const SlotMachineConfig& GetConfig() const { return config.slotMachine; }

private:
    ICloudScriptManager& scripts;
    IWalletManager* wallet;
    const LotteryConfig& config;
};

/// The entry point of the lotteries: it starts the rewards client, loads the
/// settings from title data and the first states, then hands out the handlers.
class Lottery {
public:
    static constexpr const char* NOT_INITIALIZED_ERROR =
        "Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!";
    /// Every call returns the current start promise; a failed start is retried.
    static IPromisePtr<> Init();
    static const LotteryConfig& Config();
    static bool Initialized();
    /// The failure thrown by the handlers' getters before the start succeeded.
    static const std::logic_error& NotInitializedException();
    /// The handlers; throw NotInitializedException while not initialized.
    static InstantLotteryHandler& Instant();
    // The reference stays good until ResetState, which destroys the handler.
    static DailyLotteryHandler& Daily();
    static SlotMachineHandler& SlotMachine();
    /// Forgets the start and the handlers: a fresh program start, for tests.
    static void ResetState();

private:
    // Expects Init to have set a fresh start promise, which it settles.
    static void Load();
};

} // namespace bm
