#pragma once
// Facts about the application that logs and payloads quote.
#include <string>

namespace bm {

struct AppInfo {
    static std::string& ProductName();
    static std::string& Version();
    static std::string& Identifier();
    /// A stable id of this installation's machine, for analytics user ids.
    static std::string DeviceUniqueIdentifier();
};

} // namespace bm
