#include "engine/base/Assert.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<std::size_t> reports{0};

Assert::Observer& observer()
{
    static Assert::Observer current;
    return current;
}

} // namespace

void Assert::report(const char* file, int line, const char* format, ...)
{
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    ++reports;
    Log::write(LogLevel::Error, "assertion failed at %s:%d: %s", file, line, message);
    if (observer())
        observer()(message);
}

void Assert::setObserver(Observer newObserver) { observer() = std::move(newObserver); }

std::size_t Assert::reportCount() { return reports.load(); }

} // namespace engine
