/*
 * Keeps the names in function-local statics handed out by mutable reference, so an assignment
 * through one is what later callers read.
 */
#include "foundation/analytics/AppInfo.h"

#include <fstream>

namespace bm {

std::string& AppInfo::ProductName() {
    static std::string s = "Brindlemoor";
    return s;
}
std::string& AppInfo::Version() {
    static std::string s = "1.4";
    return s;
}
std::string& AppInfo::Identifier() {
    static std::string s = "com.brindlemoor.game";
    return s;
}

std::string AppInfo::DeviceUniqueIdentifier() {
    // Machines where the file is missing or its first line is empty share one id, unknown-device.
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    return id.empty() ? std::string("unknown-device") : id;
}

} // namespace bm
