#pragma once
// The piece that the daily challenge and event screens share: an element that
// pops in and out with its canvas group, kept out of sight until the opening
// plays.
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

namespace bm::reward {

/// An element that appears and disappears: its rect and the group (or text)
/// whose alpha goes with it.
struct Piece {
    Ref<RectTransform> rect;
    Ref<CanvasGroup> group;
    Ref<Text> text;

    explicit operator bool() const { return static_cast<bool>(rect); }
    float Alpha() const;
    void SetAlpha(float a) const;
    /// Stops its tweens, scale zero, alpha 0.
    void Reset() const;
    /// Scale to 1 (back-out) and alpha to 1 over 0.25 s, switched on first.
    Tween& Show(float at = 0) const;
    /// Shrinks it to zero (back-in) and fades it out over 0.25 s when it shows.
    void Shrink() const;
};

} // namespace bm::reward
