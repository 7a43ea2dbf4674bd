#pragma once
// The system's GL driver keeps a few allocations for the life of the process
// and unloads itself before the leak check runs, so its stacks cannot be told
// apart by name. Tests open and close the window with the leak checker paused.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace bm::test {

template <typename Fn>
void WithoutDriverLeakCheck(Fn&& fn) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
    fn();
    __lsan_enable();
#else
    fn();
#endif
}

} // namespace bm::test
