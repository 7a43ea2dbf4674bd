/*
 * Shows the mode cards, keeps one of them selected and stores its index as the mode to play. A tap
 * reaches GameModeUI::Select, which has GameModeUIController switch the other cards off and this
 * one on, then save. Each card redraws itself from the sizes, sprites and colours held by that
 * controller. GameModeSelectorController slides the cards in with the stored mode applied, and on
 * Back animates them out before it closes the scene.
 */
#include "match/screens/GameModeSelectorController.h"

#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/Navigation.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"
#include "match/screens/ScreenRules.h"

#include <algorithm>

namespace bm {

// ---- one card -----------------------------------------------------------------

void GameModeUI::ToggleOn() {
    enabledMode = true;
    UpdateUI();
}

void GameModeUI::ToggleOff() {
    enabledMode = false;
    UpdateUI();
}

bool GameModeUI::Toggle() {
    enabledMode = !enabledMode;
    UpdateUI();
    return enabledMode;
}

// The look comes from the controller, so without one only the enabledMode flag changes.
void GameModeUI::UpdateUI() {
    GameModeUIController* c = GameModeUIController::Instance();
    if (!c) return;
    // The modifier is an inset: 0 keeps the background on its anchors, while -5 gives offsets of
    // -5 and 5 and pushes it 5 units out on every side.
    float s = enabledMode ? c->enabledSizeBackgroundModifier : c->disabledSizeBackgroundModifier;
    if (RectTransform* r = backgroundRectTransform.Get()) {
        r->SetOffsetMin({s, s});
        r->SetOffsetMax({-s, -s});
    }
    Image* b = background.Get();
    if (!b) return;
    // A colour tween still running from an earlier selection would overwrite the colour set below.
    Tweens::KillAll(*b);
    if (!enabledMode) {
        b->sprite = c->disabledSpriteBackground;
        b->color = c->disabledColorBackground;
        return;
    }
    // Input stays blocked until the colour tween completes, so another card cannot be tapped
    // during those 0.25 seconds.
    screen::BlockInput();
    b->sprite = c->enabledSpriteBackground;
    WidgetTweens::Colour(*b, c->enabledColorBackground, 0.25f).OnComplete([] { screen::UnblockInput(); });
}

void GameModeUI::Select() {
    if (GameModeUIController* c = GameModeUIController::Instance()) c->ToggleGameMode(*this);
}

// ---- the cards ----------------------------------------------------------------

void GameModeUIController::Describe(Fields<GameModeUIController>& f) {
    using C = GameModeUIController;
    f.Inherit<Component>();
    f("gameModes", &C::gameModes)("enabledSizeBackgroundModifier", &C::enabledSizeBackgroundModifier);
    f("enabledSpriteBackground", &C::enabledSpriteBackground)("enabledColorBackground", &C::enabledColorBackground);
    f("disabledSizeBackgroundModifier", &C::disabledSizeBackgroundModifier);
    f("disabledSpriteBackground", &C::disabledSpriteBackground)("disabledColorBackground", &C::disabledColorBackground);
}

// Finds the card by address and goes on with its index; a card that is not in the list changes
// nothing.
void GameModeUIController::ToggleGameMode(GameModeUI& card) {
    for (size_t i = 0; i < gameModes.size(); i++)
        if (gameModes[i].Get() == &card) {
            ToggleGameMode(static_cast<int>(i));
            return;
        }
}

void GameModeUIController::ToggleGameMode(int mode) {
    // The result is used as an index below, so it has to lie within the list whenever there are
    // cards.
    mode = screen::CardForMode(mode, static_cast<int>(gameModes.size()));
    for (size_t i = 0; i < gameModes.size(); i++)
        if (GameModeUI* card = gameModes[i].Get(); card && static_cast<int>(i) != mode) card->ToggleOff();
    if (!gameModes.empty())
        if (GameModeUI* card = gameModes[mode].Get()) card->ToggleOn();
    // Stores the mapped index and not the one passed in: with 5 cards, a stored mode of 9 selects
    // card 0 and is saved as 0.
    SecurePrefs::SetInt("user_game_mode", mode);
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

// ---- the screen ---------------------------------------------------------------

void GameModeSelectorController::Describe(Fields<GameModeSelectorController>& f) {
    using C = GameModeSelectorController;
    f.Inherit<Component>();
    f("animationDuration", &C::animationDuration)("background", &C::background)("backButton", &C::backButton);
    f("middle", &C::middle)("gameModeUIController", &C::gameModeUIController);
    f.Op("Back", &C::Back);
}

void GameModeSelectorController::Start() {
    screen::PressOnBackKey(*this, backButton);
    ShowUserInterface();
}

void GameModeSelectorController::ShowUserInterface() {
    float d = animationDuration;
    if (Image* b = background.Get()) originalColorBackground = screen::SetToTransparent(*b);
    // Keeps the resting position before the panel is moved off, as the tween below needs it as its
    // target.
    if (middle) originalPositionMiddle = screen::SetOffLocal(middle->GetObject(), {0, -1});
    // Applied before the panel slides in, so the right card is already highlighted. It takes the
    // same path as a tap and therefore also saves.
    if (GameModeUIController* c = gameModeUIController.Get()) c->ToggleGameMode(SecurePrefs::ReadInt("user_game_mode"));
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    if (Image* b = background.Get()) screen::FadeIn(s, 0, *b, 200.f / 255.f, d);
    if (middle) {
        middle->GetObject().SetActive(true);
        // Starts when the background's fade ends, so the reveal takes twice animationDuration, 0.5
        // seconds at the default.
        s.Insert(d, Tweens::MoveLocal(middle->GetObject(), originalPositionMiddle, d));
    }
}

void GameModeSelectorController::Back() {
    // Further presses while the screen closes would start the tweens and the closing routine
    // again.
    if (leaving) return;
    leaving = true;
    float d = animationDuration;
    if (middle) {
        Object& o = middle->GetObject();
        Ref<Object> r(&o);
        // Three screen heights down, for example 6000 on a screen 2000 pixels high, which carries
        // the panel well out of view.
        Vec3 down = o.GetTransform().LocalPosition() - Vec3(0, 3 * screen::ScreenPixels().y, 0);
        Tweens::MoveLocal(o, down, d).OnComplete([r] {
            if (r) r->SetActive(false);
        });
    }
    if (Image* b = background.Get()) {
        Ref<Image> rb(b);
        // Delayed by one duration, so the background fades only after the panel has left.
        WidgetTweens::Fade(*b, 0, d).SetDelay(d).OnComplete([rb] {
            if (rb) rb->GetObject().SetActive(false);
        });
    }
    StartRoutine(BackThen());
}

Routine GameModeSelectorController::BackThen() {
    // Covers the slide and the delayed fade, one duration each; a change to either has to be
    // matched here.
    co_await Wait::For(2 * animationDuration);
    Navigation::ShowMenu();
    // By name, not the top of the stack: a screen opened over this one while
    // it closed (the shop from the coin counter) must not be closed instead.
    AdditiveSceneManager::Instance().DestroyScene("GameModeSelector");
}

} // namespace bm
