#pragma once
// Large pages for the heap. A match walks thousands of small objects every
// frame, spread over tens of megabytes; with the usual small pages, the
// processor's cache of address translations no longer holds them once the
// crowds grow, and every walk pays for looking them up again. The C library's
// allocator backs its heap with large pages when asked through its tunables,
// which it reads only as a program starts.

namespace bm::HeapPages {

/// Starts `program` (this one, as "/proc/self/exe") again in place of this
/// process, with the same arguments and the allocator asked for large pages,
/// unless GLIBC_TUNABLES is set already (by an earlier start, or by whoever
/// started us: then it is theirs, and left alone) or the program runs under
/// valgrind, whose own allocator would not heed it. Returns only when it did
/// not start again, so it belongs at the very top of main.
void RestartWithLargePages(const char* program, char** argv);

} // namespace bm::HeapPages
