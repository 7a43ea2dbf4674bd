#pragma once
// The rows and tabs of the quests window. A row shows one quest or
// achievement as the tracker reports it and carries its claim button; which
// of the row's objects show depends on the item's status. A tab is a panel
// with its own canvas group and list, opened by its header button.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/contracts/SharedRecords.h"
#include "ui/behaviours/Behaviours.h"
#include "ui/elements/ElementSet.h"
#include "ui/elements/Toolbar.h"

#include <memory>
#include <tuple>

namespace bm {

template <>
struct EnumNames<ProgressItemStatus> {
    static constexpr std::array names{"Active", "Completed", "Rewarded", "OnCooldown", "Obsolete"};
};

/// The objects of a row that show while its item has one status.
struct StatusElement {
    ProgressItemStatus status = ProgressItemStatus::Active;
    std::vector<Ref<Object>> elements;
    static void Describe(Fields<StatusElement>& f) {
        f("status", &StatusElement::status)("elements", &StatusElement::elements);
    }
};

/// The application's tracker module; none before the application exists or without one.
IProgressTracker* TrackerModule();

/// Shows only the objects listed for this status; several entries may share one.
void ApplyStatus(const std::vector<StatusElement>& elements, ProgressItemStatus status);

/// What a row shows of any item; fills the texts, icon, bar, status objects
/// and claim action, and gives the status it showed.
struct ProgressRow {
    Ref<Text> title, description, reward, progressText;
    Ref<Image> icon;
    Ref<Image> progressBar;
    Ref<AsyncButton> claimButton;
    std::vector<StatusElement> elements;
    ProgressItemStatus Fill(const ProgressItemConfig& config, IProgressData& data, const ClaimAction& claim);
};

/// A row bound to (settings, record, claim) of one item kind.
template <typename C, typename D>
class BaseProgressView : public ElementFor<std::tuple<std::shared_ptr<C>, std::shared_ptr<D>, ClaimAction>>,
                         public ProgressRow {
public:
    using Bound = std::tuple<std::shared_ptr<C>, std::shared_ptr<D>, ClaimAction>;
    static void Describe(Fields<BaseProgressView>& f) {
        f.template Inherit<Element>();
        f("title", &BaseProgressView::title)("description", &BaseProgressView::description);
        f("reward", &BaseProgressView::reward)("progressText", &BaseProgressView::progressText);
        f("icon", &BaseProgressView::icon)("progressBar", &BaseProgressView::progressBar);
        f("claimButton", &BaseProgressView::claimButton)("elements", &BaseProgressView::elements);
    }
    bool HasValue() const { return std::get<0>(this->Value()) && std::get<1>(this->Value()); }

protected:
    void OnClicked() override {}
    void OnSetUp(const Bound& v) override { SetUpRow(v); }
    /// The shared row set-up; Active when the row has nothing to show.
    ProgressItemStatus SetUpRow(const Bound& v) {
        auto& [config, data, claim] = v;
        if (!config || !data) return ProgressItemStatus::Active;
        return Fill(*config, *data, claim);
    }
};

class QuestView : public BaseProgressView<QuestConfig, QuestData> {
public:
    Event<const std::shared_ptr<QuestData>&> onQuestSetup;
    Ref<Text> cooldownText;
    static void Describe(Fields<QuestView>& f) {
        f.Inherit<BaseProgressView<QuestConfig, QuestData>>();
        f("cooldownText", &QuestView::cooldownText);
    }
    Event<const std::shared_ptr<QuestData>&>& OnQuestSetup() { return onQuestSetup; }
    /// The clock's time moved on: the countdown, or the row's new state once
    /// the cooldown is over.
    void Now_OnValueChanged(int64_t now);
    bool WatchesClock() const { return watching; }

protected:
    void OnSetUp(const Bound& v) override;

private:
    bool subscribed = false;
    bool watching = false;
};

class AchievementView : public BaseProgressView<AchievementConfig, AchievementData> {
public:
    Ref<StarBar> starBar;
    static void Describe(Fields<AchievementView>& f) {
        f.Inherit<BaseProgressView<AchievementConfig, AchievementData>>();
        f("starBar", &AchievementView::starBar);
    }

protected:
    void OnSetUp(const Bound& v) override;
};

/// One tab of the quests window.
class TabPanel : public Component {
public:
    bool showExternalOfferWallButton = true;
    Ref<Button> openButton;
    std::string title; // the window's heading while this tab is open
    Color selectedColor{1, 1, 1, 1};
    Color unselectedColor{0.5f, 0.5f, 0.5f, 1};
    static void Describe(Fields<TabPanel>& f) {
        f.Inherit<Component>();
        f("showExternalOfferWallButton", &TabPanel::showExternalOfferWallButton)("openButton", &TabPanel::openButton);
        f("title", &TabPanel::title);
    }

    void Init(std::function<void(TabPanel&)> onClick, bool showOpenButton, Color selected, Color unselected);
    void Show();
    void Hide();
    bool Ready() const { return static_cast<bool>(elementSet); }
    ElementSet* GetElementSet() const { return elementSet.Get(); }
    CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }

private:
    Ref<CanvasGroup> canvasGroup;
    Ref<ElementSet> elementSet;
    EventToken clickToken;
    bool subscribed = false;
};

} // namespace bm
