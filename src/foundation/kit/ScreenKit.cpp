/*
 * Gives screens shared steps for their entrances, input, covers, music and payouts. The `SetTo...`
 * and `SetOff...` helpers hide a part and return its authored value; the caller keeps that value
 * and passes it to `ScaleIn`, `FadeIn` or `MoveAnchored`, which put the part back at a chosen time
 * in a sequence. The payout helpers credit the store first and then start the fly-in.
 */
#include "foundation/kit/ScreenKit.h"

#include "engine/scene/Input.h"
#include "engine/scene/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/UserData.h"
#include "foundation/kit/CurrencyEffectController.h"
#include "foundation/media/FadeController.h"
#include "foundation/media/MainController.h"
#include "foundation/shell/MobileController.h"
#include "ui/windows/WindowsManager.h"

#include <algorithm>

namespace bm::screen {

// Never less than 1242 by 2208, so a 750 by 1334 screen still gets the larger distances.
Vec2 ScreenPixels() {
    Vec2 s = Input::ScreenSize();
    return {std::max(s.x, 1242.f), std::max(s.y, 2208.f)};
}

// Call once per entrance: a second call would return the zero set by the first, and the authored
// scale would be lost.
Vec3 SetToZeroScale(Object& o) {
    Vec3 s = o.GetTransform().LocalScale();
    o.GetTransform().SetLocalScale(Vec3(0));
    return s;
}

// The colour is copied before its alpha is cleared, so the returned value still holds the alpha to
// fade back to.
Color SetToTransparent(Graphic& g) {
    Color c = g.color;
    g.color.a = 0;
    g.GetObject().SetActive(false);
    return c;
}

// `dir` is multiplied axis by axis: (0, 1) at the minimum size moves the part 3 x 2208 = 6624
// units up and leaves x alone.
Vec2 SetOffAnchored(RectTransform& r, Vec2 dir) {
    Vec2 p = r.anchoredPosition;
    r.SetAnchoredPosition(p + dir * ScreenPixels() * 3.f);
    return p;
}

Vec3 SetOffLocal(Object& o, Vec2 dir) {
    Vec3 p = o.GetTransform().LocalPosition();
    Vec2 by = dir * ScreenPixels() * 3.f;
    o.GetTransform().SetLocalPosition(p + Vec3(by.x, by.y, 0));
    return p;
}

// The object is switched on right away, not at `t`. `From` makes the growth start at zero whatever
// scale the object has now.
ValueTween<Vec3>& ScaleIn(Sequence& s, float t, Object& o, Vec3 scale, float d) {
    o.SetActive(true);
    auto& tw = Tweens::Scale(o, scale, d);
    tw.From(Vec3(0));
    s.Insert(t, tw);
    return tw;
}

// No starting alpha is given here, so the graphic should already be transparent, as
// `SetToTransparent` leaves it.
ValueTween<float>& FadeIn(Sequence& s, float t, Graphic& g, float alpha, float d) {
    g.GetObject().SetActive(true);
    auto& tw = WidgetTweens::Fade(g, alpha, d);
    s.Insert(t, tw);
    return tw;
}

ValueTween<Vec2>& MoveAnchored(Sequence& s, float t, RectTransform& r, Vec2 anchored, float d) {
    r.GetObject().SetActive(true);
    auto& tw = WidgetTweens::AnchorPos(r, anchored, d);
    s.Insert(t, tw);
    return tw;
}

// The button is looked up again at each press, so one that has since gone is ignored. It must be
// reachable by touch, have its centre on the screen and have no window open above it.
void PressOnBackKey(Component& owner, const Ref<RectTransform>& button) {
    EventSystem::BackPressed().Subscribe(&owner, [button] {
        RectTransform* r = button.Get();
        Button* b = r ? r->Get<Button>() : nullptr;
        if (!b || !EventSystem::WouldReceiveTouch(*b)) return;
        Vec2 centre = r->ScreenRect().Center(), screen = Input::ScreenSize();
        // A button still parked off screen by an entrance must not answer the key.
        if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return;
        for (WindowsManager* windows : World::FindAll<WindowsManager>())
            if (windows->GetTopWindow()) return;
        b->Press();
    });
}

void BlockInput() {
    if (MobileController* shell = MobileController::Shell()) shell->DisableInput();
}

void UnblockInput() {
    if (MobileController* shell = MobileController::Shell()) shell->EnableInput();
}

void CoverShow(std::function<void()> whenCovered) { FadeController::Show(std::move(whenCovered)); }

void CoverHide(std::function<void()> whenClear) { FadeController::Hide(std::move(whenClear)); }

void DimMusic() {
    if (MainController* main = MainController::Instance()) main->DimBackgroundMusic(false);
}

void RestoreMusic() {
    if (MainController* main = MainController::Instance()) main->OriginalBackgroundMusic(false);
}

// The list itself is not changed, so its references stay in it for the caller to clear.
void DestroyAllObject(const std::vector<Ref<Object>>& instantiated) {
    for (const auto& o : instantiated)
        if (o) Object::Destroy(*o);
}

// The coins are stored before the animation and do not depend on it: without an effect controller
// the payment still counts.
void PayCoins(int coins, Vec2 from) {
    UserData::AddCoins(coins);
    if (auto* flyIn = CurrencyEffectController::Existing())
        flyIn->SpawnCoins(coins, from, PanelCoin::Instance(), Color(1, 1, 1, 1));
}

// A quarter of the panel's height above its top edge: y 100 and height 80 give 200, with the edge
// at 180. A null panel gives the origin.
Vec2 AbovePanel(RectTransform* panel) {
    if (!panel) return Vec2(0);
    Rect r = panel->ScreenRect();
    return {r.Center().x, r.y + r.height * 1.25f};
}

void PayExperience(int experience, Vec2 from) {
    UserData::AddExperience(experience);
    if (auto* flyIn = CurrencyEffectController::Existing())
        flyIn->SpawnExperience(experience, from, PanelExperience::Instance(), Color(1, 1, 1, 1));
}

} // namespace bm::screen
