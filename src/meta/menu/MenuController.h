#pragma once
// The main menu, scene "Menu": the name tag, the chosen mode's best score, the
// experience, the chosen map's backdrop, and the way into a match through the
// loading screen. It answers the road's requests (`Navigation`): screens opened
// from here ask for the menu back when they close, and the loading screen asks
// for the match when its bar is full.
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
    static inline bool isFirstLaunch = true;
    static inline bool isFirstBuff = true;

    float animationDuration = 0.25f;
    Ref<RectTransform> topBar, title, playerTag, playButton, leftBar, rightBar, bottomBar, panelGDPR;
    Ref<Text> welcomeText, highScoreValue;
    /// Drawn over the whole menu while a screen that leaves it in place (shop,
    /// coin wheel, daily challenge, buff) is open, together with the top bar
    /// and the logo fading out, so that such a screen reads as its own.
    Ref<Image> shade;
    float shadeAlpha = 0.85f;
    Ref<PanelExperience> playerExperience;
    Ref<RectTransform> playerCoin;
    /// The little crowd in front of the backdrop, in the player's looks.
    Ref<AvatarView> preview;
    Ref<InputField> tagValue;
    std::vector<Ref<Object>> maps;
    std::string playerName;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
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
    void UpdateShade();

    bool isInitialized = false, leaving = false, shaded = false;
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
