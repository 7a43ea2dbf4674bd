// The rewards client as the game boots it: the authored manifest and settings,
// every real module, and the local back end on a loopback port.
#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkTypes.h"
#include "framework/async/Dispatcher.h"
#include "platform/BackendClient.h"
#include "rewards/Lottery.h"
#include "rewards/Quillory.h"
#include "rewards/QuilloryApp.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "standin/LocalBackend.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace bm {
namespace {

class RewardsClient : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::RegisterTypes();
        Engine::Reset();
        Resources::SetRoot(Resources::FindRoot(nullptr));
        if (Resources::Root().empty()) GTEST_SKIP() << "no assets folder";
        dir = std::filesystem::temp_directory_path() / ("bm-rewards-client-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataFolder::Set(dir);
        ASSERT_TRUE(DataFolder::Ensure());
        Preferences::CloseShared();
        Preferences::Shared().SetString("privacy_policy_accepted", "True"); // consent given earlier
        BackendClient::Main().SetAddress(StartLocalBackend(dir));
        Fresh();
    }
    void TearDown() override {
        Stop();
        BackendClient::Main().Close();
        own.reset();
        StopLocalBackend();
        Preferences::CloseShared();
        DataFolder::Reset();
        std::filesystem::remove_all(dir);
    }
    /// A program start as far as the client goes.
    void Fresh() {
        Dispatcher::Reset();
        App<>::ResetClassState();
        Quillory::ResetState();
        Lottery::ResetState();
        StartFramework();
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
    }
    /// The quit of the program: the client's last save, then its end.
    void Stop() {
        Engine::Shutdown();
        QuilloryApp::Unload();
        Engine::Reset();
        App<>::ResetClassState();
        Quillory::ResetState();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Engine::Frame(1.0 / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void Boot() {
        Quillory::Init();
        ASSERT_TRUE(RunUntil([] { return Quillory::Initialized(); }));
        ASSERT_TRUE(Quillory::Connected().Value());
    }
    /// A back end of the test's own, with fault switches and a request log,
    /// in place of the game's.
    void OwnBackend(BackendFaults faults) {
        LocalBackendOptions options;
        options.dataDir = dir / "own";
        options.logFile = dir / "own-requests.jsonl";
        options.faults = std::move(faults);
        own = std::make_unique<LocalBackend>(std::move(options));
        BackendClient::Main().SetAddress(own->Start());
    }
    /// The calls the own back end was asked, in the order they arrived.
    std::vector<std::string> Requests() const {
        std::vector<std::string> calls;
        std::ifstream in(dir / "own-requests.jsonl");
        for (std::string line; std::getline(in, line);) {
            Node entry = Node::ParseJson(line);
            std::string call = entry["path"].AsString();
            call = call.substr(call.rfind('/') + 1);
            if (call == "ExecuteCloudScript") call += " " + entry["body"]["FunctionName"].ToText();
            calls.push_back(call);
        }
        return calls;
    }
    std::filesystem::path dir;
    std::unique_ptr<LocalBackend> own;
};

TEST_F(RewardsClient, WatchedAdsAndMatchesAdvanceAndAClaimPaysGlimmetsThatOutlastARestart) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Quillory::Glimmets().Value() == 0; }));
    for (int i = 0; i < 3; i++) Quillory::IncrementQuest("watch_reward", 1);
    Quillory::IncrementAchievement("complete_level", 3);
    EXPECT_EQ(Quillory::GetQuestProgress("watch_reward"), std::pair(3, 3));
    EXPECT_EQ(std::get<0>(Quillory::GetAchievementProgress("complete_level")), 3);

    bool questPaid = false, achievementPaid = false;
    Quillory::ClaimQuestReward("watch_reward")->Done([&] { questPaid = true; });
    Quillory::ClaimAchievementReward("complete_level")->Done([&] { achievementPaid = true; });
    ASSERT_TRUE(RunUntil([&] { return questPaid && achievementPaid; }));
    EXPECT_EQ(Quillory::Glimmets().Value(), 45); // 25 for the quest, 20 for the first step
    // The back end judges: a second claim of the same step pays nothing.
    bool refused = false;
    Quillory::ClaimQuestReward("watch_reward")->Catch([&](const Exception&) { refused = true; });
    ASSERT_TRUE(RunUntil([&] { return refused; }));
    EXPECT_EQ(Quillory::Glimmets().Value(), 45);

    Stop();
    Fresh();
    Boot();
    ASSERT_TRUE(RunUntil([] { return Quillory::Glimmets().Value() == 45; }));
    // The tracker's record came back from the device: the quest is cooling down.
    EXPECT_EQ(QuilloryApp::Main().Progress()->GetQuestStatus("watch_reward"), ProgressItemStatus::OnCooldown);
    EXPECT_EQ(std::get<2>(Quillory::GetAchievementProgress("complete_level")), 1);
}

TEST_F(RewardsClient, WithTheBackEndDownTheClientStillStartsUnconnected) {
    BackendClient::Main().SetAddress("");
    Quillory::Init();
    ASSERT_TRUE(RunUntil([] { return Quillory::Initialized(); }));
    EXPECT_FALSE(Quillory::Connected().Value());
    bool answered = false;
    Lottery::Init()->Catch([&](const Exception&) { answered = true; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_FALSE(Lottery::Initialized());
}

} // namespace
} // namespace bm

namespace bm {
namespace {

TEST_F(RewardsClient, OnlyTheServersOwnUnavailableAnswerDropsTheConnection) {
    struct Case {
        const char* name;
        BackendFaults faults;
        bool connected;
    };
    BackendFaults garbled, failing;
    garbled.garbled = {"GetWallet"}; // a proxy's page in place of the answer
    failing.failing = {"GetWallet"}; // the server says it cannot serve
    for (const Case& c : {Case{"unreadable", garbled, true}, Case{"unavailable", failing, false}}) {
        SCOPED_TRACE(c.name);
        OwnBackend(c.faults);
        Quillory::Init();
        ASSERT_TRUE(RunUntil([] { return Quillory::Initialized(); }));
        // A later login may make the connection good again, so the wallet
        // asks once more when nothing else runs, and its answer alone counts.
        auto* auth = QuilloryApp::Main().Auth();
        if (!auth->Connected().Value()) auth->Login();
        ASSERT_TRUE(RunUntil([&] { return auth->Connected().Value(); }));
        bool refreshed = false;
        QuilloryApp::Main().Wallet()->Refresh()->Always([&] { refreshed = true; });
        ASSERT_TRUE(RunUntil([&] { return refreshed; }));
        EXPECT_EQ(auth->Connected().Value(), c.connected);
        auto calls = Requests();
        EXPECT_GE(std::count(calls.begin(), calls.end(), "ExecuteCloudScript GetWallet"), 2);
        Stop();
        own.reset();
        std::filesystem::remove_all(dir / "own");
        std::filesystem::remove(dir / "own-requests.jsonl");
        Fresh();
    }
}

TEST_F(RewardsClient, TheCallsOfTheStartTravelSideBySide) {
    // Each answer takes a second. One at a time, the start would wait a
    // second for every call it makes; side by side, for each round of them.
    // Some calls wait for others (the login first), so side by side the
    // start still waits several rounds, but fewer than one per call.
    const double delay = 3;
    BackendFaults slow;
    slow.delaySeconds = delay;
    OwnBackend(slow);
    auto started = std::chrono::steady_clock::now();
    Quillory::Init();
    ASSERT_TRUE(RunUntil([] { return Quillory::Initialized(); }, 120));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto calls = Requests();
    ASSERT_GE(calls.size(), 6u);
    double oneByOne = delay * static_cast<double>(calls.size());
    EXPECT_LT(took, oneByOne - 2 * delay) << calls.size() << " calls";
    EXPECT_TRUE(Quillory::Connected().Value());
}

TEST_F(RewardsClient, ABlankTitleIdSendsNoLogin) {
    auto* settings = Resources::Load<PlayfabConfig>("Configs/Services/PlayfabConfig");
    ASSERT_NE(settings, nullptr);
    std::string kept = settings->titleId;
    settings->titleId = "   ";
    OwnBackend({});
    Quillory::Init();
    bool initialized = RunUntil([] { return Quillory::Initialized(); });
    RunUntil([] { return false; }, 2); // anything late would show now
    settings->titleId = kept;
    ASSERT_TRUE(initialized);
    auto calls = Requests();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoginWithCustomID"), 0);
    EXPECT_FALSE(Quillory::Connected().Value());
}

TEST_F(RewardsClient, ANewPlayerIsNamedAndAStockStartLoadsNoAnalyticsSettings) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    OwnBackend({});
    Boot();
    RunUntil([] { return false; }, 1);
    Log::RemoveSink(sink);
    // The first login of an account carries no player profile: the player is
    // still known, as the ad reports send it.
    auto* auth = QuilloryApp::Main().Auth();
    ASSERT_NE(auth->Profile(), nullptr);
    EXPECT_FALSE(auth->Profile()->Id().empty());
    EXPECT_EQ(auth->Profile()->Id(), BackendClient::Main().PlayerId());
    // No title data and nothing cached for the analytics submodule: no record.
    for (const auto& line : lines) EXPECT_EQ(line.find("Tenjin"), std::string::npos) << line;
}

} // namespace
} // namespace bm
