#pragma once
// Programmer errors fail loudly. BM_ASSERT(condition, "why") checks a
// precondition that only a mistake in the calling code can break: a handle
// released twice, an index past the end of a table, a rejection without its
// exception. In debug and sanitize builds a broken one prints the reason, the
// condition and the place, and stops the program; in release builds (NDEBUG)
// the check is not compiled and the code after it goes on as before.
//
// Anything that files, server answers or player input can reach is not a
// programmer error: it stays a clear error that the game reports and survives.

#ifdef NDEBUG
#define BM_ASSERTS_ON 0
#else
#define BM_ASSERTS_ON 1
#endif

namespace bm {
/// Prints what went wrong and aborts; only BM_ASSERT calls it.
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line) noexcept;
} // namespace bm

#if BM_ASSERTS_ON
#define BM_ASSERT(condition, why)                                                                                      \
    ((condition) ? static_cast<void>(0) : ::bm::AssertFailed(#condition, why, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so a check never goes stale in release.
#define BM_ASSERT(condition, why) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
