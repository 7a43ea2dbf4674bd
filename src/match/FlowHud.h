#pragma once
// The head-up pieces that the Classic, Solo and Stay flows share: the warm-up
// countdown, the match clock with its end-time warning, the steering hint, the
// size-up and size-down icons, the live ranking rows and the off-screen
// markers. Each flow holds these pieces and feeds them its widgets; the rules
// are written once here.
#include "arena/avatar/Player.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/kit/ScreenRules.h"

#include <functional>
#include <string>
#include <vector>

namespace bm {

/// The warm-up countdown before the match starts.
struct WarmUpCountdown {
    Ref<Text> text;
    Ref<RectTransform> panel;
    Ref<CanvasGroup> group;
    float timer = 3;
    float pulseCounter = 0;

    void Stage();
    void Show();
    /// One frame of the countdown; true on the frame it reaches zero.
    bool Tick(float dt);
};

/// The match clock's end-time warning: intermediate warnings at each
/// threshold, then the last one that stays and beats every second.
struct EndTimeWarning {
    Ref<Text> text;
    Ref<RectTransform> panel;
    Ref<CanvasGroup> group;
    std::vector<float> thresholds;
    float showDuration = 1;
    size_t index = 0;
    float pulseCounter = 0;
    bool fadingOut = false;
    bool busy = false;

    void Update(float gameTimer, float dt);
};

/// The hint to drag, shown in the warm-up and gone at the first touch.
struct SteeringHint {
    Ref<RectTransform> panel, arrow, hand;
    Ref<CanvasGroup> group, arrowGroup, handGroup;
    bool fadingOut = false;

    void Stage();
    void Show();
    void Update(bool started);
};

/// The icons that greet a level up or down of the human.
struct SizeIcons {
    Ref<RectTransform> up, down;
    Ref<CanvasGroup> upGroup, downGroup;

    void Bind(Player& human, const EngineObject* owner);
    static void Play(RectTransform* icon, CanvasGroup* group);
};

/// One row of the live ranking.
class RankUI : public Component {
public:
    Ref<RectTransform> rect;
    Ref<Image> background;
    Ref<Text> textValue;
    Color defaultColor{1, 1, 1, 0.85f};
    Color playerColor{1, 0.77f, 0.19f, 1};

    void Initialize();
    void Set(int rankNumber, int score, const std::string& name, bool isBot, Color color);
    void Show(bool force);
    void Hide(bool force, bool disableAfterCompletion);
    bool IsShowing() const { return isShowing; }
    void SetShowing(bool on) { isShowing = on; }

    static void Describe(Fields<RankUI>& f) {
        f.Inherit<Component>();
        f("rect", &RankUI::rect)("background", &RankUI::background)("textValue", &RankUI::textValue);
        f("defaultColor", &RankUI::defaultColor)("playerColor", &RankUI::playerColor);
    }

private:
    bool isShowing = false;
    bool isInitialized = false;
    float hideXPos = 0;
    float showXPos = 0;
};

/// An arrow at the screen's edge pointing at a bot out of view.
class NavigationUI : public Component {
public:
    Ref<Text> textName;
    Ref<Graphic> arrow;
    Ref<RectTransform> arrowRect;

    void Init(const std::string& name, Color color);

    static void Describe(Fields<NavigationUI>& f) {
        f.Inherit<Component>();
        f("textName", &NavigationUI::textName)("arrow", &NavigationUI::arrow)("arrowRect", &NavigationUI::arrowRect);
    }
};

/// The live ranking of all avatars, the human's own row, the leader and
/// threat marks. Classic slides rows in and out; Stay only rewrites them.
class LiveRanking {
public:
    std::vector<Ref<RankUI>> rows;
    Ref<RankUI> own;
    std::vector<Ref<Player>> sorted;

    /// The rows at spawn order; Classic initialises and marks them shown.
    void Begin(const std::vector<Ref<Player>>& all, bool slide);
    /// Resorts and rewrites the rows (one late update).
    void Update(const std::vector<Ref<Player>>& all, const Player* human, bool slide);
    /// Trophy for a levelled leader, skull for anyone above the human.
    void UpdateMarks(const Player* human);
    /// The human's 0-based place in the sorted list, or none.
    std::optional<size_t> HumanPosition() const;
};

/// Markers for the bots out of view, one per bot in spawn order.
class OffscreenMarkers {
public:
    std::vector<Ref<NavigationUI>> markers;

    /// Makes one marker per bot; `created` receives each new object.
    void Create(const std::vector<Ref<Player>>& all, const std::string& markerTemplate, Object* parent,
                const std::function<void(Object&)>& created);
    void Update(const std::vector<Ref<Player>>& all);
    /// Hides the marker of an avatar that was just eliminated.
    void Remove(const std::vector<Ref<Player>>& all, const Player& eliminated);
};

} // namespace bm
