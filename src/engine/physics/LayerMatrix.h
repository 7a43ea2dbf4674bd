#pragma once
// Which layers touch which. Like the layers' names it is one setting for the
// whole program, made when the game's types are registered, and every
// physics world reads it at the moment it pairs or queries.
#include <algorithm>
#include <array>
#include <cstdint>

namespace bm {

class LayerMatrix {
public:
    /// Layer numbers are clamped into [0, 31].
    static int Clamp(int layer) { return std::clamp(layer, 0, 31); }
    static bool Touch(int a, int b) { return (rows[static_cast<size_t>(a)] >> b) & 1u; }
    /// The layers that `layer` touches, one bit each.
    static uint32_t Row(int layer) { return rows[static_cast<size_t>(Clamp(layer))]; }
    static void Set(int a, int b, bool touch) {
        if (touch) {
            rows[static_cast<size_t>(a)] |= 1u << b;
            rows[static_cast<size_t>(b)] |= 1u << a;
        } else {
            rows[static_cast<size_t>(a)] &= ~(1u << b);
            rows[static_cast<size_t>(b)] &= ~(1u << a);
        }
    }
    /// Every layer touches every other.
    static void TouchAll() { rows.fill(0xFFFFFFFFu); }

private:
    // Bit b of rows[a] is set when a and b touch.
    static inline std::array<uint32_t, 32> rows = [] {
        std::array<uint32_t, 32> all;
        all.fill(0xFFFFFFFFu);
        return all;
    }();
};

} // namespace bm
