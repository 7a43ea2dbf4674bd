/*
 * Appends records to a size-capped file, opening and closing it for each one, and formats the UTC
 * time stamp.
 */
#include "platform/JsonLinesLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"

#include <cerrno>
#include <fmt/format.h>
#include <unistd.h>

namespace bm {

JsonLinesLog::JsonLinesLog(std::filesystem::path f, size_t cap) : file(std::move(f)), maxBytes(cap) {}

bool JsonLinesLog::Append(const Node& record) {
    const std::string line = record.ToJson() + "\n";
    std::lock_guard lock(mutex);
    std::error_code ec;
    const auto size = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    // With a cap of 100, a file of 90 bytes and a line of 20 the file moves aside. An empty file
    // never does, so a line longer than the cap is still written whole. A failed rename does not
    // stop the append.
    if (!ec && size > 0 && size + line.size() > maxBytes) std::filesystem::rename(file, file.string() + ".1", ec);
    std::string error;
    const int fd = OpenForWriting(file, true, &error);
    bool written = fd >= 0;
    // write may take only part of the line, so the loop goes on from there and retries after a
    // signal.
    for (size_t done = 0; written && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    if (fd >= 0) ::close(fd);
    if (!written) {
        Log::Warningf("Cannot write the record {}{}", file.string(), error.empty() ? "" : ": " + error);
        return false;
    }
    return true;
}

std::string UtcStamp() {
    const CivilTime t = CivilTime::FromTicks(WallClock::UtcTicks());
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

} // namespace bm
