#pragma once
// The framework's logger: module and start-up lines go to the application's
// logger, which the boot picks (an ILogger component beside it, else the
// engine log).
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <exception>
#include <string>

namespace bm {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(const std::string& message) = 0;
    virtual void LogError(const std::string& message) = 0;
    virtual void LogWarning(const std::string& message) = 0;
    virtual void LogException(const std::exception_ptr& exception) = 0;
};

/// Each call at the engine log's matching level.
class EngineLogger : public ILogger {
public:
    void Log(const std::string& m) override { bm::Log::Info(m); }
    void LogError(const std::string& m) override { bm::Log::Error(m); }
    void LogWarning(const std::string& m) override { bm::Log::Warning(m); }
    void LogException(const std::exception_ptr& e) override;
};

/// Like EngineLogger, but drops warnings.
class DummyLogger : public EngineLogger {
public:
    void LogWarning(const std::string&) override {}
};

} // namespace bm
