#pragma once

// Shared by the fuzz targets: scratch folders, file writes, a quiet log.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"

namespace fuzzing {

// A fresh folder under the temporary directory ($TMPDIR), removed with its contents.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label)
    {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path()
            / ("sudoku-fuzz-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
                + std::to_string(std::random_device{}())))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// One folder for the whole run, removed at exit, after the exit handlers
// registered later (the data store's last save among them).
inline const std::string& runFolder(const std::string& label)
{
    static ScratchFolder* folder = nullptr;
    if (folder == nullptr) {
        folder = new ScratchFolder(label);
        std::atexit([] { delete folder; });
    }
    return folder->path();
}

inline void writeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Millions of inputs each log a few lines; printing them would be most of
// the work. FUZZ_LOG=1 keeps them, to study one input.
inline void quietLog()
{
    static const bool quiet = [] {
        const char* keep = std::getenv("FUZZ_LOG");
        if (keep == nullptr || std::string(keep) != "1")
            engine::Log::setSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
}

// A broken promise of the code under test: abort, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                   \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

} // namespace fuzzing
