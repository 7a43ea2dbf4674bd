#include "engine/core/Clock.h"
#include "engine/device/DataFolder.h"
#include "engine/device/MainThread.h"
#include "engine/device/TempFolder.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Engine.h"
#include "platform/Analytics.h"
#include "platform/DialogQueue.h"
#include "platform/InstallReferrer.h"
#include "platform/JsonLinesLog.h"
#include "platform/Notifications.h"

#include <gtest/gtest.h>

using namespace bm;
namespace fs = std::filesystem;

namespace {

// Parses one node per finished line. A missing file gives an empty list, and text after the last
// newline is left out: "{}\n{}\n" gives two nodes, with `start` going 0, 3, 6, while "{}\n{}"
// gives one.
std::vector<Node> ReadLines(const fs::path& file) {
    std::vector<Node> out;
    const std::string text = ReadWholeFile(file).value_or("");
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(Node::ParseJson(text.substr(start, end - start)));
    return out;
}

// Each test gets its own data folder and fresh seams.
class Seams : public ::testing::Test {
protected:
    // Clears what an earlier test may have left in the static services, including queued
    // main-thread work, before a first frame runs.
    void SetUp() override {
        DataFolder::Set(dir.path);
        Analytics::Reset();
        Notifications::Reset();
        DialogQueue::Clear();
        MainThread::Clear();
        Engine::Frame(1.0 / 60);
    }
    void TearDown() override {
        Analytics::Reset();
        Notifications::Reset();
        // The injected clock refers to a local variable of the test that set it, so it must not
        // stay in place for the next test.
        WallClock::Reset();
        DataFolder::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60);
    }
    // A member, so the folder is still there while TearDown runs and goes only with the fixture.
    test::TempFolder dir;
};

} // namespace

TEST_F(Seams, JsonLinesLogRollsOverAtItsCap) {
    JsonLinesLog log(dir / "x.jsonl", 100);
    // Lines of 42 bytes: two fit under the cap.
    for (int i = 0; i < 7; ++i) {
        Node n = Node::MakeMap();
        n.Set("n", i);
        n.Set("text", std::string(24, 'a'));
        ASSERT_TRUE(log.Append(n));
    }
    EXPECT_LE(fs::file_size(dir / "x.jsonl"), 100u);
    const auto current = ReadLines(dir / "x.jsonl"), older = ReadLines(dir / "x.jsonl.1");
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(older.size(), 2u);
    EXPECT_EQ(older[0]["n"].AsInt(), 4);
    EXPECT_EQ(current[0]["n"].AsInt(), 6);
}

TEST_F(Seams, AnalyticsRecordsEveryCallLocallyAndAnswersLater) {
    IAnalytics& firebase = Analytics::Service("firebase");
    std::vector<AnalyticsStatus> answers;
    firebase.CheckDependencies([&](AnalyticsStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()); // never inside the call
    Node params = Node::MakeMap();
    params.Set("score", 12);
    params.Set("map", "map_1");
    firebase.LogEvent("classic_win", params);
    // A second service writes to the same file, and the "service" field tells the lines apart.
    Analytics::Service("tracker").SetUserProperty("user.segmentClass", "b");
    Frames(1);
    EXPECT_EQ(answers, std::vector<AnalyticsStatus>{AnalyticsStatus::Available});

    const auto lines = ReadLines(dir / "analytics.jsonl");
    // The dependency check is recorded too and takes the first line, so the event is at index 1
    // and the user property at index 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["service"].AsString(), "firebase");
    EXPECT_EQ(lines[1]["call"].AsString(), "event");
    EXPECT_EQ(lines[1]["name"].AsString(), "classic_win");
    EXPECT_EQ(lines[1]["parameters"]["score"].AsInt(), 12);
    EXPECT_EQ(lines[2]["service"].AsString(), "tracker");
    EXPECT_EQ(lines[2]["value"].AsString(), "b");

    // The lookup gives an empty result for an unknown name, so it has to be checked before it is
    // dereferenced.
    const auto other = AnalyticsStatusByName("UnavailableUpdating");
    ASSERT_TRUE(other);
    EXPECT_FALSE(AnalyticsStatusByName("Nonsense"));
    Analytics::SetDependencyAnswer(*other);
    firebase.CheckDependencies([&](AnalyticsStatus s) { answers.push_back(s); });
    Frames(1);
    EXPECT_EQ(answers.back(), AnalyticsStatus::UnavailableUpdating);
}

TEST_F(Seams, NotificationsKeepThePendingListOutsideTheProcess) {
    const int64_t now = CivilTime{2027, 1, 5, 9, 0, 0}.ToTicks();
    int64_t clock = now;
    // The clock reads the local variable by reference, so the test moves time on by assigning to
    // `clock`.
    WallClock::Inject([&] { return clock; }, 0);
    INotifications& n = Notifications::Get();
    n.Initialize(false, 0, true);
    EXPECT_TRUE(n.Initialized());
    const int64_t hour = 3600 * WallClock::TicksPerSecond;
    // Both reminders carry id 0, and both stay.
    n.Schedule({0, "Daily challenge", "Your reward is waiting", now + hour, {}, "", 0});
    n.Schedule({0, "Daily challenge", "Don\xE2\x80\x99t lose your streak", now + 3 * hour, {{"k", "v"}}, "", 1});
    auto lines = ReadLines(dir / "notifications.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["fire"].AsString(), "2027-01-05T10:00:00");
    EXPECT_EQ(lines[1]["text"].AsString(), "Don\xE2\x80\x99t lose your streak");
    EXPECT_EQ(lines[1]["userData"]["k"].AsString(), "v");

    // It is now 11:00: the reminder for 10:00 has passed and the one for 12:00 is still pending.
    clock = now + 2 * hour; // the first one is due and has gone
    EXPECT_EQ(n.Pending().size(), 1u);
    n.CancelAll();
    EXPECT_TRUE(n.Pending().empty());
    EXPECT_TRUE(ReadLines(dir / "notifications.jsonl").empty());

    for (int i = 0; i < 100; ++i) n.Schedule({i, "t", "x", now + 10 * hour, {}, "", 0});
    lines = ReadLines(dir / "notifications.jsonl");
    ASSERT_EQ(lines.size(), Notifications::MaxPending);
    // Past the limit the oldest entries give way to new ones. With a limit of 10, for example, the
    // ids 90 to 99 would stay and the first line would carry 100 - 10 = 90.
    EXPECT_EQ(lines.front()["id"].AsInt(), 100 - static_cast<int>(Notifications::MaxPending));
}

TEST_F(Seams, DialogsGetExactlyOneAnswer) {
    int changes = 0;
    EventToken counting = DialogQueue::Changed().Subscribe([&] { changes++; });
    std::vector<std::string> pressed;
    const int alert = DialogQueue::ShowAlert("Cloud", "Load your data?", {"Yes", "No"},
                                             {[&] { pressed.push_back("yes"); }, [&] { pressed.push_back("no"); }});
    const int plain = DialogQueue::ShowAlert("Done", "Saved", {}, {});
    ASSERT_EQ(DialogQueue::Queue().size(), 2u);
    EXPECT_EQ(DialogQueue::Queue()[0].id, alert);
    // An alert made without buttons gets a single "OK", so there is always something to press.
    EXPECT_EQ(DialogQueue::Queue()[1].buttons, std::vector<std::string>{"OK"});
    // Two buttons have the indexes 0 and 1, so 2 is refused. The refusal leaves the dialog open,
    // as the next answer still succeeds; after that one, a further answer to the same id is
    // refused.
    EXPECT_FALSE(DialogQueue::Answer(alert, 2));
    EXPECT_TRUE(DialogQueue::Answer(alert, 0));
    EXPECT_FALSE(DialogQueue::Answer(alert, 1));
    EXPECT_TRUE(DialogQueue::Answer(plain, -1));
    EXPECT_EQ(pressed, std::vector<std::string>{"yes"});

    // A dismissed alert answers as its last button.
    const int twice = DialogQueue::ShowAlert("Q", "?", {"A", "B"},
                                             {[&] { pressed.push_back("a"); }, [&] { pressed.push_back("b"); }});
    EXPECT_TRUE(DialogQueue::Answer(twice, -1));
    EXPECT_EQ(pressed.back(), "b");
    // Three alerts shown and three answers accepted make six changes. The check is a lower bound,
    // so extra notices do no harm.
    EXPECT_GE(changes, 6);
    DialogQueue::Changed().Unsubscribe(counting); // `changes` ends with this test
}

TEST_F(Seams, RateUsOpensItsStoreLinkOnlyWhenItIsAWebAddress) {
    // While recording is on, the opened links can be read back from Recorded().
    UrlOpener::SetRecording(true);
    UrlOpener::ClearRecorded();
    std::vector<std::string> got;
    auto show = [&](std::string link) {
        return DialogQueue::ShowRateUs(
            "Enjoying it?", "Rate us", "RATE NOW!", "No", "Later", std::move(link), [&] { got.push_back("rate"); },
            [&] { got.push_back("decline"); }, [&] { got.push_back("remind"); }, [&] { got.push_back("dismiss"); });
    };
    const std::string store = "https://play.google.com/store/apps/details?id=com.brindlemoor.game";
    EXPECT_TRUE(DialogQueue::Answer(show(store), 0));
    // The rate callback runs for this link as well, but the link is not opened: the recorded list
    // below holds just the one web address.
    EXPECT_TRUE(DialogQueue::Answer(show("market://details?id=x"), 0));
    EXPECT_TRUE(DialogQueue::Answer(show(store), 2));
    // Here -1 has a callback of its own, unlike an alert, where it counts as the last button.
    EXPECT_TRUE(DialogQueue::Answer(show(store), -1));
    EXPECT_EQ(got, (std::vector<std::string>{"rate", "rate", "remind", "dismiss"}));
    EXPECT_EQ(UrlOpener::Recorded(), std::vector<std::string>{store});
    // The fixture does not reset the link opener, so the test has to put it back itself.
    UrlOpener::ClearRecorded();
    UrlOpener::SetRecording(false);
}

TEST_F(Seams, ReferrerAnswersOrganicInALaterFrame) {
    std::vector<std::string> got;
    InstallReferrer::Get().Fetch([&](const InstallReferrerAnswer& a) {
        got.push_back(a.referrer);
        EXPECT_EQ(a.error, "");
        EXPECT_GT(a.installUtcTicks, 0);
    });
    EXPECT_TRUE(got.empty());
    // The callback refers to `got`, so the frames that deliver the answer must run before the test
    // ends.
    Frames(2);
    EXPECT_EQ(got, std::vector<std::string>{"organic"});
}
