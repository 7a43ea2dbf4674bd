/*
 * Runs the lotteries by calling the back end's cloud scripts and caching what they answer.
 * Lottery::Init brings up the rewards client, loads the settings and builds the three handlers
 * over one shared config. It then fetches the instant states and the daily data before it marks
 * itself started; the handler getters throw until then. Requests return promises, and callbacks
 * that use a handler's own members first test its life token, since the handler may be gone when
 * the answer arrives. The instant lotteries take their time from the daily handler, so that one is
 * built first.
 */
#include "rewards/Lottery.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "rewards/Quillory.h"
#include "rewards/QuilloryApp.h"

namespace bm {

InstantLotteryHandler::InstantLotteryHandler(ICloudScriptManager& s, IWalletManager* w, const LotteryConfig& c,
                                             Clock clock)
    : scripts(s), wallet(w), config(c), now(std::move(clock)) {
    // Calling an empty std::function throws, so the device's clock stands in for a missing one.
    if (!now) now = [] { return WallClock::UnixSeconds(); };
}

Event<const InstantLotteryState&>& InstantLotteryHandler::OnInstantLotteryChanged() {
    // One event serves every handler, so subscriptions outlast the handler that raises it.
    static Event<const InstantLotteryState&> changed;
    return changed;
}

IPromisePtr<std::vector<InstantLotteryState>> InstantLotteryHandler::FetchLotteries() {
    auto done = Promise<std::vector<InstantLotteryState>>::Create();
    auto call = scripts.ExecuteCloudScript<InstantLotteryData>("GetInstantLotteries");
    std::weak_ptr<int> alive = life;
    // A failed call resolves too, with the cached list. Load relies on this: it attaches only a
    // Done to this promise.
    call->Catch([this, done, alive](const Exception&) {
        done->Resolve(alive.expired() ? std::vector<InstantLotteryState>{} : buffer);
    });
    call->Done([this, done, alive](const std::pair<InstantLotteryData, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return done->Resolve(std::vector<InstantLotteryState>{});
        // Any other code keeps the previous list, and the caller gets that one.
        if (answer.second == CloudScriptResponseCode::OK) buffer = answer.first.instantLotteries;
        done->Resolve(buffer);
    });
    return done;
}

const InstantLotteryConfig* InstantLotteryHandler::GetConfig(const std::string& id) const {
    for (auto& c : config.instantLotteries)
        if (c.id == id) return &c;
    return nullptr;
}

// The pointer aims into buffer and goes stale when FetchLotteries assigns a new list, so use it at
// once and do not store it.
const InstantLotteryState* InstantLotteryHandler::Find(const std::string& id) const {
    for (auto& s : buffer)
        if (s.id == id) return &s;
    return nullptr;
}

TimeSpan InstantLotteryHandler::GetLotteryCooldown(const std::string& id) const {
    const InstantLotteryState* s = Find(id);
    // An unknown id has no cooldown, so IsOnCooldown answers false for it.
    if (!s) return 0;
    return s->GetCooldown(now());
}

TimeSpan InstantLotteryState::GetCooldown() const { return GetCooldown(Lottery::Daily().Now()); }

TimeSpan InstantLotteryState::GetCooldown(int64_t now) const {
    // Seconds go in and ticks come out: an unlock at 1000 seen at 940 gives 60 times
    // TicksPerSecond, and seen at 1010 it gives 0 instead of a negative span.
    int64_t remaining = unlockTimestamp - now;
    return remaining < 0 ? 0 : remaining * WallClock::TicksPerSecond;
}

bool InstantLotteryHandler::IsOnCooldown(const std::string& id) const { return GetLotteryCooldown(id) > 0; }

int32_t InstantLotteryHandler::GetLotteryAttemptsLeft(const std::string& id) const {
    const InstantLotteryState* s = Find(id);
    if (!s) return 0;
    const InstantLotteryConfig* c = GetConfig(id);
    if (!c) {
        Log::Error("InstantLotteryConfig with id '" + id + "' not found!");
        return 0;
    }
    // With 3 allowed and 1 made this gives 2. The difference is not clamped, so it is negative
    // when more attempts are reported than the settings allow.
    return c->maximumAttempts - s->attemptsMade;
}

bool InstantLotteryHandler::IsLocked(const std::string& id, std::pair<int32_t, int32_t>& progress) const {
    // Preset to full, one of one, for the return below that has no condition to measure.
    progress = {1, 1};
    const InstantLotteryState* s = Find(id);
    const InstantLotteryConfig* c = GetConfig(id);
    // A lottery that the back end reports and the settings lack is open.
    if (!s || !c || c->condition.targetAmount == 0 || c->condition.type.empty()) return false;
    int32_t target = c->condition.targetAmount;
    // With a target of 5, a counter of 7 gives {5, 5} and open, while a counter of 2 gives {2, 5}
    // and locked.
    if (s->conditionCounter >= target) {
        progress = {target, target};
        return false;
    }
    progress = {s->conditionCounter, target};
    return true;
}

void InstantLotteryHandler::Replace(const InstantLotteryState& state) {
    // Only a lottery that is already cached is replaced; a state with an unknown id is dropped and
    // raises nothing.
    for (auto& s : buffer)
        if (s.id == state.id) {
            s = state;
            OnInstantLotteryChanged().Raise(state);
            // Leaving right after the event matters: a listener may have changed buffer, and the
            // loop must not step on through it.
            return;
        }
}

// Failures come back as a result type, not as a rejection, so callers can do with a Done alone.
IPromisePtr<LotteryResult> InstantLotteryHandler::Enroll(const std::string& id) {
    auto done = Promise<LotteryResult>::Create();
    auto call = scripts.ExecuteCloudScript<EnrollInstantLotteryResponse>("EnrollInstantLottery", Node(id), true, false);
    std::weak_ptr<int> alive = life;
    call->Catch([done](const Exception&) { done->Resolve(LotteryResult{}); });
    call->Done([this, done, id, alive](const std::pair<EnrollInstantLotteryResponse, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return done->Resolve(LotteryResult{});
        const auto& r = answer.first;
        LotteryResult result;
        switch (answer.second) {
        case CloudScriptResponseCode::NoInternet:
        case CloudScriptResponseCode::NotLoggedIn:
            // The result keeps its default type, ConnectionError, and the call is not repeated.
            attempts = 0;
            break;
        case CloudScriptResponseCode::OK:
            attempts = 0;
            // OK above speaks for the transport only; the record's own code says whether the
            // enrolment was accepted.
            if (r.code == 200) {
                result.type = LotteryResultType::Success;
                if (r.reward > 0 && wallet) wallet->ForceRefresh(r.wallet.rubyCredits);
                result.rewardAmount = r.reward;
                // The affected lotteries go first, so the enrolled lottery's own state wins if the
                // list names it too.
                for (auto& affected : r.affectedLotteries) Replace(affected);
                Replace(r.state);
            } else {
                result.type = LotteryResultType::InvalidRequest;
            }
            if (!r.error.empty()) Log::Error("Enroll Instant Lottery with id '" + id + "': " + r.error);
            break;
        default:
            // Other codes are tried again. From a count of 0, the first failure makes it 1 and the
            // second makes it 2, each followed by another call; the third finds 2 and ends as
            // UnknownError, after three calls in all.
            if (attempts <= 1) {
                attempts++;
                // The nested call settles this call's promise, so this one returns without
                // resolving it.
                Enroll(id)->Done([done](const LotteryResult& again) { done->Resolve(again); });
                return;
            }
            result.type = LotteryResultType::UnknownError;
        }
        done->Resolve(result);
    });
    return done;
}

IPromisePtr<SlotMachineResult> SlotMachineHandler::Spin(int32_t bet) {
    // A bet that cannot be placed ends here as an unsuccessful result, with no request sent. A bet
    // equal to the whole balance passes.
    if (bet <= 0 || !wallet || bet > wallet->Credits().Value())
        return Promise<SlotMachineResult>::Resolved(SlotMachineResult{});
    Node args = Node::MakeMap();
    args.Set("bet", bet);
    auto done = Promise<SlotMachineResult>::Create();
    auto call = scripts.ExecuteCloudScript<SlotMachineResponse>("RollSlotMachine", args, true, false);
    // The callback takes the wallet pointer instead of this, so it needs nothing from the handler
    // once the call is out. The check above has ruled out null.
    IWalletManager* w = wallet;
    call->Catch([done](const Exception&) { done->Resolve(SlotMachineResult{}); });
    call->Done([done, w](const std::pair<SlotMachineResponse, CloudScriptResponseCode>& answer) {
        if (answer.second != CloudScriptResponseCode::OK || answer.first.code != 200)
            return done->Resolve(SlotMachineResult{});
        w->ForceRefresh(answer.first.wallet.rubyCredits);
        done->Resolve(SlotMachineResult{true, answer.first.multiplier, answer.first.reward});
    });
    return done;
}

// ---- daily number lottery ---------------------------------------------------------------

DailyLotteryHandler::DailyLotteryHandler(ICloudScriptManager& s, IWalletManager* w, const LotteryConfig& c,
                                         RealTime clock)
    : scripts(s), wallet(w), config(c), realTime(std::move(clock)) {
    if (!realTime) realTime = [] { return Time::RealTimeSinceStartup(); };
}

// The data and the reading of the real-time clock must be stored together: Now adds the time since
// that reading to data.now.
void DailyLotteryHandler::Received(const DailyLotteryData& fresh) {
    data = fresh;
    hasData = true;
    secondsSinceLastServerTimeReceived = realTime();
}

int64_t DailyLotteryHandler::Now() const {
    // If the answer said 1000 and came at real time 20.0, then at 32.7 this gives 1012: the 12.7
    // seconds passed are cut to 12.
    return data.now + static_cast<int64_t>(realTime() - secondsSinceLastServerTimeReceived);
}

// The raffle's own second already counts as ended.
bool DailyLotteryHandler::IsCurrentRaffleEnded() const { return data.nextRaffleTimestamp <= Now(); }

TimeSpan DailyLotteryHandler::GetTimeTillNextRaffle() const {
    // Without data there is no time left, which is what makes the first FetchLotteryData send a
    // request. With data the span can be negative once the raffle time has passed.
    if (!hasData) return 0;
    return (data.nextRaffleTimestamp - Now()) * WallClock::TicksPerSecond;
}

IPromisePtr<> DailyLotteryHandler::FetchLotteryData() {
    // The cached data holds until the next raffle.
    if (GetTimeTillNextRaffle() > 0) return Promise<>::Resolved();
    auto done = Promise<>::Create();
    std::weak_ptr<int> alive = life;
    auto call = scripts.ExecuteCloudScript<DailyLotteryData>("GetDailyLotteryData");
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done, alive](const std::pair<DailyLotteryData, CloudScriptResponseCode>& answer) {
        // Unlike FetchLotteries, this one rejects on failure, and Lottery::Init fails with it.
        if (answer.second != CloudScriptResponseCode::OK) return done->Reject(MakeException(ToString(answer.second)));
        // A handler that is gone stores nothing, but its caller's promise still resolves.
        if (!alive.expired()) Received(answer.first);
        done->Resolve();
    });
    return done;
}

// Tickets decide first: a ready reward comes before a full ticket list. With no tickets and an
// ended raffle, this read changes the cache: a raffle time of 1000 read at 1500 becomes 87400,
// after which FetchLotteryData finds time left and keeps the cached data.
DailyLotteryState DailyLotteryHandler::State() {
    const bool ended = IsCurrentRaffleEnded();
    if (!data.tickets.empty()) {
        if (ended && data.rewardIsReady) return DailyLotteryState::ReadyToClaimReward;
        // With a limit of 5, the fifth ticket turns the answer from accepting to waiting.
        if (static_cast<int64_t>(data.tickets.size()) >= config.dailyLottery.maximumTicketsPerRaffle)
            return DailyLotteryState::WaitingForRaffleResults;
        return DailyLotteryState::AcceptingTickets;
    }
    // No tickets for a raffle that has passed: count down to the next day's.
    if (ended) data.nextRaffleTimestamp += 86400;
    return DailyLotteryState::AcceptingTickets;
}

int32_t DailyLotteryHandler::GetAvaialbleTicketAmountLeft() const {
    return config.dailyLottery.maximumTicketsPerRaffle - static_cast<int32_t>(data.tickets.size());
}

std::vector<Ticket> DailyLotteryHandler::GetCurrentTickets() const {
    if (!hasData) {
        Log::Error("Do FetchLotterySummary first, no data available");
        return {};
    }
    return data.tickets;
}

namespace {
/// The failure of a daily answer: the back end's own error, else the transport's name.
Exception DailyFailure(CloudScriptResponseCode code, int32_t recordCode, const std::string& error) {
    // A good transport with a bad record leaves the reason in the record's text; in other cases
    // the transport code is the reason.
    if (code == CloudScriptResponseCode::OK && recordCode != 200) return MakeException(error);
    return MakeException(ToString(code));
}
} // namespace

IPromisePtr<> DailyLotteryHandler::RegisterTicket(const std::vector<int32_t>& numbers) {
    auto done = Promise<>::Create();
    std::weak_ptr<int> alive = life;
    // The ticket goes out with id 0. A refusal comes back as a record code other than 200 and
    // rejects the promise with the record's error.
    auto call = scripts.ExecuteCloudScript<RegisterTicketResponse>("RegisterDailyLottery",
                                                                   SaveFields(Ticket{0, numbers}), true, false);
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done, alive](const std::pair<RegisterTicketResponse, CloudScriptResponseCode>& answer) {
        if (answer.second != CloudScriptResponseCode::OK || answer.first.code != 200)
            return done->Reject(DailyFailure(answer.second, answer.first.code, answer.first.error));
        if (!alive.expired()) {
            // The cache is renewed before the event and the event comes before the promise, so
            // listeners and the caller both read the new tickets.
            Received(answer.first.data);
            dataUpdated.Raise();
        }
        done->Resolve();
    });
    return done;
}

IPromisePtr<DailyRaffleResult> DailyLotteryHandler::ClaimReward() {
    auto done = Promise<DailyRaffleResult>::Create();
    std::weak_ptr<int> alive = life;
    auto call = scripts.ExecuteCloudScript<DailyLotteryRewardResponse>("ClaimDailyLotteryReward", {}, true, false);
    call->Catch([done](const Exception& e) { done->Reject(e); });
    call->Done([this, done, alive](const std::pair<DailyLotteryRewardResponse, CloudScriptResponseCode>& answer) {
        const auto& r = answer.first;
        if (answer.second != CloudScriptResponseCode::OK || r.code != 200)
            return done->Reject(DailyFailure(answer.second, r.code, r.error));
        // The claim went through, but with the handler gone the caller gets an empty result and
        // neither wallet nor cache is touched.
        if (alive.expired()) return done->Resolve(DailyRaffleResult{});
        if (wallet) wallet->ForceRefresh(r.wallet.rubyCredits);
        // Filled by position, so this list must follow the field order of DailyRaffleResult.
        DailyRaffleResult result{r.raffle.numbers, r.ticketResults, r.totalReward, r.raffle.timestamp};
        Received(r.data);
        dataUpdated.Raise();
        done->Resolve(result);
    });
    return done;
}

// ---- entry point ----------------------------------------------------------------------------

namespace {
// Everything one start owns. Members are destroyed in reverse order, so the handlers go before the
// config they refer to, and the instant handler goes before the daily one whose clock it calls.
struct LotteryStart {
    std::unique_ptr<LotteryConfig> config = std::make_unique<LotteryConfig>();
    bool initialized = false;
    bool clientReady = false;
    // Also serves as the mark of the current start: callbacks compare their own promise with it to
    // learn whether they are out of date.
    PromisePtr<> initPromise;
    ICloudConfigManager* cloudConfig = nullptr;
    ICloudScriptManager* scripts = nullptr;
    IWalletManager* wallet = nullptr;
    std::unique_ptr<DailyLotteryHandler> daily;
    std::unique_ptr<InstantLotteryHandler> instant;
    std::unique_ptr<SlotMachineHandler> slotMachine;
};
LotteryStart& L() {
    // Allocated once and not deleted, so it is still there for callbacks that run while the
    // program's statics are being destroyed.
    static auto* s = new LotteryStart;
    return *s;
}
void RequireStarted() {
    if (!L().initialized) throw Lottery::NotInitializedException();
}
} // namespace

IPromisePtr<> Lottery::Init() {
    // A pending or resolved start is shared by all callers; only a rejected one gives way to a new
    // promise.
    bool retry = L().initPromise && L().initPromise->CurrentState() == PromiseState::Rejected;
    if (L().initPromise && !retry) return L().initPromise;
    L().initPromise = Promise<>::Create();
    // A retry after the client came up skips straight to the settings and the fetches.
    if (L().clientReady) {
        Load();
        return L().initPromise;
    }
    // The rewards client is not up yet: start it, and hand its failure on,
    // so that a start with the back end out of reach ends rather than waits.
    PromisePtr<> target = L().initPromise;
    Quillory::Init(
        [] {
            QuilloryApp& app = QuilloryApp::Main();
            L().cloudConfig = app.CloudConfig();
            L().scripts = app.Script();
            L().wallet = app.Wallet();
            L().config = std::make_unique<LotteryConfig>();
            // Set before Load, so that if Load fails the next Init does not start the client
            // again.
            L().clientReady = true;
            Load();
        },
        [target](const Exception& e) {
            // A late failure must not reject a promise that is already settled or belongs to a
            // replaced start.
            if (target == L().initPromise && target->CurrentState() == PromiseState::Pending)
                target->Reject(MakeException("the rewards client did not start: " + ExceptionMessage(e)));
        });
    return L().initPromise;
}

void Lottery::Load() {
    PromisePtr<> target = L().initPromise;
    if (!L().scripts) {
        target->Reject(MakeException("There is no server-function module"));
        return;
    }
    // Without a config module the defaults in LotteryConfig are used as they stand.
    auto loaded = L().cloudConfig ? L().cloudConfig->LoadConfig(*L().config) : Promise<>::Resolved();
    auto afterSettings = [target] {
        if (target != L().initPromise) return; // a newer start took over
        LotteryStart& s = L();
        s.daily = std::make_unique<DailyLotteryHandler>(*s.scripts, s.wallet, *s.config);
        DailyLotteryHandler* daily = s.daily.get();
        // The lambda keeps a plain pointer to the daily handler, so the two must be replaced
        // together, as they are here.
        s.instant =
            std::make_unique<InstantLotteryHandler>(*s.scripts, s.wallet, *s.config, [daily] { return daily->Now(); });
        s.slotMachine = std::make_unique<SlotMachineHandler>(*s.scripts, s.wallet, *s.config);
        s.instant->FetchLotteries()->Done([target, daily](const std::vector<InstantLotteryState>&) {
            // Checked before daily is dereferenced: after a reset the pointer would aim at a
            // destroyed handler.
            if (target != L().initPromise || L().daily.get() != daily) return;
            daily->FetchLotteryData()->Then(
                [target, daily] {
                    // A start that was replaced while this answer travelled
                    // must not mark the newer one started: its handlers are not there.
                    if (target != L().initPromise || L().daily.get() != daily) return;
                    // Must come before Resolve, because a caller's continuation may ask for a
                    // handler at once and the getters throw while this is false.
                    L().initialized = true;
                    target->Resolve();
                },
                [target](const Exception& e) { target->Reject(e); });
        });
    };
    loaded->Done(afterSettings);
    // Settings that fail to load do not stop the start; it goes on with what the config holds.
    loaded->Catch([afterSettings](const Exception&) { afterSettings(); });
}

const std::logic_error& Lottery::NotInitializedException() {
    static const std::logic_error made(NOT_INITIALIZED_ERROR);
    return made;
}

// Can be read before the start, when it holds the default values.
const LotteryConfig& Lottery::Config() { return *L().config; }
bool Lottery::Initialized() { return L().initialized; }

InstantLotteryHandler& Lottery::Instant() {
    RequireStarted();
    return *L().instant;
}
DailyLotteryHandler& Lottery::Daily() {
    RequireStarted();
    return *L().daily;
}
SlotMachineHandler& Lottery::SlotMachine() {
    RequireStarted();
    return *L().slotMachine;
}

void Lottery::ResetState() {
    // Rebuilding in place keeps the address that L returns. Answers still on their way find an
    // expired life token or another start promise and change nothing in the new state.
    L().~LotteryStart();
    new (&L()) LotteryStart;
}

} // namespace bm
