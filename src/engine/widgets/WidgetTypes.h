#pragma once
// Registers the widget types by name and installs the interface passes
// (pointer events in the input phase, layout and drawing after late update).
namespace bm {
void RegisterWidgetTypes();
} // namespace bm
