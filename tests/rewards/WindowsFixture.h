/*
 * Gives each rewards test a running application around the real window manager, with the services
 * behind it replaced by plain objects that the test can edit. SetUp wires them into a core and
 * installs it, but stops before the modules count as initialized. The test calls ModulesUp when it
 * wants that, so early behaviour can be tested too. The test and the windows share the item data
 * through pointers, and the events are raised by hand.
 */
#pragma once
// The rewards windows made by the real window manager from the game's own
// templates, over an application of stand-in modules: a tracker with items
// set by the test, a wallet, a clock, a timer, held ads and a boot whose pause
// and resume the test raises.
#include "QuilloryFixture.h"
#include "framework/app/App.h"
#include "framework/app/AppBoot.h"
#include "rewards/RewardsTypes.h"
#include "rewards/windows/CompleteQuestForAdButton.h"
#include "rewards/windows/FortuneWheel.h"
#include "rewards/windows/ProgressTrackerWindow.h"
#include "rewards/windows/TrackerNotices.h"
#include "services/core/CoroutineTimer.h"
#include "ui/StockFixture.h"
#include "ui/TestCore.h"
#include "ui/stock/PopUpWindow.h"

namespace bm::test {

// Nothing here fires by itself: a test raises resumed or paused to play a return from the
// background or a move to it.
class FakeBoot : public IBoot {
public:
    void IgnoreNextPauseEvent() override {}
    IPromisePtr<> Restart() override { return Promise<>::Resolved(); }
    Event<>& OnPaused() override { return paused; }
    Event<>& OnResumed() override { return resumed; }
    Event<>& OnInitialized() override { return initialized; }
    Event<bool>& OnFocused() override { return focused; }
    Event<> paused, resumed, initialized;
    Event<bool> focused;
};

/// Quests and achievements held by the test; claims settle when it says.
class FakeTracker : public Module, public IProgressTracker {
public:
    using Achievement = std::tuple<std::shared_ptr<AchievementConfig>, std::shared_ptr<AchievementData>, ClaimAction>;
    using Quest = std::tuple<std::shared_ptr<QuestConfig>, std::shared_ptr<QuestData>, ClaimAction>;
    std::vector<Achievement> achievements;
    std::vector<Quest> quests;
    // Call counters, with which tests tell a refresh from a repaint of old data.
    int refreshes = 0, achievementFetches = 0, questFetches = 0;
    // Quest status is judged at this fixed moment. It equals FakeClock's starting value but does
    // not move along with it.
    int64_t now = 1'800'000'000;

    // Returns the same data object that the tracker keeps, so a test can change progress later and
    // raise questUpdated to announce it. An unlock of 0 lies far in the past and means no
    // cooldown.
    std::shared_ptr<QuestData> AddQuest(const std::string& id, int progress, int target, int64_t unlock = 0) {
        auto c = std::make_shared<QuestConfig>();
        c->id = id;
        c->titleKey = id + "_title";
        c->icon.SetPath("Sprites/Icons/quest");
        c->targetAmount = target;
        c->reward = 25;
        auto d = std::make_shared<QuestData>();
        d->id = id;
        d->progress = progress;
        d->unlockTimestamp = unlock;
        // The third member is the claim action, which here succeeds at once and changes nothing.
        quests.emplace_back(c, d, [] { return Promise<>::Resolved(); });
        return d;
    }
    // step is the index of the current step and must be below targets.size(), as it is used to
    // index the list without a check.
    std::shared_ptr<AchievementData> AddAchievement(const std::string& id, std::vector<int> targets, int step,
                                                    int progress, bool claimed = false) {
        auto c = std::make_shared<AchievementConfig>();
        c->id = id;
        c->titleKey = id + "_title";
        c->icon.SetPath("Sprites/Icons/trophy");
        c->steps.clear();
        // The reward is ten times the target, so targets 3 and 10 pay 30 and 100.
        for (int t : targets) c->steps.push_back(StepConfig{10 * t, 0, t});
        auto d = std::make_shared<AchievementData>();
        d->id = id;
        // Steps before the current one are marked claimed, and each is given its full target as
        // progress. For targets 3 and 10 at step 1, step 0 becomes claimed with 3.
        for (size_t i = 0; i < targets.size(); i++) d->steps.push_back({i < static_cast<size_t>(step), targets[i]});
        d->currentStep = step;
        // Overwrites the entry the loop made for the current step with the progress and claim
        // state asked for.
        d->steps[static_cast<size_t>(step)] = {claimed, progress};
        achievements.emplace_back(c, d, [] { return Promise<>::Resolved(); });
        return d;
    }

    Event<const Exception&>& OnClaimError() override { return claimError; }
    Event<const std::shared_ptr<AchievementData>&>& OnAchievementUpdated() override { return achievementUpdated; }
    Event<const std::shared_ptr<QuestData>&>& OnQuestUpdated() override { return questUpdated; }
    IPromisePtr<std::vector<Achievement>> GetAchievements() override {
        achievementFetches++;
        return Promise<std::vector<Achievement>>::Resolved(achievements);
    }
    IPromisePtr<std::vector<Quest>> GetQuests() override {
        questFetches++;
        return Promise<std::vector<Quest>>::Resolved(quests);
    }
    IPromisePtr<> IncrementAchievement(const std::string&, int32_t) override { return Promise<>::Resolved(); }
    // May stay empty. IncrementQuest reports to it and leaves the data alone, so a test that needs
    // progress to move has to do it in here.
    std::function<void(const std::string&, int32_t)> onIncrement;
    IPromisePtr<> IncrementQuest(const std::string& id, int32_t amount) override {
        if (onIncrement) onIncrement(id, amount);
        return Promise<>::Resolved();
    }
    IPromisePtr<> ClaimAchievementReward(const std::string&) override { return Promise<>::Resolved(); }
    IPromisePtr<> ClaimQuestReward(const std::string&) override { return Promise<>::Resolved(); }
    // A linear search by id; an id that was not added counts as Obsolete.
    ProgressItemStatus GetQuestStatus(const std::string& id) override {
        for (auto& [c, d, claim] : quests)
            if (c->id == id) return d->GetStatus(*c, now);
        return ProgressItemStatus::Obsolete;
    }
    std::shared_ptr<QuestConfig> GetQuestConfig(const std::string& id) override {
        for (auto& q : quests)
            if (std::get<0>(q)->id == id) return std::get<0>(q);
        return nullptr;
    }
    std::shared_ptr<AchievementConfig> GetAchievementConfig(const std::string& id) override {
        for (auto& a : achievements)
            if (std::get<0>(a)->id == id) return std::get<0>(a);
        return nullptr;
    }
    TimeSpan GetQuestCooldown(const std::string&) override { return 0; }
    // Needs no time, unlike the quest status, as achievements have no cooldown.
    ProgressItemStatus GetAchievementStatus(const std::string& id) override {
        for (auto& [c, d, claim] : achievements)
            if (c->id == id) return d->GetStatus(*c);
        return ProgressItemStatus::Obsolete;
    }
    void RefreshCredits() override { refreshes++; }
    std::pair<int32_t, int32_t> GetQuestProgress(const std::string&) override { return {0, 0}; }
    std::tuple<int32_t, int32_t, int32_t> GetAchievementProgress(const std::string&) override { return {0, 0, 0}; }
    // Quests are looked at first, so the flag is true when a quest waits even if an achievement
    // does too. With just an achievement waiting the result is true and the flag false.
    bool IsAnyRewardAvailable(bool& quest) override {
        // Cleared first, so the caller's old value cannot survive on the paths that do not set it.
        quest = false;
        for (auto& q : quests)
            if (GetQuestStatus(std::get<0>(q)->id) == ProgressItemStatus::Completed) return quest = true;
        for (auto& a : achievements)
            if (GetAchievementStatus(std::get<0>(a)->id) == ProgressItemStatus::Completed) return true;
        return false;
    }
    IStatefulEvent<bool>& IsAppLive() override { return live; }
    std::shared_ptr<QuestData> FindQuestData(const std::string& id) override {
        for (auto& q : quests)
            if (std::get<0>(q)->id == id) return std::get<1>(q);
        return nullptr;
    }

    Event<const Exception&> claimError;
    Event<const std::shared_ptr<AchievementData>&> achievementUpdated;
    Event<const std::shared_ptr<QuestData>&> questUpdated;
    StatefulEvent<bool> live{true};
};

// Keeps the title and delay of default notifications for the test to read; the other ways to
// schedule or cancel leave no trace.
class NotificationsProbe : public Module, public INotificationsManager {
public:
    std::vector<std::pair<std::string, int64_t>> scheduled;
    void Schedule(const ILink&, int64_t, const std::string&) override {}
    void ScheduleDefault(const std::string& title, const std::string&, int64_t delay, const std::string&) override {
        scheduled.emplace_back(title, delay);
    }
    void Cancel(const ILink&, const std::string&) override {}
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
};

class RewardsWindowsFixture : public StockFixture {
protected:
    FakeTracker tracker;
    FakeWallet wallet;
    FakeClock clock;
    FakeBoot boot;
    ModuleAds ads;
    TestCore core;
    WindowsManager* manager = nullptr;

    void SetUp() override {
        StockFixture::SetUp();
        RegisterRewardsTypes();
        FortuneWheelWindow::UseLottery({}); // the tests give their own lotteries
        Object& t = Object::Create("Timer");
        // The timer is a component on an engine object, so the core borrows it and the fixture
        // does not delete it.
        core.timer = t.Add<CoroutineTimer>();
        core.clock = &clock;
        core.boot = &boot;
        // The tracker comes first, and the open-button test depends on that when it removes the
        // first entry.
        core.modules = {&tracker, &wallet, &clock, &ads, core.timer};
        core.Install();
        manager = &Game();
        core.windows = manager;
        // Added last because the manager is obtained after the core is installed, when the list
        // has already been built.
        core.modules.push_back(manager);
    }
    // Uninstalls the core while the engine objects still exist, then lets the base fixture clear
    // up.
    void TearDown() override {
        FortuneWheelWindow::UseLottery({});
        TestCore::Uninstall();
        StockFixture::TearDown();
    }
    /// The modules are up: windows and views finish their set-up.
    void ModulesUp() {
        // The two states are reached in their start-up order, then the start is announced. The
        // closing frame lets views react before the test looks at them.
        TestCore::Reach(AppState::CoreModulesInitialized);
        TestCore::Reach(AppState::ModulesInitialized);
        TestCore::Started();
        Frames(1);
    }
    // Dereferences the manager's pointer unchecked, so it is meant for windows whose template is
    // known to exist. The window may be hidden; tests use this to ask whether it is shown.
    template <typename T>
    T& Win() {
        return *manager->GetWindow<T>();
    }
};

} // namespace bm::test
