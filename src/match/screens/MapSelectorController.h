#pragma once
// The map selector, scene "MapSelector": one catalogue map at a time, stepped
// through with wrap-around; the map shown is selected when unlocked, bought
// when it is a coin map, or shows the progress of the mission that unlocks it.
// Input is blocked while it comes in and while it goes. The back key leaves
// as its Back button does.
#include "arena/catalogues/Map.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"

#include <memory>
#include <vector>

namespace bm {

class MapSelectorController : public Component {
public:
    Ref<CanvasGroup> overlay;
    Ref<RectTransform> buttonBack, panelCoins, buttonPreviousMap, buttonNextMap;
    Ref<CanvasGroup> canvasGroupButtonBack, canvasGroupPanelCoins, canvasGroupPreviousMap, canvasGroupNextMap;
    Ref<RectTransform> panelBubble;
    Ref<CanvasGroup> canvasGroupBubble;
    Ref<Object> panelBubbleMission, panelBubbleBuy;
    Ref<RectTransform> buttonBuy, buttonSelect, buttonEquip;
    Ref<CanvasGroup> canvasGroupButtonBuy, canvasGroupButtonSelect, canvasGroupButtonEquip;
    Ref<Text> textMapName, textPrice, textMission, textPercentage, textCoins;
    Ref<RawImage> icon;
    Ref<Object> iconNew;
    /// The padlock over the picture of a map not yet unlocked.
    Ref<Object> iconLock;
    /// The picture's tint while its map waits for its mission.
    Color lockedTint{0.3f, 0.32f, 0.42f, 1};
    Ref<Slider> sliderPercentage;

    void Start() override;
    void OnDestroy() override;

    void NextMap();
    void PreviousMap();
    void BuyMap();
    void EquipMap();
    void Back();
    int MapIndex() const { return mapIndex; }

    static void Describe(Fields<MapSelectorController>& f);

private:
    Routine StartRoutineBody();
    void UpdateMapUI(bool animate);
    /// The "new" badge grows in for a map not yet worn, else shrinks away.
    void UpdateIconNew(bool show, bool animate);
    void UpdateButtonAndBubbleUI(bool animate);
    void Step(int delta);

    std::vector<std::shared_ptr<MapItem>> allMaps;
    Ref<Tween> animationSequence;
    int mapIndex = 0;
    bool leaving = false;
};

} // namespace bm
