/*
 * Turns a caught exception into message text and logs it.
 */
#include "framework/Logger.h"

#include "framework/Promise.h"

namespace bm {

void EngineLogger::LogException(const std::exception_ptr& e) { bm::Log::Exception(ExceptionMessage(e)); }

} // namespace bm
