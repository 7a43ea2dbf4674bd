#pragma once
// Records that stay on the machine: one JSON object per line in a file of the
// data folder, capped in size (the older half is rotated to "NAME.1").
#include "foundation/analytics/Payload.h"

#include <string>

namespace bm {

class JsonLines {
public:
    static constexpr size_t Cap = 512 * 1024;
    /// Appends one line built from ordered text fields.
    static void Append(const std::string& fileName, const TextMap& fields);
    static std::string Quote(const std::string& text);
};

} // namespace bm
