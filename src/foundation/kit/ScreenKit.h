#pragma once
// Staging and showing for every screen of the game: elements are moved out
// of sight once with their shown state kept, then brought back on one tween
// timeline. The cover and the input blocker are reached through here too, so
// that the screens depend on one small seam.
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"

#include <functional>

#include <string>
#include <vector>

namespace bm::screen {

/// Screen size in pixels, never smaller than the reference shape, so that
/// "three screens away" is off screen also in a run without a window.
Vec2 ScreenPixels();

/// Returns the local scale and sets it to zero.
Vec3 SetToZeroScale(Object& o);
/// Returns the colour, sets its alpha to 0 and switches the object off.
Color SetToTransparent(Graphic& g);
/// Returns the anchored position and moves it by three screens along `dir`
/// ((0, 1) up, (-1, 0) left ...).
Vec2 SetOffAnchored(RectTransform& r, Vec2 dir);
/// Returns the local position and moves it by three screens along `dir`.
Vec3 SetOffLocal(Object& o, Vec2 dir);

/// Adds a grow-in from zero to `scale` at `t` over `d`; the object is switched
/// on now, as the timeline is built.
ValueTween<Vec3>& ScaleIn(Sequence& s, float t, Object& o, Vec3 scale, float d);
/// Fades the graphic's alpha to `alpha` at `t`; switches it on now.
ValueTween<float>& FadeIn(Sequence& s, float t, Graphic& g, float alpha, float d);
/// Moves the rect back to `anchored` at `t`.
ValueTween<Vec2>& MoveAnchored(Sequence& s, float t, RectTransform& r, Vec2 anchored, float d);

/// Lets the back key press `button` as a tap would: only while the button
/// is on screen and would take a touch (not while input is blocked or the
/// screen comes in) and no window is open, since a window takes the key
/// itself. Tied to `owner`, which is usually the screen's controller.
void PressOnBackKey(Component& owner, const Ref<RectTransform>& button);

/// The input blocker of the shell (a flag, not a counter).
void BlockInput();
void UnblockInput();

/// The full-screen cover: `whenCovered` runs once the screen is hidden.
void CoverShow(std::function<void()> whenCovered);
/// Lets the cover go; `whenClear` runs once it is gone.
void CoverHide(std::function<void()> whenClear = {});

/// The music's low-pass filter, dimmed while a match is being entered or
/// its result shown, and back to normal over 0.25 s.
void DimMusic();
void RestoreMusic();

/// Destroys every object of a clean-up list that still lives.
void DestroyAllObject(const std::vector<Ref<Object>>& instantiated);

/// The player's wallet and level moved by a reward, with its fly-in.
void PayCoins(int coins, Vec2 from);
/// Where a reward's fly-in starts from a panel that shows the amount: just
/// above it, so that its floating "+N" does not cover the panel's own number.
Vec2 AbovePanel(RectTransform* panel);
void PayExperience(int experience, Vec2 from);

} // namespace bm::screen
