#pragma once
// The main menu, scene "Menu": the name tag, the chosen mode's best score, the
// experience, the chosen map's backdrop, and the way into a match through the
// loading screen. Screens opened from here call ShowUserInterface when they
// close; the loading screen calls LoadGameScene when its bar is full.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "foundation/core/ActionQueue.h"
#include "foundation/core/Singleton.h"
#include "foundation/kit/Panels.h"

#include <memory>
#include <vector>

namespace bm {

class AvatarView;

class MenuController : public SceneSingleton<MenuController> {
public:
    /// Open the coin wheel at the next menu start (set by the result screens).
    static inline bool loadGacha = false;
    static inline bool isFirstLaunch = true;
    static inline bool isFirstBuff = true;

    float animationDuration = 0.25f;
    Ref<RectTransform> topBar, title, playerTag, playButton, leftBar, rightBar, bottomBar, panelGDPR;
    Ref<Text> welcomeText, highScoreValue;
    Ref<PanelExperience> playerExperience;
    Ref<RectTransform> playerCoin;
    /// The little crowd in front of the backdrop, in the player's looks.
    Ref<AvatarView> preview;
    Ref<InputField> tagValue;
    std::vector<Ref<Object>> maps;
    std::string playerName;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void ShowUserInterface();
    void SetMapMenu();
    void LoadLoadingScene();
    void LoadGameScene();
    void Settings() { Navigate("Settings"); }
    void GameModeSelector() { Navigate("GameModeSelector"); }
    void CosmeticSelector() { Navigate("Cosmetics"); }
    void MapsSelector() { Navigate("MapSelector"); }
    void Shop();
    /// The consent reminder: shown only while a consent is missing, no consent
    /// screen is open and consent applies to the player.
    void UpdateGDPRUI();
    /// Refreshes the reminder once the consent screen has gone.
    void UpdateGDPRUIWait();
    void ShowGDPR();
    /// Opens the event screen on the event `id` (the event badge).
    void ShowEventReward(const std::string& id);

    /// The name tag's current text.
    std::string PlayerTagValue() const;

    static void Describe(Fields<MenuController>& f);

private:
    void Initialize();
    float Show();
    float Hide();
    void Navigate(const std::string& scene, std::function<void(bool, Scene*)> loaded = {});
    Routine HideThen(std::function<void()> then);
    Routine WaitForConsentScreen();
    void RefreshTexts();

    bool isInitialized = false, leaving = false;
    // A screen opened from the menu has not come back yet: a second tap on
    // another button while the bars slide away opens nothing.
    bool navigating = false;
    std::unique_ptr<ActionQueue> actions;
    Vec2 originalPositionTopBar{0}, originalPositionLeftBar{0}, originalPositionRightBar{0},
        originalPositionBottomBar{0};
    Vec3 originalScaleTitle{1}, originalScalePlayerTag{1}, originalScalePlayButton{1};
    Color originalColorWelcomeText{1, 1, 1, 1};
};

} // namespace bm
