#pragma once
// The per-frame passes over interface trees: layout (layout groups, size
// fitters, anchored positions) and drawing into UiOverlay::Current(), both
// after late update. Drawing and hit order are the same walk: root canvases
// by sort order, then scene load order, then sibling order; inside a canvas,
// depth first in sibling order, parents before children.
#include "engine/render/UiBatch.h"
#include "engine/widgets/Canvas.h"

#include <functional>

namespace bm {

class Graphic;

class UiSystem {
public:
    /// Registers the frame hooks once.
    static void Install();
    /// Canvases that draw on their own (roots and nested ones that sort apart), in order.
    static std::vector<Canvas*> DrawRoots();
    /// Calls fn for every shown graphic in drawing order, with what its ancestors make of it.
    static void Walk(const std::function<void(Graphic&, const UiInherited&)>& fn);
    static void LayoutPass();
    static void Draw(UiDrawList& list);
};

} // namespace bm
