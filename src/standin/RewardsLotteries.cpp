/*
 * Runs three games of chance: instant draws with attempts and cooldowns, a number raffle on a
 * timer, and a weighted slot machine. The first two keep their state under a key each, and
 * InstantStates or DailyState brings it up to the call's time before a draw, ticket or claim is
 * decided. Nothing here runs between calls, so a cooldown ends or a raffle is held when the player
 * next calls. Changed state is written before winnings are credited, and the answer is built last
 * so that its wallet shows the payment.
 */
#include "standin/RewardsCommon.h"

#include <algorithm>
#include <set>

namespace bm {

namespace {

constexpr std::string_view InstantKey = "instant_lotteries";
constexpr std::string_view DailyKey = "daily_lottery";

Node Refuse(CallContext& c, int code, const std::string& error) { return RewardsAnswer(c, code, error); }

// An unlockTimestamp of 0 means that no cooldown is running; any other value is the Unix second at
// which the attempts come back.
Node NewState(const std::string& id) {
    Node s = Node::MakeMap();
    s.Set("attemptsMade", 0);
    s.Set("unlockTimestamp", int64_t{0});
    s.Set("id", id);
    s.Set("conditionCounter", 0);
    return s;
}

// A state for every configured lottery, in the settings' order; a cooldown
// that has run out gives the attempts back.
Node InstantStates(CallContext& c, const Node& configs) {
    // The list is rebuilt from the settings, so a lottery that is no longer configured drops out,
    // its counter included, as soon as a caller writes the result back.
    Node stored = ReadFunctionState(c, InstantKey);
    Node states = Node::MakeList();
    for (const Node& config : configs.Items()) {
        std::string id = TextOf(config, "id");
        // For a repeated id the first entry counts, which matches what FindById gives for the
        // settings.
        if (id.empty() || FindById(states, id)) continue;
        const Node* old = FindById(stored, id);
        Node state = old ? *old : NewState(id);
        int64_t unlock = IntOf(state, "unlockTimestamp");
        // The end second itself counts as over, which fits the check in EnrollInstantLottery that
        // refuses only while the timestamp is still ahead.
        if (unlock != 0 && unlock <= c.now) {
            state.Set("attemptsMade", 0);
            state.Set("unlockTimestamp", int64_t{0});
        }
        states.Push(state);
    }
    return states;
}

// One of the configured rewards by its chance (in percent); a miss gives a
// consolation prize when the lottery has one, among the first seven amounts
// of its range and never 0.
int64_t Draw(const Node& config) {
    const Node& rewards = config["possibleRewards"];
    // Each reward takes the next stretch of 0 to 99. With chances 20 and 30, rolls 0 to 19 give
    // the first, 20 to 49 the second, and 50 to 99 miss. Once the chances add up to 100, later
    // entries can't be reached.
    int64_t roll = RandomBetween(0, 99), seen = 0;
    for (const Node& r : rewards.Items()) {
        seen += std::max<int64_t>(0, IntOf(r, "chance"));
        if (roll < seen) return std::max<int64_t>(0, IntOf(r, "amount"));
    }
    const Node* consolation = config.Find("giveConsolatoryPrize");
    if (!consolation || consolation->GetKind() != Node::Kind::Bool || !consolation->AsBool()) return 0;
    // A range of 10 to 50 draws from 10 to 16, and 0 to 3 draws from 1 to 3. A missing maximum
    // reads as 0, falls below low and gives no prize.
    int64_t low = std::max<int64_t>(1, IntOf(config, "minConsolatoryPrize"));
    int64_t high = std::min(IntOf(config, "maxConsolatoryPrize"), low + 6);
    return high < low ? 0 : RandomBetween(low, high);
}

Node GetInstantLotteries(CallContext& c, const Node&) {
    Node states = InstantStates(c, TitleRecord(c, "LotteryConfig")["instantLotteries"]);
    // Stored even though this is a query, so that new lotteries and ended cooldowns are on record.
    WriteFunctionState(c, InstantKey, states);
    Node answer = Node::MakeMap();
    answer.Set("instantLotteries", states);
    return answer;
}

// The condition "enrollments" counts enrolments in the other lotteries; each
// enrolment therefore also changes those, and they come back as affected.
Node EnrollInstantLottery(CallContext& c, const Node& parameter) {
    std::string id = parameter.GetKind() == Node::Kind::String ? parameter.AsString() : TextOf(parameter, "id");
    // Held by value because config below points into it, and the parsed title data is gone after
    // this statement.
    Node configs = TitleRecord(c, "LotteryConfig")["instantLotteries"];
    const Node* config = FindById(configs, id);
    if (!config) return Refuse(c, 404, "No such lottery");
    Node states = InstantStates(c, configs);
    Node& state = *FindById(states, id);
    // The refusals from here on return without writing. Nothing is lost, since the next call works
    // out the same ended cooldowns from the stored timestamps.
    if (IntOf(state, "unlockTimestamp") > c.now) return Refuse(c, 400, "The lottery is cooling down");
    const Node& condition = (*config)["condition"];
    // A target of 0 or none means no lock. The counter is compared and not used up, so enrolling
    // leaves it as it was.
    if (IntOf(condition, "targetAmount") > 0 && IntOf(state, "conditionCounter") < IntOf(condition, "targetAmount"))
        return Refuse(c, 400, "The lottery is locked");

    int64_t reward = Draw(*config);
    state.Set("attemptsMade", IntOf(state, "attemptsMade") + 1);
    // The attempt that reaches the maximum starts the cooldown: with a maximum of 3, the third. At
    // time 1000 and 5 minutes the lottery unlocks at 1300. The wait is at least one second, so
    // that the timestamp lies ahead of the call.
    int64_t maximum = IntOf(*config, "maximumAttempts", 1);
    if (IntOf(state, "attemptsMade") >= maximum)
        state.Set("unlockTimestamp", c.now + std::max<int64_t>(1, IntOf(*config, "cooldownMinutes") * 60));
    Node enrolled = state;

    Node affected = Node::MakeList();
    for (Node& other : states.Items()) {
        std::string otherId = TextOf(other, "id");
        // An enrolment does not count towards the lottery's own condition.
        if (otherId == id) continue;
        const Node* otherConfig = FindById(configs, otherId);
        if (!otherConfig || TextOf((*otherConfig)["condition"], "type") != "enrollments") continue;
        other.Set("conditionCounter", IntOf(other, "conditionCounter") + 1);
        affected.Push(other);
    }
    WriteFunctionState(c, InstantKey, states);
    Credit(c, reward);

    Node answer = RewardsAnswer(c, 200, "");
    answer.Set("reward", reward);
    answer.Set("state", enrolled);
    answer.Set("affectedLotteries", affected);
    return answer;
}

// The daily lottery's settings, with defaults for missing members. The rewards are held by value
// because RulesOf builds this from a temporary record. The cooldown is at least 60 seconds, which
// the loop in DailyState relies on to move past the present.
struct DailyRules {
    int64_t perRaffle, pick, total, history, cooldownSeconds;
    Node rewards;
    explicit DailyRules(const Node& config)
        : perRaffle(IntOf(config, "maximumTicketsPerRaffle", 5)), pick(IntOf(config, "numbersToPickAmount", 4)),
          total(IntOf(config, "totalNumbersAmount", 55)), history(IntOf(config, "historySize", 30)),
          cooldownSeconds(std::max<int64_t>(60, IntOf(config, "cooldownHours", 24) * 3600)),
          rewards(config["rewardsPerGuessedNumber"]) {}
    int64_t RewardFor(int64_t guessed) const {
        // The fallback of -1 keeps an entry without numbersGuessed from matching a ticket that
        // guessed 0.
        for (const Node& r : rewards.Items())
            if (IntOf(r, "numbersGuessed", -1) == guessed) return std::max<int64_t>(0, IntOf(r, "reward"));
        return 0;
    }
};

Node DrawNumbers(const DailyRules& rules) {
    // The set drops repeats and puts the numbers in ascending order. Taking the smaller of pick
    // and total lets the loop end: 60 picks out of 55 numbers stop at 55.
    std::set<int64_t> picked;
    while (static_cast<int64_t>(picked.size()) < std::min(rules.pick, rules.total))
        picked.insert(RandomBetween(1, rules.total));
    Node numbers = Node::MakeList();
    for (int64_t n : picked) numbers.Push(n);
    return numbers;
}

// The stored daily state with every raffle held whose time has come. Raffle
// results wait in `unclaimed` (kept beside the record) until they are paid.
Node DailyState(CallContext& c, const DailyRules& rules) {
    Node state = ReadFunctionState(c, DailyKey);
    if (!state.IsMap()) {
        state = Node::MakeMap();
        state.Set("nextRaffleId", 1);
        state.Set("tickets", Node::MakeList());
        state.Set("raffleHistory", Node::MakeList());
        // The first raffle lies a full cooldown ahead, so a new player has time to register
        // tickets.
        state.Set("nextRaffleTimestamp", c.now + rules.cooldownSeconds);
        state.Set("rewardIsReady", false);
        state.Set("now", c.now);
        state.Set("nextTicketId", 1);
        state.Set("unclaimed", Node::MakeList());
    }
    while (IntOf(state, "nextRaffleTimestamp") <= c.now) {
        int64_t at = IntOf(state, "nextRaffleTimestamp");
        const Node& tickets = state["tickets"];
        // Without tickets the time moves on, but no raffle is recorded and no id is used.
        if (tickets.Size() > 0) {
            Node raffle = Node::MakeMap();
            raffle.Set("id", IntOf(state, "nextRaffleId"));
            raffle.Set("numbers", DrawNumbers(rules));
            raffle.Set("timestamp", at);
            Node results = Node::MakeList();
            for (const Node& ticket : tickets.Items()) {
                // Both lists hold distinct numbers, so each hit counts once: 3, 8, 20, 41 against
                // 3, 9, 20, 50 gives 2.
                int64_t guessed = 0;
                for (const Node& n : ticket["numbers"].Items())
                    for (const Node& m : raffle["numbers"].Items()) guessed += n == m ? 1 : 0;
                Node result = Node::MakeMap();
                result.Set("ticket", ticket);
                result.Set("numbersGuessed", guessed);
                // The reward is fixed when the raffle is held; a later change to the settings does
                // not alter what is waiting.
                result.Set("reward", rules.RewardFor(guessed));
                results.Push(result);
            }
            Node entry = Node::MakeMap();
            entry.Set("id", IntOf(raffle, "id"));
            entry.Set("ticketResults", results);
            entry.Set("raffle", raffle);
            Node history = state["raffleHistory"];
            history.Push(entry);
            // Drops the oldest entries first and keeps at least one. Unpaid results are safe from
            // this trimming because they also sit in unclaimed.
            while (static_cast<int64_t>(history.Size()) > std::max<int64_t>(1, rules.history))
                history.Items().erase(history.Items().begin());
            state.Set("raffleHistory", history);
            Node unclaimed = state["unclaimed"];
            unclaimed.Push(entry);
            state.Set("unclaimed", unclaimed);
            state.Set("tickets", Node::MakeList());
            state.Set("nextRaffleId", IntOf(state, "nextRaffleId") + 1);
        }
        // A long absence holds one raffle, not one per missed period.
        int64_t next = at + rules.cooldownSeconds;
        // With a cooldown of 86400, a raffle due at 1000 and seen at 5000 sets the next to 87400.
        // Seen at 200000, that would be past already, so it becomes 286400. Either way next is
        // ahead of now and the loop ends.
        if (next <= c.now) next = c.now + rules.cooldownSeconds;
        state.Set("nextRaffleTimestamp", next);
    }
    // Ready means that a raffle is waiting to be claimed, even if its tickets won 0.
    state.Set("rewardIsReady", state["unclaimed"].Size() > 0);
    state.Set("now", c.now);
    return state;
}

// For answers only. Writing this reduced form back would lose the unpaid raffles and the ticket
// counter.
Node Public(const Node& state) {
    Node data = state;
    data.Remove("nextTicketId");
    data.Remove("unclaimed");
    return data;
}

DailyRules RulesOf(CallContext& c) { return DailyRules(TitleRecord(c, "LotteryConfig")["dailyLottery"]); }

Node GetDailyLotteryData(CallContext& c, const Node&) {
    DailyRules rules = RulesOf(c);
    Node state = DailyState(c, rules);
    // A raffle held just now drew random numbers; without this write the next call would draw
    // others.
    WriteFunctionState(c, DailyKey, state);
    return Public(state);
}

Node RegisterDailyLottery(CallContext& c, const Node& parameter) {
    DailyRules rules = RulesOf(c);
    Node state = DailyState(c, rules);
    Node numbers = ParameterObject(parameter)["numbers"];
    std::set<int64_t> distinct;
    for (const Node& n : numbers.Items()) {
        // Stopping at the first bad number leaves the set or the count short of a valid ticket.
        // Both sizes are tested below: with 4 to pick, 5, 5, 9, 12 fails on the set, and 1, 2, 3,
        // 4, 4 on the list.
        if (n.GetKind() != Node::Kind::Int || n.AsInt() < 1 || n.AsInt() > rules.total) break;
        distinct.insert(n.AsInt());
    }
    Node answer;
    if (!numbers.IsList() || static_cast<int64_t>(numbers.Size()) != rules.pick ||
        static_cast<int64_t>(distinct.size()) != rules.pick) {
        answer = Refuse(c, 400,
                        "A ticket needs " + std::to_string(rules.pick) + " different numbers from 1 to " +
                            std::to_string(rules.total));
    } else if (static_cast<int64_t>(state["tickets"].Size()) >= rules.perRaffle) {
        // The limit covers the coming raffle; DailyState empties the ticket list when one is held.
        answer = Refuse(c, 400, "No tickets left for this raffle");
    } else {
        Node ticket = Node::MakeMap();
        ticket.Set("id", IntOf(state, "nextTicketId", 1));
        Node sorted = Node::MakeList();
        for (int64_t n : distinct) sorted.Push(n);
        ticket.Set("numbers", sorted);
        Node tickets = state["tickets"];
        tickets.Push(ticket);
        state.Set("tickets", tickets);
        state.Set("nextTicketId", IntOf(state, "nextTicketId", 1) + 1);
        answer = RewardsAnswer(c, 200, "");
    }
    // Written after a refusal too, since DailyState may have held a raffle in this call.
    WriteFunctionState(c, DailyKey, state);
    answer.Remove("wallet");
    answer.Set("data", Public(state));
    return answer;
}

Node ClaimDailyLotteryReward(CallContext& c, const Node&) {
    DailyRules rules = RulesOf(c);
    Node state = DailyState(c, rules);
    Node unclaimed = state["unclaimed"];
    if (unclaimed.Size() == 0) {
        WriteFunctionState(c, DailyKey, state);
        Node answer = Refuse(c, 400, "No raffle reward is waiting");
        answer.Set("data", Public(state));
        return answer;
    }
    // Pays every waiting raffle at once, while the answer details the latest. If two wait, worth
    // 10 and 25, totalReward is 35 and ticketResults are those of the second.
    int64_t total = 0;
    for (const Node& entry : unclaimed.Items())
        for (const Node& result : entry["ticketResults"].Items()) total += IntOf(result, "reward");
    const Node& last = unclaimed.Items().back();
    Node results = last["ticketResults"], raffle = last["raffle"];
    // Emptied and stored before the payment, so that a second claim finds nothing waiting.
    state.Set("unclaimed", Node::MakeList());
    state.Set("rewardIsReady", false);
    WriteFunctionState(c, DailyKey, state);
    Credit(c, total);

    Node answer = RewardsAnswer(c, 200, "");
    answer.Set("data", Public(state));
    answer.Set("totalReward", total);
    answer.Set("ticketResults", results);
    answer.Set("raffle", raffle);
    answer.Set("wallet", WalletOf(c));
    return answer;
}

// The bet is taken first and the win (bet times the drawn multiplier, rounded
// down) paid after, in the same transaction.
Node RollSlotMachine(CallContext& c, const Node& parameter) {
    Node bet = ParameterObject(parameter)["bet"];
    int64_t balance = ReadCredits(c);
    if (bet.GetKind() != Node::Kind::Int || bet.AsInt() <= 0)
        return Refuse(c, 400, "The bet must be a whole number above 0");
    if (bet.AsInt() > balance) return Refuse(c, 400, "Not enough Glimmets");
    Node slots = TitleRecord(c, "LotteryConfig")["slotMachine"]["slots"];
    // The chances are weights here, not percentages: with 3 and 1 the roll runs from 0 to 3, and 0
    // to 2 take the first slot. If no weight is above 0, the multiplier stays 0 and the bet is
    // lost.
    int64_t all = 0;
    for (const Node& s : slots.Items()) all += std::max<int64_t>(0, IntOf(s, "chance"));
    double multiplier = 0;
    if (all > 0) {
        int64_t roll = RandomBetween(0, all - 1), seen = 0;
        for (const Node& s : slots.Items()) {
            seen += std::max<int64_t>(0, IntOf(s, "chance"));
            if (roll < seen) {
                const Node& m = s["multiplier"];
                multiplier = m.GetKind() == Node::Kind::Float ? m.AsFloat()
                             : m.GetKind() == Node::Kind::Int ? static_cast<double>(m.AsInt())
                                                              : 0.0;
                break;
            }
        }
    }
    // The cast rounds down: a bet of 7 at 1.5 gives 10. The clamp keeps a negative or huge
    // multiplier out of the product.
    int64_t reward = static_cast<int64_t>(static_cast<double>(bet.AsInt()) * std::clamp(multiplier, 0.0, 1000.0));
    WriteCredits(c, balance - bet.AsInt());
    // The balance is read again after the bet was taken, and the payment is cut to the room left
    // below INT32_MAX. With room for 5, a win of 10 adds 5.
    Credit(c, std::min<int64_t>(reward, INT32_MAX - ReadCredits(c)));

    Node answer = RewardsAnswer(c, 200, "");
    answer.Set("reward", reward);
    answer.Set("multiplier", multiplier);
    answer.Set("wallet", WalletOf(c));
    return answer;
}

} // namespace

void AddLotteryFunctions(FunctionTable& t) {
    t["GetInstantLotteries"] = &GetInstantLotteries;
    t["EnrollInstantLottery"] = &EnrollInstantLottery;
    t["GetDailyLotteryData"] = &GetDailyLotteryData;
    t["RegisterDailyLottery"] = &RegisterDailyLottery;
    t["ClaimDailyLotteryReward"] = &ClaimDailyLotteryReward;
    t["RollSlotMachine"] = &RollSlotMachine;
}

} // namespace bm
