#pragma once
// Points the resources at the game's own assets folder and registers the game
// types that the assets name, for tests that read authored data.
#include "arena/ArenaTypes.h"
#include "engine/scene/Resources.h"
#include "meta/MetaTypes.h"

namespace bm::test {

inline bool UseGameAssets() {
    auto root = Resources::FindRoot(nullptr);
    if (root.empty()) return false;
    Resources::SetRoot(root);
    RegisterArenaTypes();
    RegisterMetaTypes();
    return true;
}

} // namespace bm::test
