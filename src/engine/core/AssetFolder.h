#pragma once
// Where the game's assets folder is, for every program: the same search in the
// source tree, in the build tree and in an installed copy.
#include <filesystem>
#include <functional>

namespace bm {

/// The relative place of the installed assets, seen from the programs' folder.
inline constexpr const char* InstalledAssetsFromBin = "../share/brindlemoor";

/// The first folder that `fits`, looked for in this order: $BRINDLE_ASSETS;
/// the installed copy beside the running program (InstalledAssetsFromBin); an
/// assets/ folder in or above the program's folder, the folder of argv0 or the
/// working folder. Empty when none fits.
std::filesystem::path FindAssetFolder(const char* argv0, const std::function<bool(const std::filesystem::path&)>& fits);

} // namespace bm
