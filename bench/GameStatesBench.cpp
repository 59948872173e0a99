// Cost of InitGameStates on a real store: sixteen setters, each a save
// archived on this thread and handed to the store's writer. Steady state (the
// first save of a run writes more generations, so it happens before timing).
// Median, 99th percentile and maximum are over single calls.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

#include "BuildSettings.h"
#include "Samples.h"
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

        benchsupport::Samples samples;
        for (auto _ : state) {
            const auto start = benchsupport::Clock::now();
            states->InitGameStates();
            samples.addSince(start);
        }
        samples.report(state);
    }
    GameDataMananger::resetShared();
    engine::Log::setThreshold(engine::LogLevel::Info);
    engine::FileUtils::instance().setWritablePath("");
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_InitGameStates)->Unit(benchmark::kMillisecond)->MinTime(1.0);
