#include "framework/util/ExtentionMethods.h"

#include <chrono>

namespace bm {

std::mt19937& ExtentionMethods::Random() {
    static std::mt19937 random(static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
    return random;
}

std::string ExtentionMethods::RemoveExtention(const std::string& path) {
    size_t segment = path.find_last_of('/');
    segment = segment == std::string::npos ? 0 : segment + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < segment || dot + 1 == path.size()) return path;
    return path.substr(0, dot);
}

} // namespace bm
