// Cost of InitGameStates on a real store: sixteen setters, each one a
// crash-safe save of the data files. Steady state (the first save of a run
// writes more generations, so it happens before timing). Median and maximum
// are over single calls.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/FileUtils.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"

namespace fs = std::filesystem;

namespace {

void BM_InitGameStates(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("game-states-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    GameDataMananger::resetShared();
    engine::FileUtils::instance().setWritablePath(folder.string());
    GameDataMananger::setIdentity(BuildSettings::kApplicationId, BuildSettings::kApplicationVersion);
    // Each call logs its played count; keep the terminal for the results.
    engine::Log::setThreshold(engine::LogLevel::Warning);
    {
        engine::AutoreleasePool pool;
        const engine::RefPtr<GameStates> states(engine::autoreleased(new GameStates()));
        states->setModeNo(MODENO_MEDIUM);
        states->InitGameStates();

        std::vector<double> milliseconds;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            states->InitGameStates();
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
        state.counters["max_ms"] = milliseconds.back();
        state.counters["per_save_ms"] = milliseconds[milliseconds.size() / 2] / 16;
    }
    GameDataMananger::resetShared();
    engine::Log::setThreshold(engine::LogLevel::Info);
    engine::FileUtils::instance().setWritablePath("");
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_InitGameStates)->Unit(benchmark::kMillisecond)->MinTime(2.0);
