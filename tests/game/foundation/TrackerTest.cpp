/*
 * Follows analytics events from Log to the point where they are sent. Events logged before the
 * tracker is ready wait in a queue, their payloads are merged into one flat map, and subscribers
 * to OnEventLogged receive the result. The fixture turns each into a line of text, so the tests
 * can compare names, values and field order at once. Order counters and the first session's length
 * also go through the store, which is why it is started first.
 */
#include "foundation/analytics/Tracker.h"
#include "FoundationFixture.h"
#include "engine/scene/Time.h"
#include "foundation/app/AppController.h"

namespace bm::test {
namespace {

class TrackerTest : public FoundationFixture {
protected:
    // The base set-up has to run before the store is started. The subscription is in place before
    // a test creates the tracker, so early events are recorded as well.
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
        Tracker::InitializeSession();
        Tracker::OnEventLogged().Subscribe([this](const std::string& name, const TextMap& flat) {
            std::string line = name;
            for (auto& [k, v] : flat) line += " " + k + "=" + v;
            logged.push_back(line);
        });
    }
    // The frame lets the tracker's start step run. Tests of the waiting queue call Instance
    // directly first, to log before that.
    Tracker& Started() {
        Tracker& t = Tracker::Instance();
        Frames(1);
        return t;
    }
    std::vector<std::string> logged;
};

TEST_F(TrackerTest, EventsWaitUntilReadyAndFlushInOrderWithTheirOwnPayloads) {
    Payload early;
    early.Set("step", "early");
    // Logged before the start step. The payloads are fixed now, so the order number 1 and the zero
    // playtimes are those of this moment and not of the flush.
    Tracker::Instance().Log("first", {Tracker::PayloadBasic(), early});
    Tracker::Instance().Log("second", {early});
    bool shellReady = false;
    Tracker::isReadyValidation = [&] { return shellReady; };
    Tracker& t = Started();
    t.FlushLogQueue();
    EXPECT_TRUE(logged.empty()) << "the shell's check still says no";
    shellReady = true;
    // The tracker is ready at this point, so this event goes out at once and overtakes the two in
    // the queue. Those keep their own order when they are flushed.
    t.Log("third", {});
    t.FlushLogQueue();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "third");
    EXPECT_EQ(logged[1], "first playtimeActive=0.00 playtimeTotal=0.00 sendTrackEventOrder=1 step=early");
    EXPECT_EQ(logged[2], "second step=early");
}

TEST_F(TrackerTest, LaterPayloadsWinAndTheBasicPayloadCarriesTheGamesFields) {
    Tracker& t = Started();
    SecurePrefs::SetString("user_equipped_cosmetic", "cosmetic_1");
    SecurePrefs::SetInt("user_game_mode", 2);
    auto* app = Object::Create("App").Add<AppController>();
    app->OnSecurePrefsInitialized();
    Frames(1); // the start step attaches the hooks
    SecurePrefs::SetInt("user_game_mode", 0);
    Payload mine;
    mine.Set("cosmeticUsage", "cosmetic_9");
    // 600,000,000 ticks are one minute, and the playtimes are given in hours, hence 1.50 below.
    now += 90 * 600'000'000LL; // an hour and a half later
    t.Log("player.changeCosmetic", {Tracker::PayloadBasic(), mine});
    ASSERT_EQ(logged.size(), 1u);
    // The basic payload has a cosmeticUsage of its own. The later payload replaces its value but
    // not its place, so it still stands between gameMode and coin.
    EXPECT_EQ(logged[0], "player.changeCosmetic playtimeActive=1.50 playtimeTotal=1.50 sendTrackEventOrder=1 "
                         "gameMode=-1 cosmeticUsage=cosmetic_9 coin=0 level=0 gameOrder=1");
}

// Building a battle payload is what counts the battle, whether or not it is logged. Two losses and
// a win give 1/0, 2/0 and 2/1: each call raises one side and reports the other as it stands.
TEST_F(TrackerTest, OrderCountersAreDurableAndBattlesCountOnlyTheirSide) {
    Tracker::Instance();
    auto text = [](const Payload& p) {
        std::string s;
        for (auto& [k, v] : p) s += k + "=" + PayloadText(v) + " ";
        return s;
    };
    EXPECT_EQ(text(AppController::PayloadBattle(false)), "battleLoseOrder=1 battleWinOrder=0 ");
    EXPECT_EQ(text(AppController::PayloadBattle(false)), "battleLoseOrder=2 battleWinOrder=0 ");
    EXPECT_EQ(text(AppController::PayloadBattle(true)), "battleLoseOrder=2 battleWinOrder=1 ");
    EXPECT_EQ(text(AppController::PayloadEndGame(50, 2, 3)), "rewardCoin=50 rank=2 kill=3 endGameOrder=1 ");
    EXPECT_EQ(SecurePrefs::GetLong("TR_battleLoseOrder"), 2);
    EXPECT_EQ(text(AppController::PayloadPlaytimeGame(61.5f)), "playtimeInAGame=61.5 ");
}

// Two clocks are at work: the real one limits how often updates go out, and the test's now
// measures the play time.
TEST_F(TrackerTest, UserPropertiesAreThrottledAndTheFirstSessionIsMeasured) {
    Tracker& t = Started();
    int updates = 0;
    TextMap last;
    Tracker::OnUserPropertiesReady().Subscribe([&](const TextMap& m) {
        updates++;
        last = m;
    });
    double real = 0;
    // The clock function captures nothing and reaches the time through this static pointer. It
    // points to a local variable, so the clock is given back at the end of the test.
    static double* clock = nullptr;
    clock = &real;
    Time::SetRealClock([] { return *clock; });
    t.UpdateUserProperties();
    EXPECT_EQ(updates, 0) << "nothing in the first ten seconds";
    real = 11;
    now += 25 * 600'000'000LL;
    t.UpdateUserProperties();
    // Only 4 seconds after the update at 11, so this call is held back and the count stays at 1.
    real = 15;
    t.UpdateUserProperties();
    EXPECT_EQ(updates, 1);
    ASSERT_NE(last.Find("user.playtimeFirstSession"), nullptr);
    EXPECT_EQ(*last.Find("user.playtimeFirstSession"), "25");
    EXPECT_EQ(*last.Find("user.installBuildVersion"), "1.4");
    EXPECT_EQ(SecurePrefs::GetLong("KVW_FirstSessionPlayTime"), 25);
    Time::SetRealClock(nullptr);
}

} // namespace
} // namespace bm::test
