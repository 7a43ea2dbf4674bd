#pragma once
// Registers the rewards client's types by name, for assets, the record cache
// and the module manifest. Called once by the application.
namespace bm {
void RegisterRewardsTypes();
} // namespace bm
