/*
 * Writes text maps as single-line JSON objects, quoting keys and values alike, and moves the file
 * aside before a line that would take it past Cap.
 */
#include "foundation/analytics/JsonLines.h"

#include "foundation/store/PersistentData.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace bm {

namespace fs = std::filesystem;

std::string JsonLines::Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void JsonLines::Append(const std::string& fileName, const TextMap& fields) {
    std::string line = "{";
    bool first = true;
    for (auto& [k, v] : fields) {
        if (!first) line += ",";
        first = false;
        line += Quote(k) + ":" + Quote(v);
    }
    line += "}\n";
    fs::path file = PersistentData::Path() / fileName;
    std::error_code ec;
    // With Cap at 524288, a file of 524200 bytes and a line of 100 rotates first. The rename
    // replaces an earlier .1 file, and if it fails the line is still appended to the current one.
    if (fs::exists(file, ec) && fs::file_size(file, ec) + line.size() > Cap) {
        fs::path old = file;
        old += ".1";
        fs::rename(file, old, ec);
    }
    std::ofstream(file, std::ios::app) << line;
}

} // namespace bm
