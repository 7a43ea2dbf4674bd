#include "engine/device/HeapPages.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace bm::HeapPages {
namespace {
bool UnderValgrind() {
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND) return true;
#endif
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload");
}
} // namespace

void RestartWithLargePages(const char* program, char** argv) {
#if defined(__GLIBC__)
    if (std::getenv("GLIBC_TUNABLES") || UnderValgrind()) return;
    if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 0) != 0) return;
    // By its real path, so that the process keeps the program's name (started
    // as "/proc/self/exe" it would be listed as "exe").
    char resolved[PATH_MAX];
    execv(realpath(program, resolved) ? resolved : program, argv);
    // Could not start again: go on as we are, without the variable, so that
    // what this program starts does not inherit it either.
    unsetenv("GLIBC_TUNABLES");
#else
    (void)program;
    (void)argv;
#endif
}

} // namespace bm::HeapPages
