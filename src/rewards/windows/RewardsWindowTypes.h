#pragma once
// Registers the rewards windows' components by name, for their templates and
// the menu's buttons. Called once with the rest of the rewards client's types.
namespace bm {
void RegisterRewardsWindowTypes();
} // namespace bm
