#pragma once
// The bot's finite-state machine: wander, chase a follower, flee from a
// stronger leader. The machine knows nothing of the arena; it works through
// the BotAgent operations, which the bot component implements on the match and
// the tests implement on plain data.
#include "arena/Difficulty.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace bm {

enum class StateID : int { NullStateID = 0, Patrol = 1, Chase = 2, Runaway = 3 };
enum class Transition : int {
    NullTransition = 0,
    SawFollowerEnemyWeak = 1,
    SawFollowerEnemyStrong = 2,
    SawFollowerStandalone = 3,
    LostFollower = 4
};
/// "Fewer", "Same" and "More" compare the leaders' level indices.
enum class Condition : int {
    NullCondition = 0,
    NoTarget = 1,
    PlayerFollowerNo = 2,
    TargetFollowerSelf = 3,
    TargetPlayerFollowerNo = 4,
    TargetPlayerFollowerFewer = 5,
    TargetPlayerFollowerSame = 6,
    TargetPlayerFollowerMore = 7,
    TargetFollowerStandalone = 8
};

/// What the classification reads of the bot and its target follower.
struct Situation {
    bool botExists = true;
    bool hasTarget = false;
    bool targetHasLeader = false;
    bool leaderIsSelf = false;
    bool hasAvatar = true;
    int ownCount = 0;
    int leaderCount = 0;
    int ownLevel = 0;
    int leaderLevel = 0;
};

/// First match wins, in the order of the conditions' meaning.
Condition GetCondition(const Situation& s);

/// The bot as the states see it.
class BotAgent {
public:
    virtual ~BotAgent() = default;
    /// The bot and its target, read through the target accessor (which first
    /// drops a target led by the bot itself or by a leader with no followers).
    virtual Situation Observe() = 0;
    virtual Difficulty GetDifficulty() const = 0;
    /// The target's leader, when it is a bot: its difficulty; else nothing.
    virtual std::optional<Difficulty> TargetLeaderBotDifficulty() = 0;
    virtual std::optional<Vec3> TargetPosition() = 0;
    virtual Vec3 Position() const = 0;
    virtual void GetPath(std::optional<Vec3> destination) = 0;
    virtual void GoTo(float threshold) = 0;
    virtual void SetTransition(Transition t) = 0;
    virtual void EnablePathCalculation() = 0;
    /// A random integer 0 to 99.
    virtual int RollPercent() = 0;
};

class FSMState {
public:
    explicit FSMState(StateID id) : stateID(id) {}
    virtual ~FSMState() = default;
    StateID ID() const { return stateID; }
    /// Ignored for the null transition, the null state, or a transition already mapped.
    void AddTransition(Transition trans, StateID id);
    void DeleteTransition(Transition trans);
    StateID GetOutputState(Transition trans) const;

    virtual void DoBeforeEntering() {}
    virtual void DoBeforeLeaving() {}
    virtual void Reason(BotAgent& bot) = 0;
    virtual void Act(BotAgent& bot) = 0;

protected:
    std::map<Transition, StateID> map;
    StateID stateID;
};

class FSMSystem {
public:
    FSMState* CurrentState() const { return currentState; }
    StateID CurrentStateID() const { return currentStateID; }
    /// The first state added becomes the current one; a second state with an
    /// ID already present is ignored.
    void AddState(std::unique_ptr<FSMState> s);
    void DeleteState(StateID id);
    void PerformTransition(Transition trans);

private:
    std::vector<std::unique_ptr<FSMState>> states;
    StateID currentStateID = StateID::NullStateID;
    FSMState* currentState = nullptr;
};

class PatrolState : public FSMState {
public:
    PatrolState() : FSMState(StateID::Patrol) {}
    void Reason(BotAgent& bot) override;
    void Act(BotAgent& bot) override;
};

class ChaseState : public FSMState {
public:
    ChaseState() : FSMState(StateID::Chase) {}
    void Reason(BotAgent& bot) override;
    void Act(BotAgent& bot) override;
};

class RunawayState : public FSMState {
public:
    RunawayState() : FSMState(StateID::Runaway) {}
    void Reason(BotAgent& bot) override;
    void Act(BotAgent& bot) override;
};

/// The Classic machine (wander, chase, flee) and the Stay machine (no flight).
std::unique_ptr<FSMSystem> FSMClassic();
std::unique_ptr<FSMSystem> FSMStay();
/// The machine of a mode: Stay's in Stay, the Classic one in every other mode,
/// also for a stored mode number that no mode has.
std::unique_ptr<FSMSystem> MachineFor(GameMode mode);

} // namespace bm
