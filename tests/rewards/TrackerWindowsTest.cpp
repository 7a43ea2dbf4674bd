#include "WindowsFixture.h"
#include "rewards/NoticeLane.h"

using namespace bm;
using namespace bm::test;

namespace {

// A global because the real clock is given as a plain function pointer, which cannot carry a
// capture.
double fakeRealTime = 0;
double FakeRealTime() { return fakeRealTime; }

class TrackerWindows : public RewardsWindowsFixture {
protected:
    // Starts at 100, well past the first seconds in which no credits are refreshed. It is set
    // again for each test because the variable outlives them.
    void SetUp() override {
        RewardsWindowsFixture::SetUp();
        fakeRealTime = 100;
        Time::SetRealClock(&FakeRealTime);
    }
    ProgressTrackerWindow& Tracker() { return Win<ProgressTrackerWindow>(); }
    // Waits for the opening to finish, so the checks that follow see a window at rest.
    void Open() {
        ProgressTrackerWindow::Open(&tracker);
        Settle(*manager);
    }
    // Collects just the active rows of the tab, so pooled or hidden ones do not count.
    template <typename V>
    std::vector<V*> Rows(const Ref<TabPanel>& tab) {
        return tab->GetElementSet()->GetActiveElements<V>();
    }
    // Looks at the whole parent chain: an object that is active itself but sits under a hidden
    // parent is not shown. An empty reference counts as not shown.
    static bool Shown(const Ref<Object>& o) { return o && o->ActiveInHierarchy(); }
};

TEST_F(TrackerWindows, OpensOnTheTabWithSomethingToClaim) {
    struct Case {
        bool questDone, achievementDone;
        const char* expected;
    };
    // With both at 3 of 3 the quests tab wins. In the second pass the quest stands at 1 of 3, so
    // the achievement decides.
    for (Case c : {Case{true, true, "Quests"}, Case{false, true, "Achievements"}}) {
        SCOPED_TRACE(c.expected);
        tracker.quests.clear();
        tracker.achievements.clear();
        tracker.AddQuest("watch_reward", c.questDone ? 3 : 1, 3);
        tracker.AddAchievement("complete_level", {3, 10}, 0, c.achievementDone ? 3 : 1);
        ModulesUp();
        Open();
        ASSERT_TRUE(Tracker().ActiveTab());
        EXPECT_EQ(Tracker().ActiveTab()->GetObject().name, c.expected);
        Tracker().Hide();
        Settle(*manager);
    }
    // Nothing to claim: the tab open last stays.
    tracker.quests.clear();
    // With both lists empty no reward waits, and the tab left by the second pass has to come back.
    tracker.achievements.clear();
    Open();
    EXPECT_EQ(Tracker().ActiveTab()->GetObject().name, "Achievements");
}

TEST_F(TrackerWindows, TheFirstShowOpensTrophiesAndOnlyTheOpenTabTakesTouches) {
    // Both items stand at 1 of 3, so nothing can be claimed and the default tab is used.
    tracker.AddQuest("watch_reward", 1, 3);
    tracker.AddAchievement("complete_level", {3, 10}, 0, 1);
    ModulesUp();
    Open();
    ProgressTrackerWindow& w = Tracker();
    EXPECT_EQ(w.ActiveTab(), w.achievementsPanel.Get());
    // The heading names the open tab.
    Text* heading = w.GetObject().FindChild("Panel/Title")->Get<Text>();
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, "#tab_trophies");
    // Transparency alone would leave the closed tab catching touches meant for the open one, so
    // its raycast blocking is checked as well.
    EXPECT_EQ(w.questsPanel->GetCanvasGroup()->Alpha(), 0);
    EXPECT_FALSE(w.questsPanel->GetCanvasGroup()->blocksRaycasts);
    EXPECT_TRUE(w.achievementsPanel->GetCanvasGroup()->interactable);
    // No offer wall module: its header stays hidden.
    EXPECT_FALSE(w.offerWallPanel->openButton->GetObject().ActiveSelf());
    Tap(*w.questsPanel->openButton);
    EXPECT_EQ(w.ActiveTab(), w.questsPanel.Get());
    EXPECT_EQ(Rows<QuestView>(w.questsPanel).size(), 1u);
    EXPECT_EQ(w.questsPanel->GetCanvasGroup()->Alpha(), 1);
    EXPECT_EQ(heading->text, "#tab_quests");
    EXPECT_FALSE(w.Loading());
}

// At 3 nothing is refreshed, at 10 the one refresh happens, and at 14 only four seconds have
// passed since then, so the count stays at 1.
TEST_F(TrackerWindows, CreditsAreRefreshedAtMostEveryFiveSecondsOfRealTime) {
    ModulesUp();
    fakeRealTime = 3; // the first seconds of the process: no refresh
    Open();
    EXPECT_EQ(tracker.refreshes, 0);
    Tracker().Hide();
    fakeRealTime = 10;
    Open();
    Tracker().Hide();
    fakeRealTime = 14;
    Open();
    EXPECT_EQ(tracker.refreshes, 1);
}

// The window may be shown early but must not ask the tracker for anything yet: no tab, no fetch.
// Once the modules arrive it finishes by itself, and the completed quest selects the tab.
TEST_F(TrackerWindows, AShowBeforeTheModulesAreUpOpensItsTabOnceTheyAre) {
    tracker.AddQuest("watch_reward", 3, 3);
    Open();
    EXPECT_TRUE(Tracker().IsShown());
    EXPECT_FALSE(Tracker().ActiveTab());
    EXPECT_EQ(tracker.questFetches, 0);
    ModulesUp();
    ASSERT_TRUE(Tracker().ActiveTab());
    EXPECT_EQ(Tracker().ActiveTab(), Tracker().questsPanel.Get());
    EXPECT_EQ(Rows<QuestView>(Tracker().questsPanel).size(), 1u);
}

TEST_F(TrackerWindows, RowsShowProgressStatusAndStars) {
    tracker.AddQuest("watch_reward", 3, 3);
    // One step with target 5 and progress 2 gives the text 2/5, a bar of 2 / 5 = 0.4 and a reward
    // of 10 * 5 = 50.
    tracker.AddAchievement("one_step", {5}, 0, 2);
    // On its last step, index 1, with 10 of 10 reached and already claimed.
    tracker.AddAchievement("paid", {3, 10}, 1, 10, true);
    ModulesUp();
    Open(); // on the quests tab, where a reward waits
    Tap(*Tracker().achievementsPanel->openButton);
    auto achievements = Rows<AchievementView>(Tracker().achievementsPanel);
    // Stops the test before the rows are indexed if one is absent.
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0]->progressText->text, "2/5");
    EXPECT_FLOAT_EQ(achievements[0]->progressBar->FillAmount(), 0.4f);
    EXPECT_EQ(achievements[0]->reward->text, "50");
    EXPECT_FALSE(achievements[0]->starBar->GetObject().ActiveSelf()); // a single step has no stars
    EXPECT_FALSE(achievements[0]->claimButton->GetObject().ActiveSelf());
    // Rewarded: all stars lit, the tick and no claim button.
    AchievementView& paid = *achievements[1];
    EXPECT_TRUE(paid.starBar->GetObject().ActiveSelf());
    auto stars = paid.starBar->starsSet->GetActiveElements<StarElement>();
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_TRUE(stars[0]->activeStar->ActiveSelf() && stars[1]->activeStar->ActiveSelf());
    EXPECT_FALSE(paid.claimButton->GetObject().ActiveSelf());

    // The comma operator runs the tap first and then gathers the rows, so they are read with the
    // quests tab open.
    auto quests = (Tap(*Tracker().questsPanel->openButton), Rows<QuestView>(Tracker().questsPanel));
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_TRUE(Shown(quests[0]->claimButton->ObjectRef()));
    EXPECT_EQ(quests[0]->progressText->text, "3/3");
}

TEST_F(TrackerWindows, AQuestWhoseCooldownEndsOnScreenTurnsActive) {
    // Unlocks 90 seconds ahead, hence 01:30 at first and 01:00 after the clock moves by 30.
    auto data = tracker.AddQuest("watch_reward", 0, 3, clock.now.Value() + 90);
    ModulesUp();
    Open();
    Tap(*Tracker().questsPanel->openButton);
    QuestView& row = *Rows<QuestView>(Tracker().questsPanel).at(0);
    EXPECT_TRUE(row.cooldownText->GetObject().ActiveInHierarchy());
    EXPECT_EQ(row.cooldownText->text, "01:30");
    clock.now.SetValue(clock.now.Value() + 30);
    EXPECT_EQ(row.cooldownText->text, "01:00");
    // One second past the unlock time. The row has to change on the clock's own event, as no frame
    // is run in between.
    clock.now.SetValue(data->unlockTimestamp + 1);
    EXPECT_FALSE(row.cooldownText->GetObject().ActiveInHierarchy());
    // An unlocked row has no countdown left, so it must stop listening to the clock.
    EXPECT_FALSE(row.WatchesClock());
    EXPECT_EQ(row.progressText->text, "0/3");
}

TEST_F(TrackerWindows, ComingBackFromTheBackgroundRefreshesTheOpenWindow) {
    ModulesUp();
    Open();
    // Opening has already fetched, so the checks compare with the count at this point. A resume
    // with the window open adds one; a resume after hiding adds none.
    int before = tracker.achievementFetches;
    boot.resumed.Raise();
    EXPECT_EQ(tracker.achievementFetches, before + 1);
    Tracker().Hide();
    Settle(*manager);
    boot.resumed.Raise();
    EXPECT_EQ(tracker.achievementFetches, before + 1);
}

TEST_F(TrackerWindows, AFailedClaimShowsTheErrorPopUp) {
    ModulesUp();
    Open();
    // The error is raised from the tracker directly, without a claim being made first.
    tracker.claimError.Raise(std::make_exception_ptr(std::runtime_error("refused")));
    Settle(*manager);
    EXPECT_TRUE(Win<PopUpWindow>().IsShown());
}

// ---- toast ----------------------------------------------------------------------

TEST_F(TrackerWindows, TheToastAnnouncesACompletionAndHidesByItselfInRealTime) {
    // The pointer is shared with the tracker, so changing progress through it below changes the
    // tracker's own quest.
    auto quest = tracker.AddQuest("watch_reward", 1, 3);
    ModulesUp();
    tracker.questUpdated.Raise(quest); // not complete: no toast
    Settle(*manager);
    EXPECT_FALSE(Win<NotificationWindow>().IsShown());
    quest->progress = 3;
    tracker.questUpdated.Raise(quest);
    // One frame is enough for the toast to appear. Settling comes later, before the picture is
    // taken.
    Frames(1);
    NotificationWindow& toast = Win<NotificationWindow>();
    EXPECT_TRUE(toast.IsShown());
    EXPECT_EQ(toast.rewardText->text, "25");
    EXPECT_TRUE(toast.questTitle->ActiveSelf());
    EXPECT_FALSE(toast.achievementTitle->ActiveSelf());
    Settle(*manager);
    Shot("rewards_toast");
    Time::SetTimeScale(0); // a paused game does not hold the toast
    // Counts 60 frames for each second of stay plus 40 for the hide. With the time scale at zero,
    // only real time can end it.
    Frames(static_cast<int>(toast.stayDuration * 60) + 40);
    EXPECT_FALSE(toast.IsShown());
    // The time scale is global and would otherwise stay at zero for later tests.
    Time::SetTimeScale(1);
}

TEST_F(TrackerWindows, TheToastsViewButtonOpensTheTrackerOnceTheToastHasGone) {
    auto achievement = tracker.AddAchievement("complete_level", {3, 10}, 0, 3);
    ModulesUp();
    tracker.achievementUpdated.Raise(achievement);
    Settle(*manager);
    NotificationWindow& toast = Win<NotificationWindow>();
    ASSERT_TRUE(toast.IsShown());
    EXPECT_TRUE(toast.achievementTitle->ActiveSelf());
    EXPECT_EQ(toast.rewardText->text, "30");
    toast.OnViewClick();
    // One frame after the click the tracker must still be closed; it opens after the toast has
    // finished hiding, which settling allows for.
    Frames(1);
    EXPECT_FALSE(Tracker().IsShown());
    Settle(*manager);
    EXPECT_FALSE(toast.IsShown());
    EXPECT_TRUE(Tracker().IsShown());
}

// The toast and the banners share one lane. The first half has the toast blocked by a window and
// then holding the lane; the second half has a banner holding it.
TEST_F(TrackerWindows, TheToastWaitsForAWindowItWouldCoverAndForABannerAndHoldsTheLaneItself) {
    auto quest = tracker.AddQuest("watch_reward", 3, 3);
    ModulesUp();
    NotificationWindow& toast = Win<NotificationWindow>();
    Open();
    tracker.questUpdated.Raise(quest);
    Settle(*manager);
    EXPECT_FALSE(toast.IsShown()) << "it would cover the quests window's title and tabs";
    Tracker().Hide();
    Settle(*manager);
    // Gives the waiting toast a couple of frames to notice that the window has gone, then lets its
    // show finish.
    Frames(2);
    Settle(*manager);
    EXPECT_TRUE(toast.IsShown()) << "it comes once the window has gone";
    Object& banner = Object::Create("Banner");
    // Asked on the banner's behalf: true means that a holder other than the banner has the lane.
    EXPECT_TRUE(NoticeLane::Get().HeldByOther(&banner)) << "a banner waits while the toast shows";
    Frames(static_cast<int>(toast.stayDuration * 60) + 40);
    ASSERT_FALSE(toast.IsShown());
    EXPECT_FALSE(NoticeLane::Get().HeldByOther(&banner)) << "and goes once it has hidden";

    NoticeLane::Get().Take(banner);
    tracker.questUpdated.Raise(quest);
    Settle(*manager);
    EXPECT_FALSE(toast.IsShown()) << "a banner on screen keeps it waiting";
    // The lane is not released by hand, which shows that destroying the holder is enough to free
    // it.
    Object::Destroy(banner); // a holder that goes lets go
    Frames(2);
    Settle(*manager);
    EXPECT_TRUE(toast.IsShown());
}

// ---- badge and button -----------------------------------------------------------------

TEST_F(TrackerWindows, TheBadgeShowsWhileARewardWaitsAndFallsSilentWithItsScene) {
    auto quest = tracker.AddQuest("watch_reward", 1, 3);
    Object& button = Object::Create("Button");
    Object& badge = Object::Create("Badge", &button);
    badge.Add<ProgressNotificator>();
    // Runs a frame before the modules are up, when the badge has to hide without a tracker to ask.
    Frames(1);
    EXPECT_FALSE(badge.ActiveSelf());
    ModulesUp();
    EXPECT_FALSE(badge.ActiveSelf());
    quest->progress = 3;
    tracker.questUpdated.Raise(quest);
    EXPECT_TRUE(badge.ActiveSelf());
    // The menu unloads: the next update must not reach the badge.
    Object::Destroy(button);
    // The destruction takes effect within this frame. The badge went with its parent, so the
    // reference must not be read from here on; the two events below check just that raising them
    // does no harm.
    Frames(1);
    tracker.questUpdated.Raise(quest);
    tracker.achievementUpdated.Raise(nullptr);
}

TEST_F(TrackerWindows, TheOpenButtonHidesWithoutATrackerAndOpensTheWindowWithOne) {
    auto make = [] {
        Object& o = Object::Create("Quests");
        o.Add<RectTransform>()->sizeDelta = {200, 200};
        o.Add<Canvas>();
        o.Add<Image>();
        o.Add<OpenProgressTrackerButton>();
        return &o;
    };
    // Relies on the base fixture listing the tracker first. It goes back to the same place further
    // down.
    core.modules.erase(core.modules.begin()); // no tracker
    Object* without = make();
    ModulesUp();
    EXPECT_FALSE(without->ActiveSelf());
    core.modules.insert(core.modules.begin(), &tracker);
    // Made after the modules are up, unlike the first button, so it has to find its state on its
    // own within one frame.
    Object* with = make();
    Frames(1);
    ASSERT_TRUE(with->ActiveSelf());
    PointerEventData e;
    with->Get<OpenProgressTrackerButton>()->OnPointerClick(e);
    Settle(*manager);
    EXPECT_TRUE(Tracker().IsShown());
}

// Makes pictures and checks no values. The items cover a claimable quest, one cooling down, an
// achievement under way and one fully paid, each tab in the default size and in a narrow one.
TEST_F(TrackerWindows, Screens) {
    tracker.AddQuest("watch_reward", 3, 3);
    tracker.AddQuest("watch_bonus", 0, 1, clock.now.Value() + 5000);
    tracker.AddAchievement("complete_level", {3, 10, 25}, 1, 6);
    tracker.AddAchievement("test_achievement", {2, 5}, 1, 5, true);
    ModulesUp();
    Open();
    Shot("rewards_trophies");
    Shot("rewards_trophies_432", {432, 960});
    Tap(*Tracker().questsPanel->openButton);
    Shot("rewards_quests");
    Shot("rewards_quests_432", {432, 960});
}

TEST_F(TrackerWindows, AWatchedVideoCompletesAStepOfTheRowsQuest) {
    // Holds the promise of the ad now running, so the test decides when and how the video ends.
    // Each new ad replaces it.
    PromisePtr<bool> ad;
    int ads = 0;
    // The hook is shared by all such buttons and captures locals of this test by reference, so it
    // has to be emptied before the test returns.
    CompleteQuestForAdButton::ShowAd() = [&] {
        ads++;
        return ad = Promise<bool>::Create();
    };
    auto quest = tracker.AddQuest("watch_bonus", 0, 2);
    tracker.AddQuest("waiting", 0, 1, clock.now.Value() + 600);
    int increments = 0;
    ModulesUp();
    Open();
    Tap(*Tracker().questsPanel->openButton);
    Frames(1);
    auto rows = Rows<QuestView>(Tracker().questsPanel);
    ASSERT_EQ(rows.size(), 2u);
    auto* button = rows[0]->Get<CompleteQuestForAdButton>();
    EXPECT_TRUE(button->watchAdButton->GetObject().ActiveSelf());
    EXPECT_FALSE(rows[1]->Get<CompleteQuestForAdButton>()->watchAdButton->GetObject().ActiveSelf()); // cooling down
    tracker.onIncrement = [&](const std::string& id, int amount) {
        increments++;
        EXPECT_EQ(id, "watch_bonus");
        quest->progress += amount;
    };
    button->OnWatchAdClick();
    // The first promise is still open here, so ads must stay at 1.
    button->OnWatchAdClick(); // a second tap while the ad runs does nothing
    EXPECT_EQ(ads, 1);
    ad->Resolve(true);
    EXPECT_EQ(increments, 1);
    // One finished ad adds one step: 0 + 1 of 2.
    EXPECT_EQ(rows[0]->progressText->text, "1/2");
    EXPECT_FALSE(button->WatchingAd());
    // An ad closed early pays nothing.
    button->OnWatchAdClick();
    // Resolves the second ad's promise. False must leave the increments at 1.
    ad->Resolve(false);
    EXPECT_EQ(increments, 1);
    CompleteQuestForAdButton::ShowAd() = {};
}

} // namespace
