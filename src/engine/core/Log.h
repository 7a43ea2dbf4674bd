#pragma once
// The engine log: four levels, one sink list. Lines go to standard error and to
// any file sink the program adds; tags such as "<b>" are written as they stand.
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace bm {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    /// Adds a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Standard error is on by default; tests and the driver may quiet it.
    static void SetConsoleLevel(LogLevel minimum);
    /// Counts of lines written at each level since start (or the last Reset).
    static int Count(LogLevel level);
    static void ResetCounts();
};

/// Runs fn, logging an exception that escapes it instead of letting it unwind
/// further. Every engine entry point into game code goes through this.
bool Guard(std::string_view where, const std::function<void()>& fn);

} // namespace bm
