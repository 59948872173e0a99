// A whole easy game on the play scene, through the touch dispatcher and the
// director's clock, up to the game over scene: the input handlers, the frames
// of game logic (actions and timers, drawing excluded) and the frames with
// drawing (median, 99th percentile, slowest), and the peak memory of the
// process: at the design size on the software canvas, and at a large phone's
// (2x pictures) on either renderer. Run each alone for its memory figure.

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "BoardReader.h"
#include "Samples.h"
#include "app/DesktopHost.h"
#include "app/GameApp.h"
#include "engine/data/FileUtils.h"
#include "engine/data/String.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/AllocatorTuning.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/GlTestContext.h"
#include "engine/testing/TestDriver.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "play/SDPlayScene.h"
#include "puzzle/Random.h"
#include "puzzle/Sudoku.h"
#include "resources/ResourceManager.h"
#include "scenes/SDGameOverScene.h"
#include "scenes/SceneNavigation.h"

namespace {

using benchsupport::Clock;

const char* const kDigitWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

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
        logicFrames.addSince(start);
        director.pause();
        director.mainLoop(engine::TestDriver::kFrame);
        director.resume();
        // As a window's swap does: otherwise llvmpipe queues unfinished
        // frames, a megabyte each, that no presented frame leaves behind.
        if (auto* gl = dynamic_cast<engine::GlRenderer*>(&director.getRenderer()))
            gl->finish();
        wholeFrames.addSince(start);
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
        handlers.addSince(start);
        frame();
        start = Clock::now();
        touches.touchEnded(id, location);
        handlers.addSince(start);
        frame();
    }
    void pressDigit(int digit)
    {
        tap(ResourceManager::defaultResourceManager()->getItemPosition(
            std::string("playscene_btn_") + kDigitWords[digit - 1]));
    }

    benchsupport::Samples handlers;
    benchsupport::Samples logicFrames;
    benchsupport::Samples wholeFrames;

private:
    int nextTouch_ = 1;
};

bool gameOverShowing()
{
    const engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene != nullptr && !scene->getChildren().empty()
        && dynamic_cast<SDGameOverScene*>(scene->getChildren().front().get()) != nullptr;
}

// The frame size and renderer a run draws with; the canvas at the design
// size is the test driver's own.
void useRenderer(std::optional<engine::GlTestContext>& gl, int width)
{
    engine::Director& director = engine::Director::instance();
    const int height = width * 800 / 480;
    director.getView().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    director.updateContentScale();
    if (gl)
        director.setRenderer(gl->makeRenderer());
    else if (width != 480)
        director.setRenderer(std::make_unique<engine::Canvas>(width, height, director.getWinSize()));
}

void BM_PlaySceneWholeEasyGame(benchmark::State& state)
{
    const bool useGl = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    // As the desktop program starts.
    engine::AllocatorTuning::returnLargeBlocksWhenFreed();
    // Made before the app, so that the director lets go of nothing of it;
    // only for GL, whose library's memory counts only there.
    std::optional<engine::GlTestContext> gl;
    if (useGl && !gl.emplace(width, width * 800 / 480).ready()) {
        state.SkipWithError(("no GL here: " + gl->problem()).c_str());
        return;
    }
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("play-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    engine::FileUtils::instance().setWritablePath(data.string());
    engine::FileUtils::instance().setResourceDirectory(GAME_ASSET_DIR);
    GameReplay replay;
    for (auto _ : state) {
        engine::TestDriver driver;
        // The window and its renderer come first, as in the program, so every
        // scene loads the pictures of the window's scale.
        useRenderer(gl, width);
        auto app = std::make_unique<GameApp>(std::make_unique<DesktopHost>("true"), SceneNavigation::instance());
        app->applicationDidFinishLaunching();
        driver.step(); // the splash, which the play scene then replaces
        GameStates* states = app->getGameStates();
        states->setModeNo(MODENO_EASY);
        states->setIsContinue(false);
        driver.runScene(SDPlayScene::Scene());
        replay.frames(60); // the light sweep
        const SudokuGrid puzzle = BoardReader(driver).board();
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
                // A cell turned edge-on by a flip takes no touch for a moment.
                replay.tap(cellCentre(row, col));
                for (int retry = 0; retry < 40 && (states->getSelectRow() != row || states->getSelectCol() != col);
                     ++retry) {
                    replay.frames(6);
                    replay.tap(cellCentre(row, col));
                }
                if (entered % 7 == 3) { // a note on and off
                    replay.tap(ResourceManager::defaultResourceManager()->getItemPosition("playscene_btn_yumaobi"));
                    replay.pressDigit(digit % 9 + 1);
                    replay.tap(ResourceManager::defaultResourceManager()->getItemPosition("playscene_btn_yumaobi"));
                }
                if (entered % 11 == 5) { // a wrong digit and its effect
                    replay.pressDigit(digit % 9 + 1);
                    replay.frames(60);
                }
                if (entered % 13 == 8) { // a hint, and its explanation shown for a while
                    replay.tap(ResourceManager::defaultResourceManager()->getItemPosition("playscene_btn_fangdajing"));
                    replay.frames(30);
                }
                replay.pressDigit(digit);
                ++entered;
            }
        }
        // The last button lands, then the game over scene takes over.
        for (int frame = 0; frame < 240 && !gameOverShowing(); ++frame)
            replay.frame();
        if (!gameOverShowing()) {
            state.SkipWithError("the game over scene did not come");
            break;
        }
        engine::Director::instance().reset();
        app.reset();
        GameDataMananger::resetShared();
    }
    replay.handlers.report(state, "handler");
    replay.logicFrames.report(state, "logic_frame");
    replay.wholeFrames.report(state, "frame_with_drawing");
    state.counters["peak_rss_MiB"] = benchsupport::peakRssMiB();
    engine::FileUtils::instance().setResourceDirectory("");
    fs::remove_all(data);
}
BENCHMARK(BM_PlaySceneWholeEasyGame)
    ->ArgNames({"gl", "width"})
    ->Args({0, 480})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// One game, as a player's process has it: memory that a finished game leaves
// to the allocator would count again in a second one.
BENCHMARK(BM_PlaySceneWholeEasyGame)
    ->ArgNames({"gl", "width"})
    ->Args({0, 1080})
    ->Args({1, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
