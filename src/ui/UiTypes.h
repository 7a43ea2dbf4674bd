#pragma once
// Registers the window toolkit's components and records by name.
namespace bm {
void RegisterUiTypes();
}
