// The rewards client as the game boots it: the authored manifest and settings,
// every real module, and the local back end on a loopback port.
#include "app/GameHost.h"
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
#include "standin/LocalBackend.h"

#include <chrono>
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
    std::filesystem::path dir;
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
