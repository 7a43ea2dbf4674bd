#pragma once
// The pieces that the daily challenge and event screens share: elements that
// pop in with their canvas group, the costume preview that drops in and out,
// and the staging that keeps it all out of sight until the opening plays.
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <string>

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

/// The costume preview's stand-in: a card with the look's picture and name,
/// dropped in from above and shrunk away with the screen.
struct Preview {
    Ref<RectTransform> rect;
    Ref<Image> picture;
    Ref<Text> caption;
    Vec3 restPosition{0}, restScale{1};
    float dropHeight = 0.5f;

    /// Remembers where it rests and hides it.
    void Stage();
    /// Shows the look `id` (a costume, face or circle colour).
    void Dress(const std::string& id) const;
    void DropIn() const;
    void ShrinkAway() const;

    static void Describe(Fields<Preview>& f) {
        f("rect", &Preview::rect)("picture", &Preview::picture)("caption", &Preview::caption);
        f("dropHeight", &Preview::dropHeight);
    }
};

/// The player-facing name of a look: "Winter Elf" for a known costume,
/// else the kind and number.
std::string LookName(const std::string& id);

} // namespace bm::reward
