#pragma once
// The save file: the store's blob as the file's whole content. Writing goes
// through a temporary file that is flushed to disk and renamed over the old
// one, so a process killed at any moment leaves a file that loads. A file that
// cannot be read is moved aside, never overwritten, before the game goes on.
#include "foundation/store/SecurePrefs.h"

#include <filesystem>

namespace bm {

class SaveFile {
public:
    /// Reads the file into the store when it exists. A failure logs
    /// "Error parsing save file: " with the reason and keeps the unreadable
    /// file beside the new one, under a name no later accident reuses.
    /// Answers false when the file existed and did not load.
    static bool Load(const std::filesystem::path& file);
    /// Writes the whole store. A failure logs "Error while saving data: " with
    /// the reason and leaves the previous file as it was.
    static bool Save(const std::filesystem::path& file);
    /// The file's bytes; throws StoreError when it cannot be read.
    static Bytes ReadAll(const std::filesystem::path& file);
};

} // namespace bm
