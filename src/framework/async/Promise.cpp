/*
 * Helpers behind the promises: state names, conversion between messages and exception pointers, an
 * id counter and error logging.
 */
#include "framework/async/Promise.h"

#include "engine/core/Log.h"

namespace bm {

std::string ToString(PromiseState state) {
    switch (state) {
    case PromiseState::Pending:
        return "Pending";
    case PromiseState::Resolved:
        return "Resolved";
    case PromiseState::Rejected:
        return "Rejected";
    }
    return "Pending";
}

Exception MakeException(const std::string& message) { return std::make_exception_ptr(PromiseError(message)); }

std::string ExceptionMessage(const Exception& e) {
    if (!e) return {};
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught by type.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) { return x.what(); } catch (...) {
        return "unknown error";
    }
}

namespace promise_detail {
int32_t NextId() {
    // Relaxed order is enough: the atomic add alone keeps concurrent callers from sharing an id.
    static std::atomic<int32_t> autoId{0};
    return autoId.fetch_add(1, std::memory_order_relaxed);
}
void LogError(const std::string& text) { Log::Error(text); }
} // namespace promise_detail

} // namespace bm
