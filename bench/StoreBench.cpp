// Cost of one setIntegerForKey on a store of sixty keys, as the game holds
// them: the document is dumped, deflated, encrypted and written crash-safely
// (temporary file, fsync, rename, directory fsync) to two generations. Timed
// call by call, so the counters give the median and the maximum; the label
// names the filesystem. Measured in the system's temporary directory and in
// /dev/shm (tmpfs) when there is one, as the two can differ by the cost of fsync.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <linux/magic.h>
#include <random>
#include <string>
#include <sys/vfs.h>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/data/FileUtils.h"
#include "persistence/GameDataMananger.h"

namespace fs = std::filesystem;

namespace {

std::string filesystemOf(const fs::path& folder)
{
    struct statfs info { };
    if (::statfs(folder.c_str(), &info) != 0)
        return "unknown filesystem";
    switch (static_cast<unsigned long>(info.f_type)) {
    case TMPFS_MAGIC:
        return "tmpfs";
    case EXT4_SUPER_MAGIC:
        return "ext4";
    case BTRFS_SUPER_MAGIC:
        return "btrfs";
    case XFS_SUPER_MAGIC:
        return "xfs";
    case OVERLAYFS_SUPER_MAGIC:
        return "overlayfs";
    default: {
        char name[32];
        std::snprintf(name, sizeof name, "filesystem 0x%lx", static_cast<unsigned long>(info.f_type));
        return name;
    }
    }
}

// Sixty keys shaped like the game's: flags and counters, a few short texts,
// and the long texts of a saved board and its notes.
void fillLikeTheGame(GameDataMananger& data)
{
    for (int i = 0; i < 24; ++i)
        data.setBoolForKey(("flag" + std::to_string(i)).c_str(), i % 3 == 0);
    for (int i = 0; i < 24; ++i)
        data.setIntegerForKey(("count" + std::to_string(i)).c_str(), i * 137);
    for (int i = 0; i < 8; ++i)
        data.setStringForKey(("scores" + std::to_string(i)).c_str(), "1200#980#755#610#433#");
    std::string board;
    for (int cell = 0; cell < 81; ++cell)
        board += std::to_string((cell * 7) % 10) + ",";
    data.setStringForKey("GameDataCell", board);
    data.setStringForKey("GameDataSolution", board);
    std::string notes;
    for (int cell = 0; cell < 81; ++cell)
        notes += std::to_string(cell % 9 + 1) + ";" + std::to_string((cell + 4) % 9 + 1) + ",";
    data.setStringForKey("GameDataNotes", notes);
    data.setIntegerForKey("score", 0);
}

void BM_StoreSetInteger(benchmark::State& state, const std::string& base)
{
    const fs::path root = base.empty() ? fs::temp_directory_path() : fs::path(base);
    const fs::path folder = root / ("sudoku-store-bench-" + std::to_string(std::random_device{}()));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        state.SkipWithError(("cannot create " + folder.string()).c_str());
        return;
    }
    GameDataMananger::resetShared();
    engine::FileUtils::instance().setWritablePath(folder.string());
    GameDataMananger::setIdentity(BuildSettings::kApplicationId, "1.0.0");
    GameDataMananger& data = *GameDataMananger::sharedGameDataMananger();
    // Also makes the run's first save, which writes more generations, before timing.
    fillLikeTheGame(data);

    std::vector<double> milliseconds;
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        data.setIntegerForKey("score", ++value);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["max_ms"] = milliseconds.back();
    state.counters["keys"] = static_cast<double>(data.allKeys().size());
    state.SetLabel(filesystemOf(folder));

    GameDataMananger::resetShared();
    engine::FileUtils::instance().setWritablePath("");
    fs::remove_all(folder, error);
}

BENCHMARK_CAPTURE(BM_StoreSetInteger, temp_directory, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreSetInteger, dev_shm, std::string("/dev/shm"))->Unit(benchmark::kMillisecond);

} // namespace
