#pragma once
// Points the resources at the game's own assets folder and registers the game
// types that the assets name, for tests that read authored data.
#include "arena/ArenaTypes.h"
#include "engine/scene/Resources.h"
#include "meta/MetaTypes.h"

#include <fstream>
#include <iterator>
#include <string>

namespace bm::test {

/// The game's own table of texts, for fixtures that write their own assets
/// and check what a screen reads; empty when the assets are not found.
inline std::string GameTexts() {
    auto root = Resources::FindRoot(nullptr);
    if (root.empty()) return {};
    std::ifstream in(root / "Configs/Localization.yaml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool UseGameAssets() {
    auto root = Resources::FindRoot(nullptr);
    if (root.empty()) return false;
    Resources::SetRoot(root);
    RegisterArenaTypes();
    RegisterMetaTypes();
    return true;
}

} // namespace bm::test
