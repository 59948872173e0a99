// A whole easy game on the play scene, through the touch dispatcher and the
// director's clock: the slowest input handler, the slowest frame of game
// logic (actions and timers, drawing excluded) and the slowest frame with
// drawing in the offscreen backend.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "app/DesktopHost.h"
#include "app/GameApp.h"
#include "engine/data/FileUtils.h"
#include "engine/data/String.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "play/SDPlayScene.h"
#include "puzzle/Random.h"
#include "puzzle/Sudoku.h"
#include "resources/ResourceManager.h"
#include "scenes/SDGameOverScene.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kDigitWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

engine::Point cellCentre(int row, int col) { return {43.0f + 49 * col, 670.0f - 49 * row}; }

class GameReplay {
public:
    // One frame: game logic timed alone, then drawing (the director paused
    // so that nothing runs twice).
    void frame()
    {
        engine::Director& director = engine::Director::instance();
        const Clock::time_point start = Clock::now();
        director.getActionManager().update(engine::TestDriver::kFrame);
        director.getScheduler().update(engine::TestDriver::kFrame);
        logicFrames.push_back(millisecondsSince(start));
        director.pause();
        director.mainLoop(engine::TestDriver::kFrame);
        director.resume();
        wholeFrames.push_back(millisecondsSince(start));
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void tap(engine::Point location)
    {
        engine::TouchDispatcher& touches = engine::Director::instance().getTouchDispatcher();
        const int id = nextTouch_++;
        Clock::time_point start = Clock::now();
        touches.touchBegan(id, location);
        handlers.push_back(millisecondsSince(start));
        frame();
        start = Clock::now();
        touches.touchEnded(id, location);
        handlers.push_back(millisecondsSince(start));
        frame();
    }
    void pressDigit(int digit)
    {
        tap(ResourceManager::defaultResourceManager()->getItemPosition(
            std::string("playscene_btn_") + kDigitWords[digit - 1]));
    }

    std::vector<double> handlers;
    std::vector<double> logicFrames;
    std::vector<double> wholeFrames;

private:
    int nextTouch_ = 1;
};

// The digits the cells show, read from the value sprites on the board.
SudokuGrid shownBoard(const engine::TestDriver& driver)
{
    SudokuGrid board;
    for (int digit = 1; digit <= 9; ++digit) {
        const engine::String* frame
            = ResourceManager::defaultResourceManager()->getResourceName("play_scene_value_" + std::to_string(digit));
        for (engine::Node* node : driver.findAll([&](engine::Node* candidate) {
                 auto* sprite = dynamic_cast<engine::Sprite*>(candidate);
                 return sprite != nullptr && sprite->getDisplayName() == frame->getText();
             })) {
            const engine::Size size = node->getContentSize();
            const engine::Point centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
            const int row = static_cast<int>(std::lround((670 - centre.y) / 49));
            const int col = static_cast<int>(std::lround((centre.x - 43) / 49));
            if (row >= 0 && row < 9 && col >= 0 && col < 9)
                board.cells[row][col] = digit;
        }
    }
    return board;
}

bool gameOverShowing()
{
    const engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene != nullptr && !scene->getChildren().empty()
        && dynamic_cast<SDGameOverScene*>(scene->getChildren().front().get()) != nullptr;
}

double worst(const std::vector<double>& samples)
{
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * double(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void BM_PlaySceneWholeEasyGame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("play-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    engine::FileUtils::instance().setWritablePath(data.string());
    engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
    GameReplay replay;
    for (auto _ : state) {
        engine::TestDriver driver;
        auto app = std::make_unique<GameApp>(std::make_unique<DesktopHost>("true"));
        app->applicationDidFinishLaunching();
        GameStates* states = app->getGameStates();
        states->setModeNo(MODENO_EASY);
        states->setIsContinue(false);
        driver.runScene(SDPlayScene::Scene());
        replay.frames(60); // the light sweep
        const SudokuGrid puzzle = shownBoard(driver);
        const auto solution = Sudoku(puzzle, Random()).CalulateSudoKuByOrder();
        if (!solution) {
            state.SkipWithError("the generated puzzle has no solution");
            break;
        }
        int entered = 0;
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 9; ++col) {
                if (puzzle.cells[row][col] != 0)
                    continue;
                const int digit = solution->getGrid().cells[row][col];
                replay.tap(cellCentre(row, col));
                if (entered % 7 == 3) { // a note on and off
                    replay.tap(ResourceManager::defaultResourceManager()->getItemPosition("playscene_btn_yumaobi"));
                    replay.pressDigit(digit % 9 + 1);
                    replay.tap(ResourceManager::defaultResourceManager()->getItemPosition("playscene_btn_yumaobi"));
                }
                if (entered % 11 == 5) { // a wrong digit and its effect
                    replay.pressDigit(digit % 9 + 1);
                    replay.frames(60);
                }
                if (entered % 13 == 8)
                    replay.tap(ResourceManager::defaultResourceManager()->getItemPosition("playscene_btn_fangdajing"));
                replay.pressDigit(digit);
                ++entered;
            }
        }
        // The last button lands, then the game over scene takes over.
        for (int frame = 0; frame < 240 && !gameOverShowing(); ++frame)
            replay.frame();
        engine::Director::instance().reset();
        app.reset();
        GameDataMananger::resetShared();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    for (const auto& [name, samples] : {std::pair{"handler", &replay.handlers}, {"logic_frame", &replay.logicFrames},
             {"frame_with_drawing", &replay.wholeFrames}}) {
        state.counters[std::string(name) + "_median_ms"] = percentile(*samples, 0.5);
        state.counters[std::string(name) + "_p99_ms"] = percentile(*samples, 0.99);
        state.counters[std::string(name) + "_max_ms"] = worst(*samples);
    }
    state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
    engine::FileUtils::instance().setResourceDirectory("");
    fs::remove_all(data);
}
BENCHMARK(BM_PlaySceneWholeEasyGame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
