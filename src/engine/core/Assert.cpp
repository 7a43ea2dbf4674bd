#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace bm {

void AssertFailed(const char* condition, const char* why, const char* file, int line) noexcept {
    // Straight to standard error: the log's sinks may be what is broken.
    std::fprintf(stderr, "%s:%d: programmer error: %s (%s)\n", file, line, why, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace bm
