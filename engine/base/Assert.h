#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// Reports a broken precondition and lets the caller carry on with its
// fallback. Reports go to the log at Error level and to an optional observer.
class Assert {
public:
    using Observer = std::function<void(const std::string& message)>;

    static void report(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void setObserver(Observer observer);
    static std::size_t reportCount();
};

} // namespace engine

#define ENGINE_ASSERT(condition, ...)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::engine::Assert::report(__FILE__, __LINE__, __VA_ARGS__);                                                 \
    } while (false)
