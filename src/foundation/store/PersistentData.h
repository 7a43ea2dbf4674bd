#pragma once
// The game's durable folder: the data folder the game was started on. The
// preferences keep it under "persistentDataPath"; a stored path of another
// folder (the preferences came along in a copy) is replaced, never followed.
#include <filesystem>

namespace bm {

class PersistentData {
public:
    /// The cached folder; created when missing.
    static std::filesystem::path Path();
    static void Reset();
};

} // namespace bm
