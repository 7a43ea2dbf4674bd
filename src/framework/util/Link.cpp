/*
 * Checks link paths and derives loader paths, display names and hashes from them. ResourcesPath
 * turns a rejected path into an empty string, which the loading links treat as nothing to load.
 */
#include "framework/util/Link.h"

#include "framework/util/ExtentionMethods.h"

#include <functional>

namespace bm {

bool IsSafeResourcesPath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find_first_of("/\\", start);
        if (end == std::string::npos) end = p.size();
        // Only a whole ".." segment is refused: "a/../b" fails, "a/..b" passes.
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string Link::ResourcesPath() const {
    if (!IsSafeResourcesPath(path)) return {};
    return ExtentionMethods::RemoveExtention(path);
}

std::string Link::ToString() const {
    std::string s = path;
    for (char& c : s)
        if (c == '/' || c == '\\') c = '-';
    return s;
}

size_t Link::Hash() const {
    // Zero marks a hash not yet computed, so the low bit is set to keep a real one from being
    // zero.
    if (cachedHash == 0) cachedHash = std::hash<std::string>{}(path) | 1;
    return cachedHash;
}

std::string SceneLink::ToString() const {
    std::string p = path;
    if (auto slash = p.find_last_of("/\\"); slash != std::string::npos) p = p.substr(slash + 1);
    return ExtentionMethods::RemoveExtention(p);
}

} // namespace bm
