#include "platform/JsonLinesLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <fstream>

namespace bm {

JsonLinesLog::JsonLinesLog(std::filesystem::path f, size_t cap) : file(std::move(f)), maxBytes(cap) {}

bool JsonLinesLog::Append(const Node& record) {
    const std::string line = record.ToJson() + "\n";
    std::lock_guard lock(mutex);
    std::error_code ec;
    const auto size = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    if (!ec && size > 0 && size + line.size() > maxBytes) std::filesystem::rename(file, file.string() + ".1", ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line;
    out.flush();
    if (!out) {
        Log::Warningf("Cannot write the record {}", file.string());
        return false;
    }
    return true;
}

std::string UtcStamp() {
    const CivilTime t = CivilTime::FromTicks(WallClock::UtcTicks());
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

} // namespace bm
