// The daily challenge: its rules of time and lists, the start step, the
// reports of each rotation day, the gift that holds the day, and the switch
// that keeps it all asleep by default.
#include "../foundation/FoundationFixture.h"
#include "arena/missions/MissionSet.h"
#include "foundation/store/MetaStore.h"
#include "foundation/store/RemoteVars.h"
#include "match/MatchEvents.h"
#include "meta/daily/DailyRules.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/missions/MissionManager.h"

using namespace bm;
using O = Mission::Objective;
using H = HolidayEventController;

TEST(DailyRules, TimeLeftReadsAsClockOrDays) {
    constexpr int64_t s = WallClock::TicksPerSecond;
    // The left field holds ticks, so the rows multiply seconds by s. A negative span reads as zero
    // instead of a minus sign, one full day switches to the day form, and one tick short of a day
    // still reads 23:59:59 because the part second is cut off, not rounded up.
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {{(3 * 3600 + 5 * 60 + 9) * s, "03:05:09"},
                 {-5 * s, "00:00:00"},
                 {86400 * s, "1 Day(s)"},
                 {86399 * s + s - 1, "23:59:59"},
                 {3 * 86400 * s, "3 Day(s)"}};
    // The clock stands at 1000 seconds here, not at zero, so the text has to come from the
    // difference between the two times.
    for (const Case& c : cases) EXPECT_EQ(daily::TimeLeft(1000 * s, 1000 * s + c.left), c.text) << c.text;
}

TEST(DailyRules, NextResetIsTenTodayBeforeTenElseTomorrow) {
    auto at = [](int day, int h, int m) { return CivilTime{2027, 1, day, h, m, 0}.ToTicks(); };
    EXPECT_EQ(daily::NextReset(at(5, 9, 59), 10, 0, 0), at(5, 10, 0));
    // Ten o'clock sharp already belongs to the next period. Were the limit inclusive, a reset made
    // at exactly 10:00 would get the same moment back and be due again at once.
    EXPECT_EQ(daily::NextReset(at(5, 10, 0), 10, 0, 0), at(6, 10, 0));
    EXPECT_EQ(daily::NextReset(at(5, 23, 30), 10, 0, 0), at(6, 10, 0));
}

TEST(DailyRules, RotationAndDayLists) {
    EXPECT_EQ(daily::RotationIndex(0), 0);
    // The rotation has fourteen entries, so day 15 is 15 % 14 = 1.
    EXPECT_EQ(daily::RotationIndex(15), 1);
    EXPECT_EQ(daily::RotationIndex(-3), 0); // a damaged counter never indexes outside the rotation
    std::string list;
    EXPECT_TRUE(daily::AddToList(list, "Level2"));
    // The result tells whether the name was new. A repeat leaves the text as it was, which is what
    // lets a caller count a map once.
    EXPECT_FALSE(daily::AddToList(list, "Level2"));
    EXPECT_TRUE(daily::AddToList(list, "Level3"));
    EXPECT_EQ(list, "Level2,Level3");
}

namespace {

// Stored progress, the loaded missions and the clock make up the state of a test. Helpers write
// the preferences first and start the controller last, because it picks up its day and its next
// reset when it starts.
class DailyChallenge : public test::FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
        MetaStore::Use({});
        LoadMissions();
    }
    /// The rotation's fourteen missions, then `more`.
    static void LoadMissions(std::vector<Mission> more = {}) {
        // The mission set is static and outlives a test, so the old one is dropped before the new
        // one is loaded.
        MissionSet::Reset();
        MissionSet asset;
        const auto& rotation = daily::Rotation;
        // Targets pair with the rotation by index, so both need the same order and length. Index
        // 3, for example, is the follower day with its target of 500.
        const float targets[] = {3, 3, 3, 500, 10, 5, 5, 6, 1, 3, 5, 3, 3, 3};
        for (int i = 0; i < 14; i++) {
            Mission m;
            // Ids count from one while days count from zero: day 0 is daily_1 and day 13 is
            // daily_14.
            m.id = "daily_" + std::to_string(i + 1);
            m.data = {rotation[i], 0, targets[i]};
            m.continuous = true;
            m.rewardType = Mission::RewardType::Giftbox;
            asset.missions.push_back(m);
        }
        for (Mission& m : more) asset.missions.push_back(std::move(m));
        MissionSet::LoadFrom(asset);
    }
    void TearDown() override {
        MissionSet::Reset();
        FoundationFixture::TearDown();
    }
    /// Starts the challenge with the switch as given, at the fixture's clock.
    H& Begin(bool on = true) {
        // The stored value has to be there before the variable is registered with its default of
        // 0. It then wins over that default, and the controller finds the switch on when it
        // starts.
        if (on) SecurePrefs::SetString("rv_holiday2018:is_active", "1");
        RemoteVars::Add("holiday2018", "is_active", 0);
        H& h = H::Instance();
        // One frame lets the controller's start step run, so callers can read its fields straight
        // away.
        Frames(1);
        return h;
    }
    /// A day of the rotation that started before the clock and ends after it.
    H& OnDay(int day, int64_t reset = 0) {
        SecurePrefs::SetInt(H::KeyDayCount, day);
        // Zero stands for no choice and gives a reset one hour ahead. The day then stays put
        // unless the test moves the clock past it.
        SecurePrefs::SetLong(H::KeyNextReset, reset ? reset : now + Hour);
        return Begin();
    }
    // The objective has to be in the loaded set, since the returned pointer is used without a
    // check.
    float Value(O o) { return MissionSet::Current()->GetData(o)->value; }
    int Keys(const std::string& prefix) {
        int n = 0;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. Its true or false adds 1 or 0.
        for (const std::string& k : SecurePrefs::Keys()) n += k.rfind(prefix, 0) == 0;
        return n;
    }
};

} // namespace

// A match's missions come after the day's challenge has started, and the day
// goes back behind them: a played match completes the missions' objective
// first, counts once for each, and counts nothing once both are gone.
TEST_F(DailyChallenge, APlayedMatchCountsForTheMissionsThenTheDayOnceEachAndNotOnceTheyAreGone) {
    Mission plays;
    plays.id = "plays";
    // With a target of 1, a single match completes this mission.
    plays.data = {O::Play20Times, 0, 1};
    plays.continuous = true;
    LoadMissions({plays});
    H& h = OnDay(0);
    h.Listen(); // a second call changes nothing
    // Two of the three games are already played, so the one match below brings the day to 3 and
    // completes it too.
    MissionSet::Current()->Increment(O::HolidayEventPlay3Games, 2);
    std::vector<std::string> completed;
    // The event is static and the handler holds a reference to a local list. The token is kept so
    // that the handler can be removed before that list goes out of scope.
    EventToken token = MissionSet::OnMissionCompleted().Subscribe([&](Mission& m) { completed.push_back(m.id); });
    Object& game = Object::Create("Game");
    // The manager joins after the day's controller is already listening, and its mission is last
    // in the set. The order checked below therefore follows neither the order of creation nor that
    // of the list.
    game.Add<MissionManager>();

    MatchEvents::Played().Raise({900, "cosmetic_3", "circle_2"});
    EXPECT_EQ(completed, (std::vector<std::string>{"plays", "daily_1"}));
    EXPECT_FLOAT_EQ(Value(O::HolidayEventPlay3Games), 3);
    EXPECT_FLOAT_EQ(Value(O::Play20Times), 1);

    // Both values go back to 0 first, so a listener that outlived its object would show up as a 1
    // in the last checks.
    MissionSet::Current()->ResetMission(O::HolidayEventPlay3Games);
    MissionSet::Current()->ResetMission(O::Play20Times);
    Object::Destroy(game);
    Object::Destroy(h.GetObject());
    // The destroyed objects get a frame to go away before the next match is reported.
    Frames(1);
    MatchEvents::Played().Raise({900, "cosmetic_3", "circle_2"});
    EXPECT_FLOAT_EQ(Value(O::HolidayEventPlay3Games), 0);
    EXPECT_FLOAT_EQ(Value(O::Play20Times), 0);
    MissionSet::OnMissionCompleted().Unsubscribe(token);
}

TEST_F(DailyChallenge, AsleepByDefault) {
    H& h = Begin(false);
    EXPECT_FALSE(h.isActive);
    MatchEvents::Played().Raise({900, "cosmetic_3", "circle_2"});
    // Two days carry the clock past a ten o'clock reset, so a challenge that was awake would have
    // changed its day and stored it.
    now += 2 * Day;
    Frames(2);
    EXPECT_EQ(Keys("holiday_event_"), 0);
    EXPECT_FLOAT_EQ(Value(O::HolidayEventPlay3Games), 0);
}

TEST_F(DailyChallenge, FirstActivationSetsTheNextResetAndResetsNothing) {
    // Progress on another day's objective is planted before the start. It must still be 2
    // afterwards, which shows that setting the first reset is not treated as a change of day.
    MissionSet::Current()->Increment(O::HolidayEventGet3Wins, 2);
    H& h = Begin();
    EXPECT_TRUE(h.isActive);
    EXPECT_EQ(h.dayCount, 0);
    EXPECT_EQ(h.CurrentObjective(), O::HolidayEventPlay3Games);
    EXPECT_EQ(h.nextResetTicks, CivilTime({2027, 1, 5, 10, 0, 0}).ToTicks());
    EXPECT_EQ(SecurePrefs::GetLong(H::KeyNextReset), h.nextResetTicks);
    EXPECT_FLOAT_EQ(Value(O::HolidayEventGet3Wins), 2);
    // The fixture's clock stands at 09:00 on that day, one hour before the reset.
    EXPECT_EQ(h.NextResetDurationString(), "01:00:00");
}

TEST_F(DailyChallenge, FirstActivationAfterTenWaitsForTomorrow) {
    // The clock is moved before the controller starts, because the first reset is worked out from
    // the time of activation.
    now = CivilTime{2027, 1, 5, 10, 30, 0}.ToTicks();
    H& h = Begin();
    EXPECT_EQ(h.nextResetTicks, CivilTime({2027, 1, 6, 10, 0, 0}).ToTicks());
}

namespace {
// The name becomes part of the test's name, so it must be unique in the list and hold letters and
// digits only. The value is what the objective should read after the calls in play.
struct DayCase {
    const char* name;
    int day;
    std::function<void(H&)> play;
    O objective;
    float value;
};
// GoogleTest finds this by the namespace of the type. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }
class DailyDay : public DailyChallenge, public ::testing::WithParamInterface<DayCase> {};
} // namespace

TEST_P(DailyDay, CountsOnlyTheDaysObjective) {
    const DayCase& c = GetParam();
    H& h = OnDay(c.day);
    c.play(h);
    EXPECT_FLOAT_EQ(Value(c.objective), c.value);
}

// Several cases come in pairs around a limit. 499 followers leave the objective at 0 while 500
// store the number itself, and exactly 30 seconds left is not enough while 30.5 counts one win.
INSTANTIATE_TEST_SUITE_P(
    Rotation, DailyDay,
    ::testing::Values(
        DayCase{"PlayCounts", 0, [](H& h) { h.MissionPlayGame(3); }, O::HolidayEventPlay3Games, 1},
        DayCase{"OtherDaysWait", 0, [](H& h) { h.MissionWin(50); }, O::HolidayEventGet3Wins, 0},
        DayCase{"Followers499", 3, [](H& h) { h.MissionPlayGame(499); }, O::HolidayEventReach500Followers, 0},
        DayCase{"Followers500", 3, [](H& h) { h.MissionPlayGame(500); }, O::HolidayEventReach500Followers, 500},
        DayCase{"Exactly30Left", 8, [](H& h) { h.MissionWin(30); }, O::HolidayEventWinUnder1Min30Sec, 0},
        DayCase{"HalfPast30Left", 8, [](H& h) { h.MissionWin(30.5f); }, O::HolidayEventWinUnder1Min30Sec, 1},
        DayCase{"DominationAtFive", 9,
                [](H& h) {
                    // The kill count passes five once on its way to six, and the objective reads
                    // 1. The sixth kill must not count again.
                    for (int k = 1; k <= 6; k++) h.MissionKill(k);
                },
                O::HolidayEventGet3Domination, 1},
        DayCase{"LossBreaksStreak", 11,
                [](H& h) {
                    h.MissionWin(5);
                    h.MissionWin(5);
                    // The streak goes 1, 2, back to 0 on the loss, then 1 with the last win.
                    h.MissionLose();
                    h.MissionWin(5);
                },
                O::HolidayEventGet3WinStreak, 1},
        DayCase{"Over400Once", 13,
                [](H& h) {
                    // 399 falls short and 450 counts as one game, so the value is a number of
                    // games and not of followers.
                    h.MissionPlayGame(399);
                    h.MissionPlayGame(450);
                },
                O::HolidayEventReach400FollowersInAGame3Times, 1}),
    [](const ::testing::TestParamInfo<DayCase>& i) { return std::string(i.param.name); });

TEST_F(DailyChallenge, DayListsCountEachLookAndMapOnce) {
    H& h = OnDay(12);
    SecurePrefs::SetString("user_map_scene_name", "Level2");
    h.MissionWin(10);
    // The second win finds Level2 already in the stored list, so the value stays at 1.
    h.MissionWin(10);
    EXPECT_FLOAT_EQ(Value(O::HolidayEventGet1WinOn3DifferentMap), 1);
    EXPECT_EQ(SecurePrefs::GetString(H::KeyDifferentMap), "Level2");
    SecurePrefs::SetString("user_map_scene_name", "Level3");
    h.MissionWin(10);
    EXPECT_FLOAT_EQ(Value(O::HolidayEventGet1WinOn3DifferentMap), 2);
}

TEST_F(DailyChallenge, AnOpenGiftHoldsTheDayUntilItIsRedeemed) {
    // One minute before the reset, so the mission can be completed while its day still runs.
    now = CivilTime{2027, 1, 5, 9, 59, 0}.ToTicks();
    H& h = OnDay(4, CivilTime{2027, 1, 5, 10, 0, 0}.ToTicks());
    int resets = 0;
    h.onResetMissionSet.Subscribe([&] { resets++; });
    h.CompleteCurrentMission();
    EXPECT_EQ(H::MissionStatus(), H::Completed);
    now = CivilTime{2027, 1, 5, 10, 30, 0}.ToTicks();
    // The reset is half an hour overdue and the controller gets three frames to act on it. The
    // completed but unopened gift is what keeps the day at 4.
    Frames(3);
    EXPECT_EQ(h.dayCount, 4);
    EXPECT_EQ(resets, 0);
    h.RedeemPrize();
    h.RedeemPrize(); // a second press finds the gift opened
    EXPECT_EQ(H::MissionStatus(), H::Redeemed);
    // Redeeming marks the gift, and the overdue reset then follows within the next frame.
    Frames(1);
    EXPECT_EQ(h.dayCount, 5);
    EXPECT_EQ(SecurePrefs::GetInt(H::KeyDayCount), 5);
    EXPECT_EQ(H::MissionStatus(), H::Running);
    EXPECT_EQ(resets, 1);
    EXPECT_FLOAT_EQ(Value(O::HolidayEventGet10EliminationsInTotal), 0);
    // The new reset is reckoned from the present time, 10:30, and so falls on the next day.
    EXPECT_EQ(h.nextResetTicks, CivilTime({2027, 1, 6, 10, 0, 0}).ToTicks());
}

TEST_F(DailyChallenge, SkipBringsTheNextObjectiveAndKeepsTheReset) {
    H& h = OnDay(13);
    // A leftover entry in the day's list of looks must be gone after the skip, or it would carry
    // over to a later day.
    SecurePrefs::SetString(H::KeyDifferentSkin, "cosmetic_2");
    int64_t reset = h.nextResetTicks;
    h.SkipCurrentMission();
    EXPECT_EQ(h.CurrentObjective(), O::HolidayEventPlay3Games); // 14 wraps to the start
    EXPECT_EQ(h.nextResetTicks, reset);
    EXPECT_EQ(SecurePrefs::GetString(H::KeyDifferentSkin), "");
}

TEST_F(DailyChallenge, ANegativeCounterReadsAsTheFirstDayAndIsRepaired) {
    H& h = OnDay(-3);
    EXPECT_EQ(h.CurrentObjective(), O::HolidayEventPlay3Games);
    ASSERT_NE(h.GetCurrentMission(), nullptr);
    h.MissionPlayGame(10);
    EXPECT_FLOAT_EQ(Value(O::HolidayEventPlay3Games), 1);
    // The skip goes from -3 to day 0, not to -2, and the repaired number is stored as well.
    h.SkipCurrentMission();
    EXPECT_EQ(h.dayCount, 0);
    EXPECT_EQ(SecurePrefs::GetInt(H::KeyDayCount), 0);
}
