#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Free-text diagnostics. Lines below the threshold (Info unless the environment
// variable ENGINE_LOG_LEVEL says debug, info, warning or error) are dropped, so
// per-frame Debug lines cost a comparison. Thread-safe.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static bool enabled(LogLevel level);
    static void setThreshold(LogLevel level);
    // Replaces the standard-error sink; an empty sink restores it.
    static void setSink(Sink sink);
};

} // namespace engine

#define ENGINE_LOG_DEBUG(...) ::engine::Log::write(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ::engine::Log::write(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARNING(...) ::engine::Log::write(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::Log::write(::engine::LogLevel::Error, __VA_ARGS__)
