#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

LogLevel thresholdFromEnvironment()
{
    const char* value = std::getenv("ENGINE_LOG_LEVEL");
    if (value == nullptr)
        return LogLevel::Info;
    if (std::strcmp(value, "debug") == 0)
        return LogLevel::Debug;
    if (std::strcmp(value, "warning") == 0)
        return LogLevel::Warning;
    if (std::strcmp(value, "error") == 0)
        return LogLevel::Error;
    return LogLevel::Info;
}

std::atomic<LogLevel>& threshold()
{
    static std::atomic<LogLevel> level{thresholdFromEnvironment()};
    return level;
}

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Log::Sink& sink()
{
    static Log::Sink current;
    return current;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

bool Log::enabled(LogLevel level) { return level >= threshold().load(); }

void Log::setThreshold(LogLevel level) { threshold().store(level); }

void Log::setSink(Sink newSink)
{
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

void Log::write(LogLevel level, const char* format, ...)
{
    if (!enabled(level))
        return;
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);

    std::lock_guard lock(sinkMutex());
    if (sink())
        sink()(level, buffer);
    else
        std::fprintf(stderr, "[%s] %s\n", levelName(level), buffer);
}

} // namespace engine
