/*
 * Holds the shared random generator, created on first use, and cuts the file extension from a
 * path.
 */
#include "framework/util/ExtentionMethods.h"

#include <random>

namespace bm {

std::mt19937& ExtentionMethods::Random() {
    static std::mt19937 random(std::random_device{}());
    return random;
}

std::string ExtentionMethods::RemoveExtention(const std::string& path) {
    size_t segment = path.find_last_of('/');
    segment = segment == std::string::npos ? 0 : segment + 1;
    size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: "a.b/c" comes back unchanged.
    if (dot == std::string::npos || dot < segment || dot + 1 == path.size()) return path;
    return path.substr(0, dot);
}

} // namespace bm
