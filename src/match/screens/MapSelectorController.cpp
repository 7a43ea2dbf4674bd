/*
 * Drives the map picker from one index into allMaps: the start routine loads the catalogue and
 * finds the stored map, Step moves the index, and UpdateMapUI followed by UpdateButtonAndBubbleUI
 * redraws the screen. That order matters, because the first resets the picture to white and the
 * second darkens it for a mission map. The entrance is kept as a sequence, which Back plays in
 * reverse while separate tweens shrink the widgets outside it. Buying and equipping change the
 * stored state first and then redraw from it.
 */
#include "match/screens/MapSelectorController.h"

#include "arena/missions/MissionSet.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/core/Extensions.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/util/Localization.h"

#include <cctype>

namespace bm {

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF, and a plain char may be negative. The conversion goes byte by byte, so in the default C
    // locale the bytes of accented UTF-8 letters come through unchanged.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Grows from whatever scale the widget has now, so the caller sets the starting scale first.
// Either pointer may be null and its half is then skipped.
void PopTo(RectTransform* r, CanvasGroup* g, float delay) {
    if (r) Tweens::Scale(r->GetObject(), 1.f, 0.25f).SetEase(Ease::OutBack).SetDelay(delay);
    if (g) WidgetTweens::Fade(*g, 1, 0.25f).SetDelay(delay);
}
} // namespace

void MapSelectorController::Describe(Fields<MapSelectorController>& f) {
    using C = MapSelectorController;
    f.Inherit<Component>();
    f("overlay", &C::overlay)("buttonBack", &C::buttonBack)("canvasGroupButtonBack", &C::canvasGroupButtonBack);
    f("panelCoins", &C::panelCoins)("canvasGroupPanelCoins", &C::canvasGroupPanelCoins);
    f("buttonPreviousMap", &C::buttonPreviousMap)("canvasGroupPreviousMap", &C::canvasGroupPreviousMap);
    f("buttonNextMap", &C::buttonNextMap)("canvasGroupNextMap", &C::canvasGroupNextMap);
    f("panelBubble", &C::panelBubble)("canvasGroupBubble", &C::canvasGroupBubble);
    f("panelBubbleMission", &C::panelBubbleMission)("panelBubbleBuy", &C::panelBubbleBuy);
    f("buttonBuy", &C::buttonBuy)("canvasGroupButtonBuy", &C::canvasGroupButtonBuy);
    f("buttonSelect", &C::buttonSelect)("canvasGroupButtonSelect", &C::canvasGroupButtonSelect);
    f("buttonEquip", &C::buttonEquip)("canvasGroupButtonEquip", &C::canvasGroupButtonEquip);
    f("textMapName", &C::textMapName)("icon", &C::icon)("iconNew", &C::iconNew)("textPrice", &C::textPrice);
    f("iconLock", &C::iconLock)("lockedTint", &C::lockedTint);
    f("textMission", &C::textMission)("textPercentage", &C::textPercentage)("sliderPercentage", &C::sliderPercentage);
    f("textCoins", &C::textCoins);
    f.Op("NextMap", &C::NextMap).Op("PreviousMap", &C::PreviousMap).Op("BuyMap", &C::BuyMap);
    f.Op("EquipMap", &C::EquipMap).Op("Back", &C::Back);
}

void MapSelectorController::Start() {
    screen::PressOnBackKey(*this, buttonBack);
    StartRoutine(StartRoutineBody());
}

void MapSelectorController::OnDestroy() {
    // The sequence is created with auto-kill off, so it has to be killed by hand when the
    // component goes.
    if (Tween* t = animationSequence.Get()) t->Kill();
}

// Fills the screen with its final content first, then hides it and animates it in. Input stays
// blocked until the sequence completes.
Routine MapSelectorController::StartRoutineBody() {
    screen::BlockInput();
    if (!Map::Initialized()) Map::Init();
    allMaps = Map::GetAllMaps();
    std::string stored = SecurePrefs::ReadString("user_map_scene_name");
    // Index 0 stands when no catalogue map carries the stored scene name, for example when nothing
    // has been stored yet.
    mapIndex = 0;
    for (size_t i = 0; i < allMaps.size(); i++)
        if (allMaps[i]->mapSceneName == stored) {
            mapIndex = static_cast<int>(i);
            break;
        }
    if (textCoins) textCoins->text = Grouped(UserData::Coins());
    // The redraws come before the hiding below, so that texts, picture and active buttons are
    // already right when the widgets grow in.
    UpdateMapUI(false);
    UpdateButtonAndBubbleUI(false);
    if (overlay) overlay->SetAlpha(0);
    std::pair<RectTransform*, CanvasGroup*> staged[] = {{buttonBack.Get(), canvasGroupButtonBack.Get()},
                                                        {panelCoins.Get(), canvasGroupPanelCoins.Get()},
                                                        {buttonPreviousMap.Get(), canvasGroupPreviousMap.Get()},
                                                        {buttonNextMap.Get(), canvasGroupNextMap.Get()},
                                                        {panelBubble.Get(), canvasGroupBubble.Get()},
                                                        {buttonSelect.Get(), canvasGroupButtonSelect.Get()},
                                                        {buttonBuy.Get(), canvasGroupButtonBuy.Get()},
                                                        {buttonEquip.Get(), canvasGroupButtonEquip.Get()}};
    // All eight pairs start invisible, but only the first four are brought in by the sequence. The
    // bubble and the three action buttons wait for the animated redraw in OnComplete.
    for (auto [r, g] : staged) {
        if (r) r->GetObject().GetTransform().SetLocalScale(Vec3(0));
        if (g) g->SetAlpha(0);
    }
    if (icon) icon->GetObject().GetTransform().SetLocalScale(Vec3(0));
    if (textMapName) {
        textMapName->GetObject().GetTransform().SetLocalScale(Vec3(0));
        textMapName->color.a = 0;
    }
    Sequence& s = Tweens::NewSequence();
    // Auto-kill is off so that the finished sequence survives for Back to rewind.
    s.SetTarget(this).SetAutoKill(false);
    if (overlay) s.Insert(0, WidgetTweens::Fade(*overlay, 1, 0.25f));
    // The overlay fades during the first 0.25 seconds, then the four widgets start 0.05 seconds
    // apart, at 0.25, 0.30, 0.35 and 0.40. The last one ends at 0.65, the figure Back uses for its
    // own length.
    float at = 0.25f;
    for (auto [r, g] : {staged[0], staged[1], staged[2], staged[3]}) {
        if (r) s.Insert(at, Tweens::Scale(r->GetObject(), 1.f, 0.25f).SetEase(Ease::OutBack));
        if (g) s.Insert(at, WidgetTweens::Fade(*g, 1, 0.25f));
        at += at == 0.25f ? 0.05f : 0.05f;
    }
    // The callback holds a Ref and tests it, rather than using this directly, so a controller that
    // has gone by then is not touched.
    Ref<MapSelectorController> self(this);
    s.OnComplete([self] {
        if (!self) return;
        self->UpdateMapUI(true);
        self->UpdateButtonAndBubbleUI(true);
        screen::UnblockInput();
    });
    animationSequence = Ref<Tween>(&s);
    co_return;
}

// Without animation the tween still runs, with a duration of 0, so both cases share one path.
void MapSelectorController::UpdateIconNew(bool show, bool animate) {
    Object* badge = iconNew.Get();
    if (!badge) return;
    // Stops a tween left from the previous map; otherwise a grow and a shrink could both drive the
    // badge's scale when the player steps quickly.
    Tweens::KillAll(*badge);
    float t = animate ? 0.1f : 0;
    if (show) {
        badge->GetTransform().SetLocalScale(Vec3(0));
        Tweens::Scale(*badge, 1.f, t).SetEase(Ease::OutBack);
    } else {
        Tweens::Scale(*badge, 0.f, t).SetEase(Ease::InBack);
    }
}

// Draws the picture, name and badge of the map at mapIndex. With animate, picture and name also
// pop from half to full size and fade to full alpha.
void MapSelectorController::UpdateMapUI(bool animate) {
    if (allMaps.empty()) return;
    const MapItem& map = *allMaps[mapIndex];
    if (RawImage* i = icon.Get()) {
        i->texture = Ref<Texture>(Map::GetMapIcon(map.id));
        // White removes the mission tint of the map shown before, while the current alpha is kept
        // so that a fade in progress does not jump.
        i->color = Color{1, 1, 1, i->color.a};
    }
    if (textMapName) textMapName->text = Upper(vorn::Localization::Say(map.id));
    UpdateIconNew(map.isNewAndNotEquipped(), animate);
    if (!animate) return;
    if (RawImage* i = icon.Get()) {
        Tweens::KillAll(i->GetObject());
        i->GetObject().GetTransform().SetLocalScale(Vec3(0.5f));
        Tweens::Scale(i->GetObject(), 1.f, 0.25f).SetEase(Ease::OutBack);
        WidgetTweens::Fade(*i, 1, 0.25f);
    }
    if (Text* t = textMapName.Get()) {
        Tweens::KillAll(t->GetObject());
        t->GetObject().GetTransform().SetLocalScale(Vec3(0.5f));
        Tweens::Scale(t->GetObject(), 1.f, 0.25f).SetEase(Ease::OutBack);
        WidgetTweens::Fade(*t, 1, 0.25f);
    }
}

// Hides the three buttons and the bubble, then shows what suits the map. An unlocked map gets
// either Select or Equip, depending on whether it is the stored one; a locked map gets the bubble
// with its mission part or its buy part. Call it after UpdateMapUI, which would otherwise wipe out
// the mission tint.
void MapSelectorController::UpdateButtonAndBubbleUI(bool animate) {
    if (allMaps.empty()) return;
    const MapItem& map = *allMaps[mapIndex];
    for (RectTransform* r : {buttonSelect.Get(), buttonEquip.Get(), buttonBuy.Get(), panelBubble.Get()})
        if (r) r->GetObject().SetActive(false);
    if (iconLock) iconLock->SetActive(!map.isUnlocked());
    if (map.isUnlocked()) {
        // In use is decided by comparing scene names with the store, so a redraw after EquipMap
        // picks up the new choice without a flag kept here.
        bool inUse = map.mapSceneName == SecurePrefs::ReadString("user_map_scene_name");
        if (buttonSelect) buttonSelect->GetObject().SetActive(!inUse);
        if (buttonEquip) buttonEquip->GetObject().SetActive(inUse);
    } else if (panelBubble) {
        panelBubble->GetObject().SetActive(true);
        if (panelBubbleMission) panelBubbleMission->SetActive(false);
        if (panelBubbleBuy) panelBubbleBuy->SetActive(false);
        if (map.isMission()) {
            if (panelBubbleMission) panelBubbleMission->SetActive(true);
            MissionSet* set = MissionSet::Current();
            Mission::Data* data = set ? set->GetData(map.id) : nullptr;
            if (textMission && set) textMission->text = set->ToString(map.id);
            // Without a mission set or data for this map both numbers fall back to 0, so the
            // bubble still has something to show.
            float value = data ? data->value : 0, target = data ? data->target : 0;
            if (textPercentage) textPercentage->text = Extensions::Format(value) + "/" + Extensions::Format(target);
            if (Slider* sl = sliderPercentage.Get()) {
                sl->SetValue(0, false);
                // A value of 3 with a target of 12 fills the bar to 0.25. A target of 0 gives an
                // empty bar and avoids a division by zero.
                WidgetTweens::Value(*sl, target > 0 ? value / target : 0, 0.25f);
            }
            // Darkened, not blacked out: the player still sees which map the
            // mission leads to, under its padlock.
            if (icon) icon->color = Color{lockedTint.r, lockedTint.g, lockedTint.b, icon->color.a};
        } else {
            if (buttonBuy) buttonBuy->GetObject().SetActive(true);
            if (panelBubbleBuy) panelBubbleBuy->SetActive(true);
            if (textPrice) textPrice->text = Extensions::Format(map.price);
        }
    }
    if (!animate) return;
    std::pair<RectTransform*, CanvasGroup*> all[] = {{buttonSelect.Get(), canvasGroupButtonSelect.Get()},
                                                     {buttonEquip.Get(), canvasGroupButtonEquip.Get()},
                                                     {buttonBuy.Get(), canvasGroupButtonBuy.Get()},
                                                     {panelBubble.Get(), canvasGroupBubble.Get()}};
    for (auto [r, g] : all) {
        if (!r) continue;
        // Running tweens are stopped before the scale is reset, so an earlier pop cannot keep
        // writing over the new one.
        Tweens::KillAll(r->GetObject());
        r->GetObject().GetTransform().SetLocalScale(Vec3(0.5f));
        PopTo(r, g, 0);
    }
}

// Both arrow buttons end up here. Steps are ignored while the screen is leaving, since a redraw
// would start widgets growing again in the middle of Back's shrink.
void MapSelectorController::Step(int delta) {
    if (allMaps.empty() || leaving) return;
    mapIndex = screen::StepIndex(mapIndex, delta, static_cast<int>(allMaps.size()));
    UpdateMapUI(true);
    UpdateButtonAndBubbleUI(true);
}

void MapSelectorController::NextMap() { Step(1); }
void MapSelectorController::PreviousMap() { Step(-1); }

// Buys the map on show and equips it at once. An empty catalogue or an already unlocked map
// returns before any coins are touched, so a second press does not charge twice.
void MapSelectorController::BuyMap() {
    if (allMaps.empty()) return;
    const MapItem& map = *allMaps[mapIndex];
    if (map.isUnlocked()) return;
    // Too few coins leads to the shop, when an app controller exists, and leaves coins and map as
    // they were. Having exactly the price is enough.
    if (UserData::Coins() < map.price) {
        if (AppController* app = AppController::Existing()) app->OpenShop();
        return;
    }
    // The price and the map go into the one save the unlock makes: a game
    // closed in between must not keep the coins spent without the map.
    SecurePrefs::AddLong("coins", -map.price);
    Map::UnlockMap(map.id);
    // Raised after the coins have been taken, so listeners receive the reduced balance.
    UserData::CoinsChanged().Raise(UserData::Coins());
    Map::EquipMap(map.id);
    if (textCoins) textCoins->text = Grouped(UserData::Coins());
    // The redraw follows EquipMap because the badge and the Select or Equip choice are read afresh
    // from the map and the store.
    UpdateMapUI(false);
    UpdateButtonAndBubbleUI(true);
}

// Stores the shown map as the chosen one, refusing a locked map, and redraws before Navigation is
// told to show it.
void MapSelectorController::EquipMap() {
    if (allMaps.empty()) return;
    const MapItem& map = *allMaps[mapIndex];
    if (!map.isUnlocked()) return;
    Map::EquipMap(map.id);
    UpdateMapUI(false);
    UpdateButtonAndBubbleUI(true);
    Navigation::ShowChosenMap();
}

// Closes the screen once: leaving is set on the first call and is not reset, so repeated presses
// do nothing.
void MapSelectorController::Back() {
    if (leaving) return;
    leaving = true;
    screen::BlockInput();
    // Long enough for the rewind of the 0.65 second entrance as well as for the 0.25 second tweens
    // started below.
    float D = 0.65f;
    if (Tween* t = animationSequence.Get()) t->SmoothRewind();
    std::pair<RectTransform*, CanvasGroup*> all[] = {{panelBubble.Get(), canvasGroupBubble.Get()},
                                                     {buttonSelect.Get(), canvasGroupButtonSelect.Get()},
                                                     {buttonBuy.Get(), canvasGroupButtonBuy.Get()},
                                                     {buttonEquip.Get(), canvasGroupButtonEquip.Get()}};
    for (auto [r, g] : all) {
        // A widget still at scale 0 was not brought in for this map and has nothing to shrink.
        if (!r || r->GetObject().GetTransform().LocalScale().x <= 0) continue;
        Tweens::KillAll(r->GetObject());
        Tweens::Scale(r->GetObject(), 0.f, 0.25f).SetEase(Ease::InBack);
        if (g) WidgetTweens::Fade(*g, 0, 0.25f);
    }
    for (Object* o :
         {iconNew.Get(), icon ? &icon->GetObject() : nullptr, textMapName ? &textMapName->GetObject() : nullptr})
        if (o && o->GetTransform().LocalScale().x > 0) Tweens::Scale(*o, 0.f, 0.25f).SetEase(Ease::InBack);
    // Serves purely as a timer: the setter ignores the value running from 0.65 to 0, and the work
    // is done on completion. That callback captures nothing, so it does not rely on the controller
    // whose scene it destroys.
    Tweens::To<float>([D] { return D; }, [](const float&) {}, 0.f, D).SetTarget(this).OnComplete([] {
        screen::UnblockInput();
        // By name, not the top of the stack: a screen opened over this one while
        // it closed (the shop from the coin counter) must not be closed instead.
        AdditiveSceneManager::Instance().DestroyScene("MapSelector");
        Navigation::ShowMenu();
    });
}

} // namespace bm
