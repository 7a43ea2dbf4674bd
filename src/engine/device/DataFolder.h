#pragma once
// The folder that holds everything the game writes: the save, the preferences,
// the log, the device id and the local back end's database. By default the XDG
// data folder ($XDG_DATA_HOME/brindlemoor, else ~/.local/share/brindlemoor);
// `--data-dir` replaces it. It is chosen once at start and created on demand.
#include <filesystem>
#include <optional>
#include <string>

namespace bm {

class DataFolder {
public:
    /// The chosen folder; the default until Set is called.
    static std::filesystem::path Path();
    static void Set(const std::filesystem::path& folder);
    /// What Path answers with no `--data-dir`, from the environment.
    static std::filesystem::path Default();
    /// Creates the folder if needed; false with a reason when it cannot.
    static bool Ensure(std::string* error = nullptr);
    /// Back to the default, for tests.
    static void Reset();
};

/// Writes through a temporary file beside the target, flushed to disk and then
/// renamed over it, so a crash at any moment leaves the old file or the new one
/// whole. On failure (full disk, read-only folder) the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string* error = nullptr);
/// Opens a file the game writes, from empty or to append, so that whatever
/// stands in its place can neither block the game nor take its data: a pipe,
/// a device, a folder or a link to nothing there is kept aside (KeepAside),
/// with a line in the log, and a new file is made. A link to a regular file is
/// followed unless `followLinks` is false, when it is kept aside too. Answers
/// the descriptor, or -1 with the reason in `error`.
int OpenForWriting(const std::filesystem::path& file, bool append, std::string* error = nullptr,
                   bool followLinks = true);
/// Files the game keeps are small; nothing larger is read whole.
constexpr size_t MaxWholeFileBytes = 64u << 20;
/// The whole of a regular file (or of the regular file a link leads to), or
/// nothing, with the reason in `error`, when it cannot be read, is something
/// else (a pipe, a device, a folder) or holds more than `maxBytes`. It never
/// waits for a writer.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr,
                                         size_t maxBytes = MaxWholeFileBytes);
/// Whether the path is a symbolic link whose target does not exist.
bool IsDanglingLink(const std::filesystem::path& file);
/// Renames a damaged file to "<name>.damaged-<UTC time>" (with a counter when
/// that exists too), so that no later accident overwrites an earlier one.
/// Answers the new path, or an empty one when the rename failed.
std::filesystem::path KeepAside(const std::filesystem::path& file);

} // namespace bm
