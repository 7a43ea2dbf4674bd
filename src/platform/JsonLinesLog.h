#pragma once
// A record of JSON lines that other programs and tests can read while the game
// runs. Its size is capped: when a line would take the file past the cap, the
// file moves to "<name>.1" (replacing the older one) and begins afresh, so at
// most about twice the cap stays on disk.
#include "engine/core/Node.h"

#include <filesystem>
#include <mutex>

namespace bm {

class JsonLinesLog {
public:
    explicit JsonLinesLog(std::filesystem::path file, size_t maxBytes = size_t(1) << 20);
    /// Appends the record as one compact line; false when it cannot be written.
    bool Append(const Node& record);
    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
    size_t maxBytes;
    std::mutex mutex;
};

/// The current UTC time as "2027-01-05T09:00:00Z", from the engine's wall clock.
std::string UtcStamp();

} // namespace bm
