// The bot's state machine and its decisions, on a bot made of plain data.
#include "arena/bots/BotRules.h"
#include "arena/bots/BotStates.h"

#include <deque>
#include <gtest/gtest.h>

using namespace bm;

namespace {

// Stands in for a real bot: the states read the situation, positions and rolls set here, and their
// calls back are only counted or recorded. SetTransition goes to the real machine, so a test
// drives actual state changes without a scene.
struct FakeBot : BotAgent {
    std::unique_ptr<FSMSystem> fsm;
    Situation now;
    Difficulty difficulty = Difficulty::Normal;
    std::optional<Difficulty> leaderBot; // the target's leader, when a bot
    Vec3 pos{0}, target{0};
    std::deque<int> rolls;
    int replans = 0, plans = 0, steps = 0;
    std::optional<Vec3> lastDestination;

    explicit FakeBot(GameMode mode) : fsm(MachineFor(mode)) {}
    Situation Observe() override { return now; }
    Difficulty GetDifficulty() const override { return difficulty; }
    std::optional<Difficulty> TargetLeaderBotDifficulty() override { return leaderBot; }
    std::optional<Vec3> TargetPosition() override { return now.hasTarget ? std::optional<Vec3>(target) : std::nullopt; }
    Vec3 Position() const override { return pos; }
    // Passing no destination also counts as a plan and clears the recorded one, so lastDestination
    // reflects the latest call only.
    void GetPath(std::optional<Vec3> d) override { plans++, lastDestination = d; }
    void GoTo(float) override { steps++; }
    void SetTransition(Transition t) override { fsm->PerformTransition(t); }
    void EnablePathCalculation() override { replans++; }
    int RollPercent() override {
        // Scripted rolls are used front first. Without one the roll is 99, too high to trigger the
        // give-up chances tested below, so tests that set no rolls stay predictable.
        int r = rolls.empty() ? 99 : rolls.front();
        if (!rolls.empty()) rolls.pop_front();
        return r;
    }
    // Acts first, then reasons. A state entered while reasoning therefore does its own Act only in
    // the next frame, which is why some tests need two frames to see its effect.
    void Frame() {
        fsm->CurrentState()->Act(*this);
        fsm->CurrentState()->Reason(*this);
    }
    StateID State() const { return fsm->CurrentStateID(); }
    // Fills the situation by position, so the order must match the fields of Situation. Own level
    // is 1 by default: leader level 0 is a weaker crowd, 1 an equal one and 2 or more a stronger
    // one.
    void Aim(bool led, int leaderLevel, int ownLevel = 1, int ownCount = 10, int leaderCount = 10) {
        now = {true, true, led, false, true, ownCount, leaderCount, ownLevel, leaderLevel};
    }
};

} // namespace

// Rows leave out trailing fields, which keep their defaults. The last three rows hold both
// follower counts at 5 and vary only the levels, so the comparison goes by level: 2 against 1 is
// fewer, 2 against 3 is more. An empty crowd on either side is decided before that.
TEST(BotConditions, FirstMatchWins) {
    struct Row {
        Situation s;
        Condition c;
    } rows[] = {
        {{false, true}, Condition::NoTarget},
        {{true, false}, Condition::NoTarget},
        {{true, true, false}, Condition::TargetFollowerStandalone},
        {{true, true, true, true}, Condition::TargetFollowerSelf},
        {{true, true, true, false, true, 0, 5}, Condition::PlayerFollowerNo},
        {{true, true, true, false, true, 5, 0}, Condition::TargetPlayerFollowerNo},
        {{true, true, true, false, true, 5, 5, 2, 2}, Condition::TargetPlayerFollowerSame},
        {{true, true, true, false, true, 5, 5, 2, 1}, Condition::TargetPlayerFollowerFewer},
        {{true, true, true, false, true, 5, 5, 2, 3}, Condition::TargetPlayerFollowerMore},
    };
    for (auto& r : rows) EXPECT_EQ(GetCondition(r.s), r.c) << static_cast<int>(r.c);
}

// The null transition and the null state are both refused when a pair is added, so looking up
// LostFollower afterwards still gives the null state. In the machine the first state added becomes
// current, and adding a second Patrol must not replace it.
TEST(BotMachine, StatesAndTransitionsIgnoreNullsAndDuplicates) {
    PatrolState p;
    p.AddTransition(Transition::NullTransition, StateID::Chase);
    p.AddTransition(Transition::LostFollower, StateID::NullStateID);
    p.AddTransition(Transition::SawFollowerEnemyWeak, StateID::Chase);
    p.AddTransition(Transition::SawFollowerEnemyWeak, StateID::Runaway); // the first pair wins
    EXPECT_EQ(p.GetOutputState(Transition::SawFollowerEnemyWeak), StateID::Chase);
    EXPECT_EQ(p.GetOutputState(Transition::LostFollower), StateID::NullStateID);
    FSMSystem m;
    m.AddState(std::make_unique<PatrolState>());
    auto* first = m.CurrentState();
    m.AddState(std::make_unique<PatrolState>());
    m.PerformTransition(Transition::LostFollower); // Patrol has no such transition
    EXPECT_EQ(m.CurrentState(), first);
    EXPECT_EQ(m.CurrentStateID(), StateID::Patrol);
}

TEST(BotMachine, ClassicChasesFreeFollowersAndWeakCrowdsAndFleesStrongOnes) {
    FakeBot bot(GameMode::Classic);
    EXPECT_EQ(bot.State(), StateID::Patrol);
    bot.Aim(false, 0);
    bot.Frame();
    EXPECT_EQ(bot.State(), StateID::Chase);
    bot.Aim(true, 2); // the target joins a bigger human crowd
    bot.Frame();
    EXPECT_EQ(bot.State(), StateID::Runaway);
    bot.Aim(true, 0); // that crowd shrinks below the bot: chase, without a re-plan
    int replans = bot.replans;
    bot.Frame();
    EXPECT_EQ(bot.State(), StateID::Chase);
    EXPECT_EQ(bot.replans, replans);
    bot.Aim(true, 1); // the target's crowd is now the bot's level
    bot.Frame();
    EXPECT_EQ(bot.State(), StateID::Patrol);
}

// Every row meets a leader of level 3 with an own level of 1, so the difficulties alone decide.
// Normal keeps chasing an Easy bot's crowd but runs from an equal bot or the human, while Hard
// runs even from an Easy one.
TEST(BotMachine, StrongerLeaderRuleSparesEasierBotsUnlessHard) {
    struct Row {
        Difficulty self;
        std::optional<Difficulty> leader;
        StateID expected;
    } rows[] = {
        {Difficulty::Normal, Difficulty::Easy, StateID::Chase},
        {Difficulty::Normal, Difficulty::Normal, StateID::Runaway},
        {Difficulty::Normal, std::nullopt, StateID::Runaway}, // the human
        {Difficulty::Hard, Difficulty::Easy, StateID::Runaway},
        {Difficulty::Easy, Difficulty::Hard, StateID::Runaway},
    };
    for (auto& r : rows) {
        FakeBot bot(GameMode::Classic);
        bot.difficulty = r.self;
        bot.leaderBot = r.leader;
        bot.Aim(false, 0);
        bot.Frame(); // chasing
        bot.Aim(true, 3);
        bot.Frame();
        EXPECT_EQ(bot.State(), r.expected) << static_cast<int>(r.self);
    }
}

// The roll must be below the chance to give up: Easy stops fleeing at 39 but not at 40, Normal at
// 9 but not at 10. Hard has no such chance, since even a roll of 0 keeps it running.
TEST(BotMachine, FleeingBotsGiveUpByDifficulty) {
    struct Row {
        Difficulty d;
        int roll;
        StateID expected;
    } rows[] = {{Difficulty::Easy, 39, StateID::Patrol},
                {Difficulty::Easy, 40, StateID::Runaway},
                {Difficulty::Normal, 9, StateID::Patrol},
                {Difficulty::Normal, 10, StateID::Runaway},
                {Difficulty::Hard, 0, StateID::Runaway}};
    for (auto& r : rows) {
        FakeBot bot(GameMode::Classic);
        bot.difficulty = r.d;
        bot.Aim(true, 3);
        bot.rolls = {r.roll};
        bot.Frame(); // patrol sees the stronger crowd and flees
        ASSERT_EQ(bot.State(), StateID::Runaway);
        // Set again because the patrol frame may have used up the first roll; the fleeing frame
        // must get the row's own number and not the default 99.
        bot.rolls = {r.roll};
        bot.Frame();
        EXPECT_EQ(bot.State(), r.expected) << static_cast<int>(r.d) << " rolled " << r.roll;
    }
}

TEST(BotMachine, FleeingRunsToTheMirroredPoint) {
    FakeBot bot(GameMode::Classic);
    // Hard never gives up on a roll, so the second frame is sure to stay in flight.
    bot.difficulty = Difficulty::Hard;
    bot.pos = {1, 0, 1};
    bot.target = {3, 0, 0};
    bot.Aim(true, 3);
    bot.Frame();
    bot.Frame();
    ASSERT_TRUE(bot.lastDestination);
    // The target is mirrored through the bot, twice its position minus the target: x is 2 - 3 = -1
    // and z is 2 - 0 = 2.
    EXPECT_EQ(*bot.lastDestination, Vec3(-1, 0, 2));
}

TEST(BotMachine, StayHasNoFlightAndEveryModeButStayPlaysClassic) {
    FakeBot stay(GameMode::Stay);
    stay.Aim(true, 3);
    stay.Frame();
    EXPECT_EQ(stay.State(), StateID::Chase);
    stay.Frame(); // a stronger crowd keeps it chasing, re-planning each frame
    EXPECT_EQ(stay.State(), StateID::Chase);
    // Modes without a machine of their own, even a bare cast number, must get the Classic
    // behaviour, seen here by the flight that Stay lacks.
    for (GameMode m : {GameMode::Classic, GameMode::Solo, GameMode::NULL_, static_cast<GameMode>(7)}) {
        FakeBot bot(m);
        bot.Aim(true, 3);
        bot.Frame();
        EXPECT_EQ(bot.State(), StateID::Runaway) << static_cast<int>(m);
    }
}

TEST(BotRules, TargetChoiceWeighsWeakCrowdsAndEndsOnStrangeHits) {
    EXPECT_EQ(WeakCrowdThreshold(10), 2);
    EXPECT_EQ(WeakCrowdThreshold(40), 5);
    EXPECT_EQ(WeakCrowdThreshold(100), 10);
    BotHit freeFar{true, false, false, false, 0, 0, 100};
    BotHit weakOne{true, false, true, false, 0, 1, 10};
    BotHit weakTwo{true, false, true, false, 0, 2, 400};
    BotHit same{true, false, true, false, 1, 30, 1};
    BotHit self{true, false, true, true, 1, 10, 0};
    EXPECT_EQ(ChooseTarget({freeFar, weakOne}, 1, 10), 0); // a crowd of 1 is too small for 10
    EXPECT_EQ(ChooseTarget({freeFar, weakTwo}, 1, 10), 1); // 400 / 8 < 100
    // Neither an equal-level crowd nor the bot's own followers qualify, however near they are, and
    // -1 means no target.
    EXPECT_EQ(ChooseTarget({same, self}, 1, 10), -1);
    EXPECT_EQ(ChooseTarget({freeFar}, 0, 0), 0); // free followers suit a bot without followers
    // A hit that is no follower ends the search instead of being skipped, so the free follower
    // behind it is not chosen. The order of the hits therefore matters.
    EXPECT_EQ(ChooseTarget({BotHit{}, freeFar}, 0, 0), -1);
    BotHit weakDetector{false, true, true, false, 0, 5, 1};
    EXPECT_EQ(ChooseTarget({weakDetector, freeFar}, 1, 10), -1);
    BotHit tieA = freeFar, tieB = freeFar;
    // On equal distance the earlier hit stays chosen.
    EXPECT_EQ(ChooseTarget({tieA, tieB}, 0, 0), 0);
}

TEST(BotRules, DifficultyTablesAndDraws) {
    EXPECT_FLOAT_EQ(SettingsFor(Difficulty::Hard).detectionRadiusModifier, 20);
    EXPECT_FLOAT_EQ(SettingsFor(Difficulty::Easy).detectionTimer, 2);
    EXPECT_FLOAT_EQ(SettingsFor(Difficulty::Null).detectionTimer, 0.15f);
    Random rng(9);
    for (int i = 0; i < 200; i++) {
        float e = DrawTurningRate(Difficulty::Easy, rng, 1), h = DrawTurningRate(Difficulty::Hard, rng, 1);
        EXPECT_TRUE(e == 3 || e == 4);
        EXPECT_TRUE(h >= 5 && h <= 8);
    }
    // A null difficulty has no range to draw from and gives back the rate passed in.
    EXPECT_FLOAT_EQ(DrawTurningRate(Difficulty::Null, rng, 2.5f), 2.5f);

    // A streak of two is used up even when the number of hard bots cannot move: it stays at 4
    // after wins and at 0 after losses, yet the streak is reset. Streaks of one change nothing.
    auto w = UpdateHardBots(2, 0, 4);
    EXPECT_EQ(w.hard, 4);
    EXPECT_TRUE(w.resetWinStreak);
    auto l = UpdateHardBots(0, 2, 0);
    EXPECT_EQ(l.hard, 0);
    EXPECT_TRUE(l.resetLoseStreak);
    auto none = UpdateHardBots(1, 1, 2);
    EXPECT_EQ(none.hard, 2);
    EXPECT_FALSE(none.resetWinStreak || none.resetLoseStreak);
    EXPECT_EQ(DrawBotDifficulty(1, 2, rng), Difficulty::Hard);
    // Hard is handed out while the first number is below the second, so 1 of 2 is Hard and 2 of 2
    // is not. The loop repeats because the result is then random.
    for (int i = 0; i < 50; i++) EXPECT_NE(DrawBotDifficulty(2, 2, rng), Difficulty::Hard);
}

TEST(BotRules, FirstAreasWanderAndFlight) {
    Random rng(1);
    std::vector<int> targets{4, 1, 2};
    // Runs to 3, one past the last position in the list, and still expects an authored pick. All
    // four give 2, so the pick does not follow the counter.
    for (size_t i = 0; i <= 3; i++) {
        auto pick = PickFirstArea(i, targets, 10, Difficulty::Easy, rng);
        EXPECT_TRUE(pick.authored);
        EXPECT_EQ(pick.index, 2);
    }
    for (int i = 0; i < 100; i++) {
        auto easy = PickFirstArea(4, targets, 10, Difficulty::Easy, rng);
        EXPECT_FALSE(easy.authored);
        EXPECT_GE(easy.index, 2);
        EXPECT_EQ(PickFirstArea(0, {}, 10, Difficulty::Hard, rng).index, 0); // empty: by difficulty
        // Area 12 does not exist among 10, so it is dropped and the difficulty decides, as with an
        // empty list.
        EXPECT_EQ(PickFirstArea(0, {12}, 10, Difficulty::Hard, rng).index, 0);
    }
    // These pairs pin the limit to one step: 79 fails where 80 passes, and in the Hard case 39
    // fails where 40 passes.
    EXPECT_FALSE(WanderTowardsHuman(79, 0, 5, 0, Difficulty::Normal));
    EXPECT_TRUE(WanderTowardsHuman(80, 0, 5, 0, Difficulty::Normal));
    EXPECT_TRUE(WanderTowardsHuman(40, 1, 3, 20, Difficulty::Hard)); // 40 + 20 x 2 + 20 / 2
    EXPECT_FALSE(WanderTowardsHuman(39, 1, 3, 20, Difficulty::Hard));
    EXPECT_FALSE(WanderTowardsHuman(30, 1, 2, 0, Difficulty::Hard));
    // The component of larger size moves to the other axis and keeps its sign: of 8 and -3 the 8
    // goes to z, of 2 and -5 the -5 goes to x. Without the flag the result is zero.
    EXPECT_EQ(FleeTargetAfterRay({8, 0, -3}, true), Vec3(0, 0, 8));
    EXPECT_EQ(FleeTargetAfterRay({2, 0, -5}, true), Vec3(-5, 0, 0));
    EXPECT_EQ(FleeTargetAfterRay({2, 0, -5}, false), Vec3(0));
    EXPECT_TRUE(UsesNavMesh(15, 0));
    EXPECT_TRUE(UsesNavMesh(16, 1));
    EXPECT_FALSE(UsesNavMesh(16, 0));
}

TEST(BotRules, TargetHoldAndStuckCheck) {
    float timer = 0;
    EXPECT_TRUE(HoldTarget(true, timer, 1.5f));
    // Still held although 1.5 + 1.5 passes 2 s, because the limit is compared with the time
    // gathered before this step. The next call finds 3 s and drops the target.
    EXPECT_TRUE(HoldTarget(true, timer, 1.5f));
    EXPECT_FALSE(HoldTarget(true, timer, 0.1f)); // 2 s reached: dropped
    EXPECT_FLOAT_EQ(timer, 0);
    timer = 1;
    EXPECT_FALSE(HoldTarget(false, timer, 0.1f));
    EXPECT_FLOAT_EQ(timer, 0);
    float stuck = 0;
    EXPECT_FALSE(StuckCheck(1, stuck, 0.2f));
    // The gathered 0.2 s and this 0.1 s are enough to report the bot stuck, and the timer
    // restarts. A first argument of 3 instead clears the time without a report.
    EXPECT_TRUE(StuckCheck(1, stuck, 0.1f));
    EXPECT_FLOAT_EQ(stuck, 0);
    stuck = 0.2f;
    EXPECT_FALSE(StuckCheck(3, stuck, 0.1f));
    EXPECT_FLOAT_EQ(stuck, 0);
}
