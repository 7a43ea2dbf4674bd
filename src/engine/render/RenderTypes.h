#pragma once
// Registers the drawing layer's component and asset types by name and puts
// the visibility pass into the frame. Safe to call more than once.
namespace bm {

void RegisterRenderTypes();

} // namespace bm
