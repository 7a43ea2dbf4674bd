#pragma once
// The mode selector, scene "GameModeSelector": one card per game mode, in mode
// order; tapping a card makes it the only selected one and stores the mode
// that the next match plays. A stored mode without a card selects card 0.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

class GameModeUI : public Component {
public:
    bool enabledMode = false;
    Ref<Image> background;
    Ref<RectTransform> backgroundRectTransform;
    Ref<Text> textMode, textDescription;

    void ToggleOn();
    void ToggleOff();
    bool Toggle();
    void UpdateUI();
    /// The card's button: selects this card.
    void Select();

    static void Describe(Fields<GameModeUI>& f) {
        f.Inherit<Component>();
        f("enabledMode", &GameModeUI::enabledMode)("background", &GameModeUI::background);
        f("backgroundRectTransform", &GameModeUI::backgroundRectTransform);
        f("textMode", &GameModeUI::textMode)("textDescription", &GameModeUI::textDescription);
        f.Op("Select", &GameModeUI::Select);
    }
};

class GameModeUIController : public SceneSingleton<GameModeUIController> {
public:
    std::vector<Ref<GameModeUI>> gameModes;
    float enabledSizeBackgroundModifier = -5;
    Ref<Sprite> enabledSpriteBackground, disabledSpriteBackground;
    Color enabledColorBackground{1, 235 / 255.f, 4 / 255.f, 1};
    float disabledSizeBackgroundModifier = 0;
    Color disabledColorBackground{0, 0, 0, 1};

    void ToggleGameMode(GameModeUI& card);
    void ToggleGameMode(int mode);

    static void Describe(Fields<GameModeUIController>& f);
};

class GameModeSelectorController : public SceneSingleton<GameModeSelectorController> {
public:
    float animationDuration = 0.25f;
    Ref<Image> background;
    Ref<RectTransform> backButton, middle;
    Ref<GameModeUIController> gameModeUIController;

    void Start() override;
    void ShowUserInterface();
    void Back();

    static void Describe(Fields<GameModeSelectorController>& f);

private:
    Routine BackThen();
    Color originalColorBackground{0, 0, 0, 0.8f};
    Vec3 originalPositionMiddle{0};
    bool leaving = false;
};

} // namespace bm
