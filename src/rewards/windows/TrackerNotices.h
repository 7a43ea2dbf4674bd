#pragma once
// What points the player at the quests window from elsewhere: the toast
// that pops up when a quest or achievement becomes claimable, the badge that
// shows while a reward waits, and the button that opens the window. All
// three follow the tracker only while they live.
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "ui/windows/Window.h"

#include <optional>

namespace bm {

struct NotificationArgs {
    bool isQuest = false;
    int32_t reward = 0;
    std::string name;
};

class NotificationWindow : public WindowWithArgs<NotificationArgs> {
public:
    using Args = NotificationArgs;
    Ref<Text> itemNameText, rewardText;
    Ref<Button> viewButton;
    float stayDuration = 0.5f;
    Ref<Object> questTitle, achievementTitle;

    static void Describe(Fields<NotificationWindow>& f) {
        f.Inherit<Window>();
        f("itemNameText", &NotificationWindow::itemNameText)("rewardText", &NotificationWindow::rewardText);
        f("viewButton", &NotificationWindow::viewButton)("stayDuration", &NotificationWindow::stayDuration);
        f("questTitle", &NotificationWindow::questTitle)("achievementTitle", &NotificationWindow::achievementTitle);
    }

    void Init(WindowsManager& manager) override;
    void OnHidden() override;
    using WindowWithArgs<NotificationArgs>::OnStartShowing;
    void OnStartShowing(const NotificationArgs& args) override;

    void OnQuestUpdated(const QuestData& data);
    void OnAchievementUpdated(const AchievementData& data);
    void OnViewClick();

private:
    void Watch(IProgressTracker* tracker);
    /// Shows the toast at its turn: once no banner holds the top of the
    /// screen and no other window is up, whose title and tabs it would cover.
    void Request(const NotificationArgs& args);
    bool MayShow();
    Routine HideLater(float seconds);
    std::optional<NotificationArgs> waiting;
    Vec2 place{0}; // as authored, kept while no screen offers another
    bool clickedView = false;
    IProgressTracker* progressTracker = nullptr;
};

/// The badge: its object is active exactly while some reward waits to be claimed.
class ProgressNotificator : public Component {
public:
    static void Describe(Fields<ProgressNotificator>& f) { f.Inherit<Component>(); }
    void Awake() override;
    void CheckAvaialbility();

private:
    IProgressTracker* progressTracker = nullptr;
};

/// Opens the quests window; hides itself when the game has no tracker.
class OpenProgressTrackerButton : public Component, public PointerClickHandler {
public:
    static void Describe(Fields<OpenProgressTrackerButton>& f) { f.Inherit<Component>(); }
    void OnEnable() override;
    void OnPointerClick(PointerEventData&) override;
};

} // namespace bm
