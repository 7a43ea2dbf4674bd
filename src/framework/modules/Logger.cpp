/*
 * Writes a captured exception to the engine log as its message text.
 */
#include "framework/modules/Logger.h"

#include "framework/async/Promise.h"

namespace bm {

void EngineLogger::LogException(const std::exception_ptr& e) { bm::Log::Exception(ExceptionMessage(e)); }

} // namespace bm
