/*
 * Turns what a bot sees into one Condition, from which the current state moves the bot (Act) and
 * decides whether to change state (Reason). A state never switches the machine itself: it fires a
 * Transition at the bot, whose SetTransition passes it to FSMSystem::PerformTransition. That looks
 * the transition up in the current state's map and ignores it when it is not mapped. So the two
 * builder functions near the end shape a mode's behaviour as much as the Reason methods do.
 */
#include "arena/bots/BotStates.h"

#include <algorithm>

namespace bm {

// Each test relies on those above it, so levels are compared only when both crowds have followers.
// With ownCount 5, ownLevel 2, leaderCount 3 and leaderLevel 4 the result is
// TargetPlayerFollowerMore, although the leader has fewer followers. With leaderCount 0 it is
// TargetPlayerFollowerNo whatever the levels.
Condition GetCondition(const Situation& s) {
    if (!s.botExists || !s.hasTarget) return Condition::NoTarget;
    if (!s.targetHasLeader) return Condition::TargetFollowerStandalone;
    if (s.leaderIsSelf) return Condition::TargetFollowerSelf;
    // A bot without followers stops here, before its rival is weighed. Patrol and Chase take no
    // action on this condition; Runaway treats it as a lost follower.
    if (!s.hasAvatar || s.ownCount <= 0) return Condition::PlayerFollowerNo;
    if (s.leaderCount <= 0) return Condition::TargetPlayerFollowerNo;
    if (s.leaderLevel == s.ownLevel) return Condition::TargetPlayerFollowerSame;
    return s.leaderLevel < s.ownLevel ? Condition::TargetPlayerFollowerFewer : Condition::TargetPlayerFollowerMore;
}

void FSMState::AddTransition(Transition trans, StateID id) {
    if (trans == Transition::NullTransition || id == StateID::NullStateID) return;
    map.emplace(trans, id); // the first pair added wins
}

void FSMState::DeleteTransition(Transition trans) {
    if (trans != Transition::NullTransition) map.erase(trans);
}

StateID FSMState::GetOutputState(Transition trans) const {
    auto it = map.find(trans);
    return it == map.end() ? StateID::NullStateID : it->second;
}

void FSMSystem::AddState(std::unique_ptr<FSMState> s) {
    if (!s) return;
    if (states.empty()) {
        // This raw pointer stays valid when the vector grows, because only the owning unique_ptr
        // moves and not the state. DoBeforeEntering is not called for this first state.
        currentState = s.get();
        currentStateID = s->ID();
        states.push_back(std::move(s));
        return;
    }
    for (auto& existing : states)
        if (existing->ID() == s->ID()) return;
    states.push_back(std::move(s));
}

void FSMSystem::DeleteState(StateID id) {
    if (id == StateID::NullStateID) return;
    auto it = std::find_if(states.begin(), states.end(), [&](auto& s) { return s->ID() == id; });
    // The current state cannot be deleted, since currentState would be left dangling.
    if (it == states.end() || it->get() == currentState) return;
    states.erase(it);
}

void FSMSystem::PerformTransition(Transition trans) {
    if (trans == Transition::NullTransition || !currentState) return;
    StateID id = currentState->GetOutputState(trans);
    if (id == StateID::NullStateID) return;
    currentStateID = id;
    for (auto& s : states)
        if (s->ID() == id) {
            // The leaving hook runs while currentState is still the old state, the entering hook
            // once it is the new one. A transition mapped back to the same state runs both hooks
            // too.
            currentState->DoBeforeLeaving();
            currentState = s.get();
            currentState->DoBeforeEntering();
            return;
        }
}

namespace {

// With replan set, the bot may drop the path it is on and plan afresh for its new purpose. This
// happens even when the current state does not map the transition.
void Fire(BotAgent& bot, Transition t, bool replan) {
    bot.SetTransition(t);
    if (replan) bot.EnablePathCalculation();
}

// A Hard bot always flees a stronger crowd; any other bot stands up to a
// stronger crowd led by an easier bot.
void StrongerLeader(BotAgent& bot) {
    // A larger Difficulty number counts as the easier bot. A leader that is no bot yields no
    // difficulty, so the bot flees from it. The early return fires nothing and leaves the current
    // state as it was.
    if (bot.GetDifficulty() != Difficulty::Hard) {
        auto other = bot.TargetLeaderBotDifficulty();
        if (other && static_cast<int>(*other) > static_cast<int>(bot.GetDifficulty())) return;
    }
    Fire(bot, Transition::SawFollowerEnemyStrong, true);
}

} // namespace

void PatrolState::Act(BotAgent& bot) {
    // A new wander goal is asked for only without a target, but GoTo runs either way, so a path
    // already planned is still walked.
    if (!bot.TargetPosition()) bot.GetPath(std::nullopt);
    bot.GoTo(1);
}

void PatrolState::Reason(BotAgent& bot) {
    switch (GetCondition(bot.Observe())) {
    case Condition::TargetPlayerFollowerNo:
        bot.EnablePathCalculation();
        break;
    case Condition::TargetPlayerFollowerFewer:
        Fire(bot, Transition::SawFollowerEnemyWeak, true);
        break;
    case Condition::TargetPlayerFollowerMore:
        StrongerLeader(bot);
        break;
    case Condition::TargetFollowerStandalone:
        Fire(bot, Transition::SawFollowerStandalone, true);
        break;
    default:
        break;
    }
}

void ChaseState::Act(BotAgent& bot) {
    auto target = bot.TargetPosition();
    if (!target) return;
    // Called on every Act; the bot's own gate in GetPath decides whether a new plan is really
    // made.
    bot.GetPath(*target);
    bot.GoTo(1);
}

void ChaseState::Reason(BotAgent& bot) {
    switch (GetCondition(bot.Observe())) {
    case Condition::NoTarget:
    case Condition::TargetFollowerSelf:
    case Condition::TargetPlayerFollowerNo:
    case Condition::TargetPlayerFollowerSame:
        Fire(bot, Transition::LostFollower, true);
        break;
    case Condition::TargetPlayerFollowerMore:
        StrongerLeader(bot);
        break;
    // A weaker crowd or a follower without a leader lands here, and the chase simply goes on.
    default:
        break;
    }
}

void RunawayState::Act(BotAgent& bot) {
    Condition c = GetCondition(bot.Observe());
    if (c != Condition::NoTarget && c != Condition::TargetFollowerStandalone) {
        if (auto target = bot.TargetPosition()) {
            Vec3 p = bot.Position();
            // Mirrors the target through the bot to get a point on the far side. From p (10, 0, 0)
            // and target (13, 0, 4) the result is (7, 0, -4).
            bot.GetPath(p - (*target - p));
        }
    }
    bot.GoTo(1);
}

void RunawayState::Reason(BotAgent& bot) {
    switch (GetCondition(bot.Observe())) {
    case Condition::NoTarget:
    case Condition::PlayerFollowerNo:
    case Condition::TargetFollowerSelf:
    case Condition::TargetPlayerFollowerNo:
    case Condition::TargetPlayerFollowerSame:
        Fire(bot, Transition::LostFollower, true);
        break;
    case Condition::TargetPlayerFollowerFewer:
        // No replanning here, so this change of state does not cut a planned path short.
        Fire(bot, Transition::SawFollowerEnemyWeak, false);
        break;
    case Condition::TargetPlayerFollowerMore: {
        // Drawn anew on each Reason, so a long flight gives many chances to break off. Rolls 0 to
        // 39 end it for Easy and 0 to 9 for Normal; Hard does not give up this way.
        int roll = bot.RollPercent();
        Difficulty d = bot.GetDifficulty();
        if ((d == Difficulty::Easy && roll < 40) || (d == Difficulty::Normal && roll < 10))
            Fire(bot, Transition::LostFollower, true);
        break;
    }
    case Condition::TargetFollowerStandalone:
        Fire(bot, Transition::SawFollowerStandalone, true);
        break;
    default:
        break;
    }
}

std::unique_ptr<FSMSystem> FSMClassic() {
    auto patrol = std::make_unique<PatrolState>();
    patrol->AddTransition(Transition::SawFollowerEnemyWeak, StateID::Chase);
    patrol->AddTransition(Transition::SawFollowerEnemyStrong, StateID::Runaway);
    patrol->AddTransition(Transition::SawFollowerStandalone, StateID::Chase);
    auto chase = std::make_unique<ChaseState>();
    chase->AddTransition(Transition::SawFollowerEnemyStrong, StateID::Runaway);
    chase->AddTransition(Transition::LostFollower, StateID::Patrol);
    auto runaway = std::make_unique<RunawayState>();
    runaway->AddTransition(Transition::SawFollowerEnemyWeak, StateID::Chase);
    runaway->AddTransition(Transition::SawFollowerStandalone, StateID::Chase);
    runaway->AddTransition(Transition::LostFollower, StateID::Patrol);
    auto fsm = std::make_unique<FSMSystem>();
    // Patrol must be added first, as the first state added is the one the machine starts in.
    fsm->AddState(std::move(patrol));
    fsm->AddState(std::move(chase));
    fsm->AddState(std::move(runaway));
    return fsm;
}

std::unique_ptr<FSMSystem> FSMStay() {
    auto patrol = std::make_unique<PatrolState>();
    patrol->AddTransition(Transition::SawFollowerEnemyWeak, StateID::Chase);
    // There is no Runaway state in this machine, so a stronger leader also leads to Chase, from
    // Patrol and from Chase itself.
    patrol->AddTransition(Transition::SawFollowerEnemyStrong, StateID::Chase);
    patrol->AddTransition(Transition::SawFollowerStandalone, StateID::Chase);
    auto chase = std::make_unique<ChaseState>();
    chase->AddTransition(Transition::SawFollowerEnemyStrong, StateID::Chase);
    chase->AddTransition(Transition::LostFollower, StateID::Patrol);
    auto fsm = std::make_unique<FSMSystem>();
    fsm->AddState(std::move(patrol));
    fsm->AddState(std::move(chase));
    return fsm;
}

std::unique_ptr<FSMSystem> MachineFor(GameMode mode) { return mode == GameMode::Stay ? FSMStay() : FSMClassic(); }

} // namespace bm
