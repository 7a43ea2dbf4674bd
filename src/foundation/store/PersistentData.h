#pragma once
// The game's durable folder. The first folder the game ever used is kept in
// the preferences under "persistentDataPath" and answered from then on.
#include <filesystem>

namespace bm {

class PersistentData {
public:
    /// The cached folder; created when missing.
    static std::filesystem::path Path();
    static void Reset();
};

} // namespace bm
