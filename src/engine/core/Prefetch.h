#pragma once
// A hint to the processor that some bytes will be read soon. A pass over
// thousands of small records spread over the heap (components, objects,
// bodies) spends most of its time waiting for memory: asking for the records
// a few steps ahead lets them arrive while the ones before are worked on.
// It changes nothing the pass computes, and a pointer to memory since freed
// is harmless: nothing is read through it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bm {

/// Asks for the cache lines that hold `bytes` bytes from `at` (up to 256 of them).
inline void Prefetch(const void* at, size_t bytes = 64) {
    if (!at || bytes == 0) return;
    const uintptr_t from = reinterpret_cast<uintptr_t>(at);
    const uintptr_t last = (from + std::min<size_t>(bytes, 256) - 1) & ~uintptr_t{63};
    for (uintptr_t line = from & ~uintptr_t{63}; line <= last; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

} // namespace bm
