/*
 * Sends each log line to standard error and to the added sinks, and counts it by level. Everything
 * works on one process-wide state: the mutex covers the sink map and the console level, while the
 * counters are atomics read and reset without it. Guard sits on top and turns an exception into
 * one more line.
 */
#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>

namespace bm {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    // Indexed by the LogLevel value, so a fifth level needs a larger array.
    std::array<std::atomic<int>, 4> counts{};
};
LogState& State() {
    static auto* state = new LogState; // never destroyed: threads may log during exit
    return *state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // Counted before the console filter, so quieted lines still show up in Count.
    s.counts[static_cast<int>(level)]++;
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.consoleLevel)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        // Sinks run from this copy after the lock is released, so a sink can call AddSink or
        // RemoveSink without deadlocking on the mutex.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsoleLevel(LogLevel minimum) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = minimum;
}

int Log::Count(LogLevel level) { return State().counts[static_cast<int>(level)].load(); }

void Log::ResetCounts() {
    for (auto& c : State().counts) c = 0;
}

bool Guard(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) { Log::Exception(fmt::format("{}: {}", where, e.what())); } catch (...) {
        Log::Exception(fmt::format("{}: unknown exception", where));
    }
    return false;
}

} // namespace bm
