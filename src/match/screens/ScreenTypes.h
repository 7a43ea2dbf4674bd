#pragma once
// Registers the screens around a match (menu, loading, selectors, results).
namespace bm {
void RegisterScreenTypes();
}
