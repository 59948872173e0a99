// The game on the desktop. See DesktopOptions::usage() for the flags.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopGameApp.h"
#include "DesktopOptions.h"
#include "PuzzleArgument.h"
#include "engine/base/Log.h"
#include "engine/data/DurableFile.h"
#include "engine/data/FileUtils.h"
#include "engine/platform/AllocatorTuning.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/offscreen/OffscreenPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/Director.h"
#include "network/NetworkSettings.h"
#include "persistence/StoreLock.h"

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "sudoku: %s\n", message.c_str());
    return 2;
}

// A data folder named on the command line or in the environment is made when
// missing; anything else there is refused before the game keeps nothing in it.
bool isUsableDataFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::filesystem::is_directory(folder);
}

int noWindow(const std::string& problem)
{
    std::fprintf(stderr,
        "sudoku: cannot open the window: %s; start it in a desktop session, or add --offscreen to run it without one\n",
        problem.c_str());
    return 1;
}

// <prefix>/share/sudoku for <prefix>/bin/sudoku, wherever the prefix is.
std::filesystem::path installedAssetDir()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / INSTALLED_ASSET_DIR).lexically_normal();
}

void chooseDataFolder(const DesktopOptions& options)
{
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setApplicationName("sudoku");
    const char* fromEnvironment = std::getenv("SUDOKU_DATA_DIR");
    if (!options.dataDir.empty())
        files.setWritablePath(options.dataDir);
    else if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        files.setWritablePath(fromEnvironment);
}

void chooseResourceFolder()
{
    engine::FileUtils& files = engine::FileUtils::instance();
    // Unless the environment points elsewhere: the installed resources beside
    // an installed program (never a build tree that may have moved on since),
    // else the built ones.
    if (std::getenv("ENGINE_RESOURCE_DIR") != nullptr)
        return;
    for (const std::filesystem::path& folder : {installedAssetDir(), std::filesystem::path(GAME_ASSET_DIR)}) {
        if (!folder.empty() && std::filesystem::is_directory(folder)) {
            files.setResourceDirectory(folder.string());
            ENGINE_LOG_INFO("resources: %s", folder.c_str());
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The 2x pictures' pages go back when they are freed (peak memory).
    engine::AllocatorTuning::returnLargeBlocksWhenFreed();
    std::string error;
    const auto options = DesktopOptions::parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options)
        return fail(error + " (see --help)");
    if (options->help) {
        std::fputs(DesktopOptions::usage(), stdout);
        return 0;
    }
    std::optional<engine::Script> script;
    if (!options->script.empty()) {
        engine::ScriptError scriptError;
        script = engine::Script::load(options->script, &scriptError);
        if (!script)
            return fail(options->script + ": " + scriptError.describe());
    }
    // Known before the game runs: a device or a pipe at that name is never replaced.
    if (std::string why; !options->screenshot.empty() && !engine::DurableFile::mayReplace(options->screenshot, &why))
        return fail("--screenshot: " + why);
    std::optional<SudokuGrid> puzzle;
    if (!options->puzzle.empty()) {
        std::string puzzleError;
        puzzle = PuzzleArgument::read(options->puzzle, &puzzleError);
        if (!puzzle)
            return fail("--puzzle: " + puzzleError);
    }
    if (!options->dataDir.empty() && !isUsableDataFolder(options->dataDir))
        return fail("--data-dir " + options->dataDir + " is not a folder that can be made");
    const char* dataDirFromEnvironment = std::getenv("SUDOKU_DATA_DIR");
    if (options->dataDir.empty() && dataDirFromEnvironment != nullptr && *dataDirFromEnvironment != '\0'
        && !isUsableDataFolder(dataDirFromEnvironment))
        return fail(std::string("SUDOKU_DATA_DIR ") + dataDirFromEnvironment + " is not a folder that can be made");
    if (options->frameWidth > 0 && !options->offscreen)
        return fail("--size needs --offscreen (a window takes the size it is given)");
    if (!options->offscreen) {
        if (const std::string problem = engine::SdlPlatform::desktopDisplayProblem(); !problem.empty())
            return noWindow(problem);
    }
    chooseDataFolder(*options);
    // One game per data folder, held until the program ends; the store shares it.
    const StoreLock::Attempt folderLock = StoreLock::hold(engine::FileUtils::instance().getWritablePath());
    if (folderLock.busy) {
        std::fprintf(stderr, "sudoku: another copy of the game is using %s\n",
            engine::FileUtils::instance().getWritablePath().c_str());
        return 1;
    }
    chooseResourceFolder();
    if (!options->catalogueUrl.empty())
        NetworkSettings::setCatalogueUrl(options->catalogueUrl);
    if (!options->moreGamesUrl.empty())
        NetworkSettings::setMoreGamesUrl(options->moreGamesUrl);

    if (options->offscreen) {
        auto offscreen = std::make_unique<engine::OffscreenPlatform>();
        offscreen->setRealTime(true);
        engine::QuitSignals::install();
        engine::Platform::install(std::move(offscreen));
        if (options->frameWidth > 0)
            engine::Director::instance().getView().setFrameSize(
                {static_cast<float>(options->frameWidth), static_cast<float>(options->frameHeight)});
    } else {
        const engine::RendererChoice renderer = options->renderer == "gl" ? engine::RendererChoice::Gl
            : options->renderer == "canvas"                               ? engine::RendererChoice::Canvas
                                                                          : engine::RendererChoice::Automatic;
        engine::Platform::install(std::make_unique<engine::SdlPlatform>("Sudoku", renderer));
    }

    int status = 0;
    engine::Director::instance().setKeepsLastFrame(!options->screenshot.empty());
    {
        DesktopGameApp application(std::move(script), options->seconds, std::move(puzzle));
        status = application.run();
        if (!options->screenshot.empty()
            && !engine::Platform::current().savePng(engine::Director::instance().getLastFrame(), options->screenshot))
            status = status == 0 ? 1 : status;
    }
    engine::Platform::install(nullptr);
    return status;
}
