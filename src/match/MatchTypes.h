#pragma once
namespace bm {
/// Registers the mode flows, their head-up pieces and the result screens.
void RegisterMatchTypes();
} // namespace bm
