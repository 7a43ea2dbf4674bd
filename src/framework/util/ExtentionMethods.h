#pragma once
// Small shared functions of the framework: an in-place shuffle on one shared
// generator, a finiteness test, a linear remap and the cut of a file extension.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bm {

class ExtentionMethods {
public:
    /// The generator behind Shuffle, seeded from the system's entropy on first use;
    /// a host that wants repeatable runs seeds it itself.
    static std::mt19937& Random();
    /// A uniform draw in [0, bound); the only draw Shuffle makes.
    static size_t Draw(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(Random()); }

    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        size_t k = list.size();
        while (k > 1) {
            size_t i = Draw(k);
            k--;
            std::swap(list[i], list[k]);
        }
    }
    static bool IsValid(float num) { return std::isfinite(num); }
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
    /// Cuts ".ext" from the last path segment, when it has a dot that is not its last character.
    static std::string RemoveExtention(const std::string& path);
};

/// A record that copies itself with everything it owns.
template <typename T>
class IDeepCopy {
public:
    virtual ~IDeepCopy() = default;
    virtual T DeepCopy() const = 0;
};

struct GeometryHelper {
    /// The angle in degrees of the direction from `to` to `from`, plus `offset`.
    static float LookRotation2D(float fromX, float fromY, float toX, float toY, float offset = -90) {
        return std::atan2(fromY - toY, fromX - toX) * 57.29577951308232f + offset;
    }
};

} // namespace bm
